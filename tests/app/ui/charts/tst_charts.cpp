/*
 * Tests the donut and the daily bar chart on two levels. The free functions for arcs, bar heights,
 * colours, tooltips and timing are checked with tables of inputs and expected results. The widgets
 * are then shown and either grabbed for their pixels or moved through their entrance by a
 * ManualAnimationDriver, so that progress can be read at exact moments. The tests share one
 * UiTestEnv, which init() resets, so reduced motion switched on by one test does not reach the
 * next.
 */
#include "ManualAnimationDriver.h"
#include "UiTestEnv.h"
#include "theme/Theme.h"
#include "ui/DailyBarChart.h"
#include "ui/Donut.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <cmath>

using namespace vuv;
using namespace vuv::barchart;

using Arcs = QList<QPair<qreal, qreal>>; // start, sweep
Q_DECLARE_METATYPE(Arcs)
Q_DECLARE_METATYPE(std::optional<qreal>)

namespace {

QList<DonutSegment> segmentsOf(const QList<qreal> &values)
{
    // The colour is the same throughout, as the tests using this helper look at angles, progress
    // or the empty track and not at the segment's own colour.
    QList<DonutSegment> out;
    for (qreal v : values)
        out.append({v, Qt::red});
    return out;
}

QList<BarDatum> monthOfBars(int count)
{
    QList<BarDatum> bars;
    for (int i = 0; i < count; ++i)
        bars.append({QString::number(i + 1), 80.0, false});
    return bars;
}

} // namespace

class tst_Charts : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() before each test function and each of its data rows.
    void init() { m_env.reset(); }

    void arcAngles_data();
    void arcAngles();
    void donutEntranceLook();
    void donutFadesAndGrowsIn();
    void donutCompleteUnderReducedMotion();
    void donutDrawsTrackWhenEmpty();

    void barHeights_data();
    void barHeights();
    void barColors_data();
    void barColors();
    void tooltips_data();
    void tooltips();
    void staggeredGrowth();
    void chartRisesBarAfterBar();
    void chartCompleteUnderReducedMotion();
    void chartTooltipIsEscaped();

private:
    vuv::test::UiTestEnv m_env;
};

void tst_Charts::arcAngles_data()
{
    QTest::addColumn<QList<qreal>>("values");
    QTest::addColumn<Arcs>("arcs");
    // Angles are in degrees, with −90 at the top. A segment takes value / sum × 360 and gives up
    // the gap at its end, so the next start is not moved by it.
    const qreal g = kDonutGapDegrees;
    QTest::newRow("all zero: track only") << QList<qreal>{0, 0, 0} << Arcs{};
    QTest::newRow("empty list") << QList<qreal>{} << Arcs{};
    QTest::newRow("single segment: closed ring") << QList<qreal>{7} << Arcs{{-90, 360}};
    // The gap depends on the length of the list and not on how many arcs are drawn: the zeros
    // yield no arc, yet the remaining one does not close as a lone segment does.
    QTest::newRow("one non-zero among zeros keeps its gap") << QList<qreal>{0, 5, 0} << Arcs{{-90, 360 - g}};
    QTest::newRow("two halves") << QList<qreal>{1, 1} << Arcs{{-90, 180 - g}, {90, 180 - g}};
    // The sum is 4, so the shares are 180, 90, 0 and 90 degrees. The starts run −90, 90 and 180,
    // and the zero neither draws nor shifts anything.
    QTest::newRow("four with a zero") << QList<qreal>{2, 1, 0, 1} << Arcs{{-90, 180 - g}, {90, 90 - g}, {180, 90 - g}};
    // The second share is 360 / 1001, about 0.36 degrees and less than the gap of 2.16. Its sweep
    // stops at 0 instead of turning negative, but its start still follows from the first share.
    QTest::newRow("sliver never below zero")
        << QList<qreal>{1000, 1} << Arcs{{-90, 360000.0 / 1001 - g}, {-90 + 360000.0 / 1001, 0}};
    QTest::newRow("negative counts as zero") << QList<qreal>{3, -1} << Arcs{{-90, 360 - g}};
    QTest::newRow("negatives only") << QList<qreal>{-2, -3} << Arcs{};
}

