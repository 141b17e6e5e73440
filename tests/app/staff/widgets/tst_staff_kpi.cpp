/*
 * Steps the staff KPI figure, the tile around it and the entrance wrapper through hand-driven
 * time, so that each check sees a chosen moment instead of racing a real clock. A test builds a
 * Motion before its widget, because that installs the accessibility settings and the animation
 * driver, and then hands the widget to a Window that shows and owns it. Animations move when the
 * driver is advanced, while the entrance delay runs on a separate FakeClock. The figure is
 * formatted by a recording function, so one text comparison covers both the number and whether it
 * was called final.
 */
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/KpiCount.h"
#include "features/staff/widgets/KpiTile.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/Motion.h"

#include "FakeClock.h"
#include "ManualAnimationDriver.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPointer>
#include <QTest>

#include <cmath>

using namespace vuv;
using namespace vuv::staff;

namespace {

// "12.34|done" or "12.34|counting": what the figure was asked to write.
QString record(qreal n, bool done)
{
    // Two decimals keep in-between values visible: a final 41 reads "41.00|done", a passing 40.5
    // reads "40.50|counting".
    return QString::number(n, 'f', 2) + (done ? QStringLiteral("|done") : QStringLiteral("|counting"));
}

struct Motion
{
    // Declaration order matters: the settings are built before the scope that is handed them and
    // destroyed after it.
    SettableAccessibility a11y;
    ScopedAccessibility use{a11y};
    test::ManualAnimationDriver driver;

    explicit Motion(bool reduced = false) { a11y.setSystemReducedMotion(reduced); }
};

// A shown window holding one widget.
struct Window
{
    // The layout reparents the content to this window, so a widget made with new in a test is
    // deleted when the Window goes out of scope.
    QWidget window;
    explicit Window(QWidget *content)
    {
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 40);
        layout->addWidget(content);
        window.resize(320, 220);
        window.show();
    }
};

// Without an argument the tile gets no progress at all, which differs from a progress of 0. Tests
// that need another handler change their own copy.
KpiTileParams tileParams(std::optional<qreal> progress = std::nullopt)
{
    return {.label = QStringLiteral("Present today"),
            .icon = 0xE7FD,
            .iconFill = QColor(220, 220, 255),
            .iconColor = QColor(40, 40, 120),
            .value = 41,
            .format = record,
            .caption = QStringLiteral("36 in office"),
            .onTap = [] {},
            .progress = progress,
            .hero = false};
}

} // namespace

class tst_StaffKpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    // Runs after each data row, even a failed one, so a dark row cannot leak its theme into the
    // next test.
    void cleanup() { theme().setAppearance(Appearance::light); }
    void countIsDoneOnlyAtTheEnd();
    void zeroIsDoneOnTheFirstFrame();
    void reducedMotionShowsTheEnd();
    void newValueRunsFromTheNumberShown();
    void progressBar_data();
    void progressBar();
    void hoverLook_data();
    void hoverLook();
    void tileIsOneButton();
    void entrance_data();
    void entrance();
    void entranceRemovedBeforeItsDelay();
};

void tst_StaffKpi::countIsDoneOnlyAtTheEnd()
{
    Motion m;
    auto *count = new KpiCount(100, record, vuvText(30));
    Window w(count);
    QCOMPARE(count->text(), QStringLiteral("0.00|counting"));
    m.driver.advance(0);
    bool fractional = false;
    // After each step t equals the time advanced so far, so the last frame checked here is still
    // more than 16 ms short of the end.
    for (int t = 16; t < KpiCount::durationMs - 16; t += 16) {
        m.driver.advance(16);
        QVERIFY2(count->text().endsWith(u"|counting"), qPrintable(count->text()));
        // One in-between value is enough: it proves the figure passes fractions to its formatter
        // instead of whole numbers.
        fractional |= count->shownNumber() != std::floor(count->shownNumber());
    }
    QVERIFY(fractional);
    // Past 99 of 100 and still "counting": done follows the end of the run, not closeness to the
    // target.
    QVERIFY(count->shownNumber() > 99);
    // The loop leaves at most 32 ms of the run, so 100 ms surely passes the end.
    m.driver.advance(100);
    QCOMPARE(count->text(), QStringLiteral("100.00|done"));
}

