/*
 * Fills one gallery page with donuts and daily bar charts made from fixed sample data. Small
 * helpers return finished widgets, and makeCharts arranges them under captions and sections. The
 * last line hands that function to the gallery. Entrance animations are switched off on both kinds
 * of chart, so the page does not depend on the moment it is looked at.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/DailyBarChart.h"
#include "ui/Donut.h"

using namespace vuv;

namespace {

// The centre text and caption are free strings, not worked out from the segments, so a caller who
// changes the numbers must change the texts too.
Donut *donut(const QList<DonutSegment> &segments, const QString &centre, const QString &caption)
{
    auto *d = new Donut;
    d->setEntranceAnimated(false);
    d->setSegments(segments);
    d->setCenterText(centre);
    d->setCaption(caption);
    return d;
}

QWidget *chartLabelled(const QString &text, QWidget *w)
{
    return gallery::column({w, gallery::caption(text)}, 8);
}

// The last 30 working days: a spread of rates, one day off, today highlighted.
QList<BarDatum> chartMonth()
{
    // The loop below counts to a literal 30, so this array must keep at least 30 entries.
    static constexpr qreal rates[] = {100, 96, 92,  88, 75, 100, 94,  89.5, 90, 60, 100, 98, 71,   85,  100,
                                      93,  0,  100, 97, 91, 66,  100, 100,  95, 82, 90,  99, 87.6, 100, 78};
    QList<BarDatum> bars;
    for (int i = 0; i < 30; ++i) {
        BarDatum bar{QStringLiteral("Day %1").arg(i + 1), rates[i], i == 29};
        // Index 12 is "Day 13". Clearing the optional drops its rate of 71 and marks a day off,
        // which is not the same as a rate of 0: "Day 17" keeps its 0.
        if (i == 12)
            bar.value.reset();
        bars.append(bar);
    }
    return bars;
}

QWidget *makeCharts()
{
    const auto &v = theme().vuv();
    // 14 + 3 + 0 + 2 gives the 19 of the caption, and 14 present plus 3 from home gives the 17 in
    // the centre.
    const QList<DonutSegment> attendance = {
        {14, v.attendance(AttendanceCode::present).strong},
        {3, v.attendance(AttendanceCode::wfhFull).strong},
        {0, v.attendance(AttendanceCode::halfDay).strong},
        {2, v.attendance(AttendanceCode::absent).strong},
    };
    auto *donuts = gallery::row(
        {
            chartLabelled(u"Four segments, one of them 0"_qs, donut(attendance, u"17"_qs, u"of 19 in"_qs)),
            chartLabelled(u"A single segment: closed ring"_qs,
                          donut({{5, v.attendance(AttendanceCode::present).strong}}, u"5"_qs, u"of 5 in"_qs)),
            chartLabelled(u"One non-zero among zeros: gap kept"_qs,
                          donut({{0, Qt::red}, {8, v.attendance(AttendanceCode::compOff).strong}, {0, Qt::blue}},
                                u"8"_qs, u"of 8 in"_qs)),
            chartLabelled(u"All zero: the track only"_qs,
                          donut({{0, Qt::red}, {0, Qt::blue}}, u"0"_qs, u"of 12 in"_qs)),
        },
        40, Qt::AlignTop);

    auto *chart = new DailyBarChart;
    chart->setEntranceAnimated(false);
    chart->setBars(chartMonth());
    chart->setAxisLabels({u"17 Nov"_qs, u"24 Nov"_qs, u"1 Dec"_qs, u"8 Dec"_qs, u"Today"_qs});
    chart->setFixedWidth(720);

    auto *small = new DailyBarChart;
    small->setEntranceAnimated(false);
    // Monday's 0.0 is a real rate of nothing, while Wednesday's nullopt is a day without a rate;
    // side by side they show that the chart tells the two apart.
    small->setBars({{u"Mon"_qs, 0.0, false},
                    {u"Tue"_qs, 50.0, false},
                    {u"Wed"_qs, std::nullopt, false},
                    {u"Thu"_qs, 90.0, false},
                    {u"Fri"_qs, 40.0, true}});
    small->setPlotHeight(120);
    small->setFixedWidth(340);

    return gallery::page({
        gallery::section(u"Donut"_qs, donuts, u"132 px, ring 18 px; gaps of 0.6 % only with two or more segments"_qs),
        gallery::section(
            u"Daily bars"_qs,
            gallery::column(
                {chart,
                 gallery::caption(
                     u"30 working days: ≥ 90 % primary, below in the bar colour, day 13 off, today in the accent colour"_qs),
                 small, gallery::caption(u"0 % (2 px), 50 %, off (6 px), 90 %, today at 40 %; no axis labels"_qs)},
                10)),
    });
}

} // namespace

VUV_GALLERY_PAGE(charts, "Donut and daily bars", 81, makeCharts)