void tst_Charts::arcAngles()
{
    QFETCH(QList<qreal>, values);
    QFETCH(Arcs, arcs);
    const QList<DonutArc> got = donutArcs(segmentsOf(values));
    // Checked first because the loop indexes both lists by the size of `got`.
    QCOMPARE(got.size(), arcs.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QVERIFY2(std::abs(got[i].startDegrees - arcs[i].first) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(got[i].sweepDegrees - arcs[i].second) < 1e-9, qPrintable(QString::number(i)));
    }
    // The rows above are written in terms of the constant and would pass with another gap, so its
    // value is pinned here.
    QCOMPARE(kDonutGapDegrees, 2.16);
}

void tst_Charts::donutEntranceLook()
{
    QCOMPARE(donutEntrance(0).opacity, 0.0);
    QCOMPARE(donutEntrance(0).scale, 0.92);
    QCOMPARE(donutEntrance(1).opacity, 1.0);
    QCOMPARE(donutEntrance(1).scale, 1.0);
    // The curve overshoots: opacity stays at 1 while the scale passes it.
    QCOMPARE(donutEntrance(1.1).opacity, 1.0);
    QVERIFY(donutEntrance(1.1).scale > 1.0);
}

void tst_Charts::donutFadesAndGrowsIn()
{
    // Declared before the widget, so the driver is there when the entrance starts and is destroyed
    // after the donut.
    vuv::test::ManualAnimationDriver driver;
    Donut donut;
    donut.setSegments(segmentsOf({3, 1}));
    QSignalSpy finished(&donut, &Donut::entranceFinished);
    donut.show();
    driver.advance(0);
    QCOMPARE(donut.entranceProgress(), 0.0);
    qreal peak = 0;
    // Sixty steps of 10 ms cover 600 ms. Sampling on the way is what catches the overshoot, since
    // the end value is exactly 1 again.
    for (int ms = 0; ms < 600; ms += 10) {
        driver.advance(10, 10);
        peak = std::max(peak, donut.entranceProgress());
    }
    QVERIFY2(peak > 1.0, "the entrance overshoots before it settles");
    driver.advance(16);
    QCOMPARE(donut.entranceProgress(), 1.0);
    QCOMPARE(finished.size(), 1);
}

void tst_Charts::donutCompleteUnderReducedMotion()
{
    // Set before the donut is shown. The entrance must then be complete at once, with no step of
    // the driver.
    m_env.a11y.setSystemReducedMotion(true);
    vuv::test::ManualAnimationDriver driver;
    Donut donut;
    donut.show();
    QCOMPARE(donut.entranceProgress(), 1.0);
}

void tst_Charts::donutDrawsTrackWhenEmpty()
{
    Donut donut;
    // Without the entrance the first grab already shows the final look.
    donut.setEntranceAnimated(false);
    donut.setSegments(segmentsOf({0, 0}));
    donut.setCenterText(u"0"_qs);
    donut.show();
    // The ring's middle line at the top: 9 px down from the edge.
    const QImage image = donut.grab().toImage();
    const QColor top = image.pixelColor(donut.width() / 2, 9);
    QCOMPARE(top.rgb(), theme().colors().surfaceContainerHighest.rgb());

    donut.setSegments({{1, Qt::red}, {1, Qt::blue}});
    const QImage split = donut.grab().toImage();
    // The first arc starts at the top and runs clockwise: just right of the top is red.
    QCOMPARE(split.pixelColor(donut.width() / 2 + 6, 9).rgb(), QColor(Qt::red).rgb());
    // Red covers 180 − 2.16 degrees and so ends a little to the right of the bottom. A sample 6 px
    // off the middle clears that gap, and blue begins on the left.
    QCOMPARE(split.pixelColor(donut.width() / 2 + 6, donut.height() - 9).rgb(), QColor(Qt::red).rgb());
    QCOMPARE(split.pixelColor(donut.width() / 2 - 6, donut.height() - 9).rgb(), QColor(Qt::blue).rgb());
}