void tst_StaffKpi::zeroIsDoneOnTheFirstFrame()
{
    Motion m;
    auto *count = new KpiCount(0, record, vuvText(30));
    Window w(count);
    // No time is advanced: start and target are the same number, so there is nothing to count.
    QCOMPARE(count->text(), QStringLiteral("0.00|done"));
    QVERIFY(count->isDone());
}

void tst_StaffKpi::reducedMotionShowsTheEnd()
{
    Motion m(true);
    auto *tile = new KpiTile(tileParams(0.5));
    Window w(tile);
    // Both the figure and the bar stand at their targets without a single driver step.
    QCOMPARE(tile->count()->text(), QStringLiteral("41.00|done"));
    QCOMPARE(tile->barShare(), 0.5);
}

void tst_StaffKpi::newValueRunsFromTheNumberShown()
{
    Motion m;
    auto *count = new KpiCount(100, record, vuvText(30));
    Window w(count);
    m.driver.advance(0);
    m.driver.advance(300);
    const qreal midway = count->shownNumber();
    // Wide bounds show that the run is under way without fixing the shape of its curve.
    QVERIFY(midway > 10 && midway < 100);
    count->setValue(200);
    m.driver.advance(0);
    m.driver.advance(16);
    // A run restarted from zero would have dropped below the midway number this soon after the
    // change.
    QVERIFY(count->shownNumber() >= midway);
    QVERIFY(count->text().endsWith(u"|counting"));
    m.driver.advance(KpiCount::durationMs);
    QCOMPARE(count->text(), QStringLiteral("200.00|done"));
}

void tst_StaffKpi::progressBar_data()
{
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<qreal>("share");
    // The share is clamped to 0..1: 1.3 fills the bar and -0.2 leaves it empty.
    QTest::newRow("beyond full") << 1.3 << 1.0;
    QTest::newRow("below empty") << -0.2 << 0.0;
    QTest::newRow("part") << 0.25 << 0.25;
}

void tst_StaffKpi::progressBar()
{
    QFETCH(qreal, progress);
    QFETCH(qreal, share);
    Motion m;
    auto *tile = new KpiTile(tileParams(progress));
    Window w(tile);
    QCOMPARE(tile->barShare(), 0.0);
    m.driver.advance(0);
    m.driver.advance(KpiTile::progressMs / 2);
    // Only an upper bound: the bar may not pass its target on the way, and in the "below empty"
    // row it may not move at all.
    QVERIFY(tile->barShare() <= share);
    m.driver.advance(KpiTile::progressMs);
    QCOMPARE(tile->barShare(), share);
}

void tst_StaffKpi::hoverLook_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<qreal>("rise");
    QTest::addColumn<qreal>("shadow");
    // The two effects vary independently: reduced motion removes the rise, the dark theme removes
    // the shadow.
    QTest::newRow("light") << false << false << 2.0 << 1.0;
    QTest::newRow("light, reduced motion") << false << true << 0.0 << 1.0;
    QTest::newRow("dark") << true << false << 2.0 << 0.0;
    QTest::newRow("dark, reduced motion") << true << true << 0.0 << 0.0;
}

void tst_StaffKpi::hoverLook()
{
    QFETCH(bool, dark);
    QFETCH(bool, reduced);
    QFETCH(qreal, rise);
    QFETCH(qreal, shadow);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Motion m(reduced);
    auto *tile = new KpiTile(tileParams());
    Window w(tile);
    // Read after the window has laid the tile out and before the hover, so it is the resting
    // place; a rise of 2 must then put the figure at restTop - 2.
    const int restTop = tile->count()->y();
    tile->showState(true, false, false);
    m.driver.advance(0);
    m.driver.advance(motion::stateMs + 20);
    QCOMPARE(tile->rise(), rise);
    QCOMPARE(tile->shadowOpacity(), shadow);
    QCOMPARE(tile->count()->y(), restTop - int(rise));
    tile->showState(false, false, true);
    m.driver.advance(motion::stateMs + 20);
    QCOMPARE(tile->rise(), 0.0);
    QCOMPARE(tile->ringOpacity(), 1.0);
}

