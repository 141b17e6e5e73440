/*
 * Shows the DPR submission rate: a title, the average figure with its caption, and below them a
 * bar for each day of the summary or an empty state. The data goes one way, from the summary
 * through BarDatum into the chart, once in the constructor. m_average, m_chart and m_axis keep
 * what was shown; average() reads the label's text back.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "dates/Dates.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/DailyBarChart.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

RateCard::RateCard(const DashboardSummary &s, QWidget *parent) : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *head = new QHBoxLayout;
    head->addWidget(new CardTitle(u"DPR submission rate"_s, u"Last 30 days · working days only"_s), 1, Qt::AlignTop);
    auto *figure = new QVBoxLayout;
    figure->setSpacing(0);
    m_average = new VuvLabel(rateAverage(s), vuvText(26, {.weight = 800, .tabularFigures = true}));
    m_average->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *caption = new VuvLabel(u"30-day average"_s, {});
    // Its colour is given, not read when painting: it follows a switch of theme.
    const auto paintCaption = [caption] {
        caption->setTextStyle(vuvText(12, {.weight = 600, .color = theme().vuv().status(TaskStatus::completed).fg}));
    };
    paintCaption();
    connect(&theme(), &Theme::changed, caption, paintCaption);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->addWidget(m_average);
    figure->addWidget(caption);
    head->addLayout(figure);
    column->addLayout(head);

    // Without days no chart is made: m_chart is not assigned here and m_axis stays empty.
    if (s.submissionRateDays.isEmpty()) {
        column->addWidget(new HrEmpty(0xE26B, u"No reports yet"_s, u"The chart fills in as people file their DPRs."_s));
    } else {
        QList<BarDatum> bars;
        for (const RateDay &day : s.submissionRateDays) {
            const auto date = parseDay(day.date);
            BarDatum bar;
            // A date that cannot be parsed is shown as it came, so the bar still has a label.
            bar.label = date ? dayMonth(*date) : day.date;
            // A day off gets no value even if it carries a rate, and neither does a working day
            // without one. A rate of 0 does set a value, which keeps "nobody filed" apart from "no
            // figure".
            if (!day.off && day.rate)
                bar.value = qreal(*day.rate);
            // Compares the date strings as they are, so both must be written in the same format
            // for the summary's own day to stand out.
            bar.highlight = day.date == s.date;
            bars.append(bar);
        }
        m_chart = new DailyBarChart;
        m_chart->setPlotHeight(190);
        m_chart->setBars(bars);
        m_axis = rateAxisLabels(s.submissionRateDays);
        m_chart->setAxisLabels(m_axis);
        column->addWidget(m_chart);
    }
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new HrCard(content, QMargins(20, 20, 20, 20)));
}

QString RateCard::average() const
{
    return m_average->text();
}

} // namespace vuv::staff::dashboard