void tst_Charts::barHeights_data()
{
    QTest::addColumn<std::optional<qreal>>("value");
    QTest::addColumn<qreal>("t");
    QTest::addColumn<qreal>("height");
    QTest::newRow("0 % is still 2 px") << std::optional<qreal>(0) << 1.0 << 2.0;
    // A missing value means an off day, which gets a fixed stub of 6 px whatever the growth. A
    // value of 0 is a real reading and gets the minimum of 2 px.
    QTest::newRow("off day 6 px") << std::optional<qreal>() << 1.0 << 6.0;
    QTest::newRow("off day before growth") << std::optional<qreal>() << 0.0 << 6.0;
    QTest::newRow("half") << std::optional<qreal>(50) << 1.0 << 95.0;
    QTest::newRow("full") << std::optional<qreal>(100) << 1.0 << 190.0;
    // Share and growth multiply: 190 × 0.5 × 0.5 = 47.5.
    QTest::newRow("half grown half") << std::optional<qreal>(50) << 0.5 << 47.5;
    // 1 % of 190 is 1.9 px, just under the minimum of 2.
    QTest::newRow("1 % rounds up to the minimum") << std::optional<qreal>(1) << 1.0 << 2.0;
    QTest::newRow("not yet grown") << std::optional<qreal>(100) << 0.0 << 2.0;
}

void tst_Charts::barHeights()
{
    QFETCH(std::optional<qreal>, value);
    QFETCH(qreal, t);
    QFETCH(qreal, height);
    QCOMPARE(barHeight({u"d"_qs, value, false}, 190, t), height);
}

void tst_Charts::barColors_data()
{
    QTest::addColumn<std::optional<qreal>>("value");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QString>("expected"); // off, accent, primary, bar
    QTest::newRow("off day") << std::optional<qreal>() << false << u"off"_qs;
    // The rows fix an order of precedence: an off day wins over the highlight, and the highlight
    // wins over the colour for 90 and above.
    QTest::newRow("off day even when today") << std::optional<qreal>() << true << u"off"_qs;
    QTest::newRow("today whatever its value") << std::optional<qreal>(12) << true << u"accent"_qs;
    QTest::newRow("today at 100") << std::optional<qreal>(100) << true << u"accent"_qs;
    // The limit is compared with the unrounded value, so 89.5 does not count as 90.
    QTest::newRow("89.5") << std::optional<qreal>(89.5) << false << u"bar"_qs;
    QTest::newRow("90") << std::optional<qreal>(90) << false << u"primary"_qs;
    QTest::newRow("0") << std::optional<qreal>(0) << false << u"bar"_qs;
}

void tst_Charts::barColors()
{
    QFETCH(std::optional<qreal>, value);
    QFETCH(bool, highlight);
    QFETCH(QString, expected);
    // Each row is checked in both appearances, since a plain bar is translucent in the dark theme
    // and opaque in the light one.
    for (const AppTheme &t : {AppTheme::light(), AppTheme::dark()}) {
        QColor want;
        if (expected == u"off")
            want = t.colors.surfaceContainerHigh;
        else if (expected == u"accent")
            want = t.vuv->accent();
        else if (expected == u"primary")
            want = t.colors.primary;
        else if (t.isDark())
            want = QColor::fromRgba(0x8CC2B8FF); // primary at 55 %
        else
            want = QColor::fromRgba(0xFFA398FA);
        const QColor got = barColor({u"d"_qs, value, highlight}, t.colors, *t.vuv);
        QCOMPARE(got.rgba(), want.rgba());
    }
}

void tst_Charts::tooltips_data()
{
    QTest::addColumn<std::optional<qreal>>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounds up") << std::optional<qreal>(87.6) << u"Mon 3 · 88%"_qs;
    QTest::newRow("half away from zero") << std::optional<qreal>(87.5) << u"Mon 3 · 88%"_qs;
    QTest::newRow("rounds down") << std::optional<qreal>(87.4) << u"Mon 3 · 87%"_qs;
    QTest::newRow("zero") << std::optional<qreal>(0) << u"Mon 3 · 0%"_qs;
    QTest::newRow("full") << std::optional<qreal>(100) << u"Mon 3 · 100%"_qs;
    // Rounding −0.4 gives a negative zero in floating point, which must not be printed as "-0".
    QTest::newRow("just below zero shows no sign") << std::optional<qreal>(-0.4) << u"Mon 3 · 0%"_qs;
    // 1e20 lies beyond the range of a 64-bit integer, which ends near 9.2e18, so the text cannot
    // come from such a conversion.
    QTest::newRow("absurdly large") << std::optional<qreal>(1e20) << u"Mon 3 · 100000000000000000000%"_qs;
    QTest::newRow("off") << std::optional<qreal>() << u"Mon 3 · off"_qs;
}