void tst_StaffKpi::tileIsOneButton()
{
    Motion m;
    int taps = 0;
    KpiTileParams p = tileParams();
    // The handler holds a reference to taps, which is declared before the window and so outlives
    // the tile.
    p.onTap = [&] { ++taps; };
    auto *tile = new KpiTile(p);
    Window w(tile);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(30, 60));
    tile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile, Qt::Key_Return);
    QTest::keyClick(tile, Qt::Key_Space);
    QCOMPARE(taps, 3);
    QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(a->role(), QAccessible::Button);
    // The driver was never advanced, so the name carries the final figure and not the number the
    // count is passing through.
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Present today, 41.00|done"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("36 in office"));
    // The figure is part of the button, not a stop of its own.
    QCOMPARE(tile->count()->focusPolicy(), Qt::NoFocus);
}

void tst_StaffKpi::entrance_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QEasingCurve>("curve");
    QTest::newRow("delayed") << false << QEasingCurve(QEasingCurve::OutCubic);
    QTest::newRow("overshooting curve") << false << QEasingCurve(QEasingCurve::OutBack);
    QTest::newRow("reduced motion") << true << QEasingCurve(QEasingCurve::OutCubic);
}

void tst_StaffKpi::entrance()
{
    QFETCH(bool, reduced);
    QFETCH(QEasingCurve, curve);
    Motion m(reduced);
    test::FakeClock clock;
    test::ScopedClock useClock(clock);
    auto *in = new HrIn(new QWidget, 200, 400, curve);
    Window w(in);
    // With reduced motion the child is in place at once, and neither an effect nor a delay timer
    // may be left behind.
    if (reduced) {
        QCOMPARE(in->opacity(), 1.0);
        QCOMPARE(in->offset(), 0.0);
        QVERIFY(!in->graphicsEffect());
        QCOMPARE(clock.activeTimerCount(), 0);
        return;
    }
    QCOMPARE(in->opacity(), 0.0);
    QCOMPARE(in->offset(), HrIn::rise);
    // 199 ms and then 1 ms pin the start to exactly the 200 ms delay.
    clock.advance(199);
    QVERIFY(!in->hasStarted());
    clock.advance(1);
    QVERIFY(in->hasStarted());
    m.driver.advance(0);
    qreal lowest = HrIn::rise;
    // 25 steps of 16 ms make up the full 400 ms; opacity must stay within 0..1 even where the
    // curve overshoots.
    for (int t = 0; t < 400; t += 16) {
        m.driver.advance(16);
        QVERIFY(in->opacity() >= 0 && in->opacity() <= 1);
        lowest = std::min(lowest, in->offset());
    }
    m.driver.advance(100);
    QCOMPARE(in->opacity(), 1.0);
    QCOMPARE(in->offset(), 0.0);
    QVERIFY(!in->graphicsEffect());
    // An overshooting curve lifts the child above its place for a moment.
    QCOMPARE(lowest < 0, curve.type() == QEasingCurve::OutBack);
}

void tst_StaffKpi::entranceRemovedBeforeItsDelay()
{
    Motion m;
    test::FakeClock clock;
    test::ScopedClock useClock(clock);
    QPointer<HrIn> in = new HrIn(new QWidget, 300, 400, QEasingCurve(QEasingCurve::OutCubic));
    {
        // The inner scope destroys the window, and the wrapper with it, 100 ms into a 300 ms
        // delay.
        Window w(in);
        clock.advance(100);
    }
    QVERIFY(!in);
    QCOMPARE(clock.activeTimerCount(), 0);
    // Passes the moment the delay would have ended, when a leftover callback would reach a deleted
    // widget.
    clock.advance(1000);

    // Hidden when its delay ends, it waits for its next showing.
    auto *later = new HrIn(new QWidget, 300, 400, QEasingCurve(QEasingCurve::OutCubic));
    Window w(later);
    w.window.hide();
    clock.advance(300);
    QVERIFY(!later->hasStarted());
    w.window.show();
    QVERIFY(later->hasStarted());
    m.driver.advance(0);
    m.driver.advance(500);
    QCOMPARE(later->opacity(), 1.0);
}

QTEST_MAIN(tst_StaffKpi)
#include "tst_staff_kpi.moc"