void tst_Charts::tooltips()
{
    QFETCH(std::optional<qreal>, value);
    QFETCH(QString, text);
    QCOMPARE(barTooltip({u"Mon 3"_qs, value, false}), text);
}

void tst_Charts::staggeredGrowth()
{
    // Each bar grows for 600 ms and starts 18 ms after the one before: 29 × 18 + 600 = 1122. No
    // bars give 0, not a negative stagger added to 600.
    QCOMPARE(riseDuration(30), 1122);
    QCOMPARE(riseDuration(1), 600);
    QCOMPARE(riseDuration(0), 0);
    // The thirtieth bar starts 522 ms after the first and finishes at 1122 ms.
    QCOMPARE(barGrowth(29, 522), 0.0);
    QVERIFY(barGrowth(29, 530) > 0);
    QVERIFY(barGrowth(29, 1121) < 1);
    QCOMPARE(barGrowth(29, 1122), 1.0);
    QCOMPARE(barGrowth(0, 0), 0.0);
    QCOMPARE(barGrowth(0, 600), 1.0);
    // Emphasized deceleration: well past half-way at half the time.
    QVERIFY(barGrowth(0, 300) > 0.75);
}

void tst_Charts::chartRisesBarAfterBar()
{
    vuv::test::ManualAnimationDriver driver;
    DailyBarChart chart;
    chart.setBars(monthOfBars(30));
    chart.resize(600, chart.sizeHint().height());
    QSignalSpy finished(&chart, &DailyBarChart::riseFinished);
    chart.show();
    driver.advance(0);
    QCOMPARE(chart.growth(0), 0.0);
    QCOMPARE(chart.barRect(0).height(), 2.0);
    // The steps add up to 522, 600 and 1122 ms: the last bar's start, the first bar's end and the
    // last bar's end. At 600 ms the last bar is 78 ms into its growth.
    driver.advance(522);
    QCOMPARE(chart.growth(29), 0.0);
    QVERIFY(chart.growth(0) < 1);
    driver.advance(78);
    QCOMPARE(chart.growth(0), 1.0);
    QCOMPARE(chart.barRect(0).height(), 0.8 * 190);
    QVERIFY(chart.growth(29) > 0 && chart.growth(29) < 1);
    driver.advance(522);
    QCOMPARE(chart.growth(29), 1.0);
    QCOMPARE(finished.size(), 1);
    // Bars stand on the plot's bottom, share the width and keep 5 px apart.
    const QRectF first = chart.barRect(0), second = chart.barRect(1), last = chart.barRect(29);
    QCOMPARE(first.left(), kIndent);
    QCOMPARE(second.left() - first.right(), kBarSpacing);
    QVERIFY(std::abs(last.right() - chart.width()) < 1e-6);
    QCOMPARE(first.bottom(), last.bottom());
}

void tst_Charts::chartCompleteUnderReducedMotion()
{
    m_env.a11y.setSystemReducedMotion(true);
    vuv::test::ManualAnimationDriver driver;
    DailyBarChart chart;
    chart.setBars(monthOfBars(30));
    chart.resize(600, chart.sizeHint().height());
    chart.show();
    QCOMPARE(chart.growth(0), 1.0);
    QCOMPARE(chart.growth(29), 1.0);
}

void tst_Charts::chartTooltipIsEscaped()
{
    DailyBarChart chart;
    chart.setEntranceAnimated(false);
    // The label holds markup, which a tooltip could take for rich text. The second bar has no
    // value, yet its short stub must still be found by barAt().
    chart.setBars({{u"<b>Mon</b>"_qs, 50.0, false}, {u"Tue"_qs, std::nullopt, false}});
    chart.resize(400, chart.sizeHint().height());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint onBar = chart.barRect(0).center().toPoint();
    // Sent straight to the chart, so the test need not wait for a hover delay.
    QHelpEvent help(QEvent::ToolTip, onBar, chart.mapToGlobal(onBar));
    QApplication::sendEvent(&chart, &help);
    QVERIFY(QToolTip::text().contains(u"&lt;b&gt;Mon&lt;/b&gt; · 50%"_qs));
    QCOMPARE(chart.barAt(QPointF(10, 50)), -1); // on the axis labels
    QCOMPARE(chart.barAt(chart.barRect(1).center()), 1);
}

QTEST_MAIN(tst_Charts)
#include "tst_charts.moc"
