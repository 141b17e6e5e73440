/*
 * Drives animated garden figures through a hand-advanced clock and checks their angles, scales,
 * opacities and painted pixels at exact moments. One test object holds the animation driver and
 * the accessibility setting that the tests share, and init() puts full motion and the light theme
 * back before a test runs. A timed test builds and shows a figure, calls advance(0) so that
 * animations just started are picked up, advances by the wanted milliseconds and reads the
 * figure's value. Pixel tests paint the widget into an image through renderOf() and sample it
 * there, several of them with reduced motion on so that the figure stands at its rest value.
 */
#include "features/employee/garden/Flower.h"
#include "features/employee/garden/SeedPacket.h"
#include "features/employee/garden_art/Ambience.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Looping.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include "ManualAnimationDriver.h"
#include "Picture.h"

#include <QAccessible>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>

using namespace vuv;
using namespace vuv::employee;
using namespace std::chrono_literals;

namespace {

// A widget that counts its paints, to own loops under test.
class Host : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// The widget as painted on a transparent canvas at `dpr`.
QImage renderOf(QWidget &w, qreal dpr = 1)
{
    // The canvas is sized in device pixels and then told its ratio, so the widget still paints in
    // logical coordinates: a 100 × 50 widget at ratio 2 fills 200 × 100 pixels. Whoever samples
    // the result has to multiply logical positions by the same ratio.
    QImage image(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage has undefined contents, so it must be cleared before an alpha value can tell
    // painted from unpainted areas.
    image.fill(Qt::transparent);
    // The flags leave out DrawWindowBackground, because a painted window background would cover
    // the transparent canvas and spoil the checks on alpha.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares channel by channel and ignores alpha. With the default tolerance, a red of 200 matches
// 224 but not 225, whatever the other two channels do.
bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives #AARRGGBB for failure messages, so an unpainted pixel shows up by its alpha, which near()
// does not look at.
QString describe(const QColor &c)
{
    return c.name(QColor::HexArgb);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot it is
// named after, which then runs once for each row.
class tst_GardenArt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loopingStartsAtItsPhase_data();
    void loopingStartsAtItsPhase();
    void loopingFollowsReducedMotion();
    void hiddenLoopTakesNoFrames();

    void tapUnderReducedMotionCallsWithoutWiggle();
    void quickTapsRestartTheWiggle();
    void wiggleAngles_data();
    void wiggleAngles();
    void revovIsOneButton();
    void restingFigures();
    void moodChangeAnimatesThePose();

    void waterDrops_data();
    void waterDrops();
    void waterDropsDoNotReplayWhileShown();
    void firefliesRestAtTheFarEnd();

    void capStripes();
    void rareFlowerRings();
    void sproutGlowIsRound();
    void bubbleCrossFades();

    void frameStrip();

private:
    // Installed as the global Accessibility instance in initTestCase() and taken out again in
    // cleanupTestCase(), so the global pointer does not outlast this object. Changing its setting
    // also reaches loops that are already running.
    SettableAccessibility m_a11y;
    // One driver for the whole run, kept ticking by an endless animation: a
    // driver that stops and starts again between tests lets wall-clock time
    // leak into the first frame after it restarts.
    test::ManualAnimationDriver *m_driver = nullptr;
    QVariantAnimation *m_keepTicking = nullptr;
};

// The driver is created before the endless animation starts, and the closing advance of 100 ms
// gets that animation ticking before the first test. Both are children of this object, so they
// live for the whole run.
void tst_GardenArt::initTestCase()
{
    QVERIFY(registerFonts());
    Accessibility::setInstance(&m_a11y);
    m_driver = new test::ManualAnimationDriver(this);
    m_keepTicking = new QVariantAnimation(this);
    m_keepTicking->setStartValue(0.0);
    m_keepTicking->setEndValue(1.0);
    m_keepTicking->setDuration(1000);
    m_keepTicking->setLoopCount(-1);
    m_keepTicking->start();
    m_driver->advance(100);
}

// Runs before each test function and each data row, so a test may switch to reduced motion or the
// dark theme and return early on a failed check without affecting the next one.
void tst_GardenArt::init()
{
    m_a11y.setSystemReducedMotion(false);
    theme().setAppearance(Appearance::light);
}

void tst_GardenArt::cleanupTestCase()
{
    Accessibility::setInstance(nullptr);
}

// --- Looping ----------------------------------------------------------------

void tst_GardenArt::loopingStartsAtItsPhase_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("phase");
    QTest::addColumn<qreal>("start");
    QTest::addColumn<int>("wrapsAfter"); // ms until the value comes back to 0
    QTest::newRow("no phase") << 2000 << 0 << 0.0 << 2000;
    QTest::newRow("half a period") << 2000 << 1000 << 0.5 << 1000;
    // The phase is the time left until the value comes back to 0, so the loop starts at (period −
    // phase) / period: here (2600 − 600) / 2600, about 0.769.
    QTest::newRow("2.6 s, 0.6 s") << 2600 << 600 << 2000.0 / 2600 << 600;
    // A phase longer than the period counts modulo the period: 3000 ms over 2000 ms leaves 1000
    // ms, which gives the same start as half a period.
    QTest::newRow("phase beyond a period") << 2000 << 3000 << 0.5 << 1000;
}

void tst_GardenArt::loopingStartsAtItsPhase()
{
    QFETCH(int, period);
    QFETCH(int, phase);
    QFETCH(qreal, start);
    QFETCH(int, wrapsAfter);
    auto &driver = *m_driver;
    Host host;
    host.show();
    // The rest value 0.3 differs from the start value in each row, so a loop that stood at rest
    // instead of running would fail the start check.
    Looping loop(&host,
                 {.period = std::chrono::milliseconds(period), .phase = std::chrono::milliseconds(phase), .rest = 0.3});
    QVERIFY(loop.isRunning());
    QVERIFY2(std::abs(loop.value() - start) < 0.002, qPrintable(QString::number(loop.value())));
    // Advancing by nothing lets the driver pick up the loop just started, so the next step is
    // counted in full from the loop's start.
    driver.advance(0);
    // Stops 40 ms short of the wrap, where the value is still near 1: with a 2000 ms period it is
    // 1960 / 2000 = 0.98. The last 40 ms then carry it over to 0.
    driver.advance(wrapsAfter - 40);
    QVERIFY(loop.value() > 0.9 || (start == 0 && loop.value() > 0.9));
    driver.advance(40);
    QVERIFY2(loop.value() < 0.002, qPrintable(QString::number(loop.value())));
}

void tst_GardenArt::loopingFollowsReducedMotion()
{
    auto &driver = *m_driver;
    Host host;
    host.show();
    Looping loop(&host, {.period = 2000ms, .phase = 1000ms, .rest = 0.25});
    driver.advance(0);
    driver.advance(300);
    // Phase 1000 of 2000 ms starts the loop at 0.5, and 300 ms add 300 / 2000 = 0.15.
    QVERIFY(std::abs(loop.value() - 0.65) < 0.01);

    m_a11y.setSystemReducedMotion(true);
    // No frame is advanced in between: the setting itself has to stop the loop and put it at its
    // rest value. The 500 ms that follow show that it stays there.
    QVERIFY(!loop.isRunning());
    QCOMPARE(loop.value(), 0.25);
    driver.advance(500);
    QCOMPARE(loop.value(), 0.25);

    // Back on, it starts again from its phase, not from where it stopped.
    m_a11y.setSystemReducedMotion(false);
    QVERIFY(loop.isRunning());
    QVERIFY(std::abs(loop.value() - 0.5) < 0.002);

    // Never enabled: the rest value whatever the platform says.
    Looping off(&host, {.period = 2000ms, .rest = 0.7, .enabled = false});
    driver.advance(300);
    QCOMPARE(off.value(), 0.7);
    // Enabling later starts the loop at once, since the platform allows motion at this point.
    off.setEnabled(true);
    QVERIFY(off.isRunning());
}

void tst_GardenArt::hiddenLoopTakesNoFrames()
{
    auto &driver = *m_driver;
    QWidget window;
    auto *host = new Host;
    host->setParent(&window);
    host->resize(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Looping loop(host, {.period = 2000ms});
    // A loop that stays in view keeps the animation timer ticking meanwhile.
    Looping other(&window, {.period = 2000ms});
    QSignalSpy frames(&loop, &Looping::valueChanged);
    QSignalSpy otherFrames(&other, &Looping::valueChanged);
    driver.advance(0);
    driver.advance(200);
    QVERIFY(!frames.isEmpty());

    host->hide(); // another branch in front
    const qreal held = loop.value();
    frames.clear();
    otherFrames.clear();
    // A running loop of 2000 ms would move on by 0.25 here. The other loop shows that frames were
    // delivered meanwhile, so the silence of the first one comes from its hidden host.
    driver.advance(500);
    QVERIFY(frames.isEmpty());
    QVERIFY(!otherFrames.isEmpty());
    QVERIFY(loop.isPaused());
    QCOMPARE(loop.value(), held);

    host->show();
    driver.advance(0);
    driver.advance(100);
    QVERIFY(!frames.isEmpty());
    // The loop goes on from the held value, and the hidden 500 ms do not count: 100 ms of a 2000
    // ms period add 0.05.
    QVERIFY2(std::abs(loop.value() - (held + 0.05)) < 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(held).arg(loop.value())));

    // A minimised window hides its children spontaneously: no frames either.
    window.showMinimized();
    // Not every platform plugin honours a request to minimise, so the check applies where the
    // window really got that state.
    if (window.isMinimized()) {
        frames.clear();
        driver.advance(300);
        QVERIFY(frames.isEmpty());
    }
}

// --- TappableRevov ------------------------------------------------------------

void tst_GardenArt::tapUnderReducedMotionCallsWithoutWiggle()
{
    m_a11y.setSystemReducedMotion(true);
    auto &driver = *m_driver;
    int taps = 0;
    TappableRevov revov(
        RevovMood::happy, std::nullopt, [&taps] { ++taps; }, true, QStringLiteral("Revov"));
    revov.show();
    // The whole canvas box takes the tap, not just the painted shape, so a click on a transparent
    // corner has to reach the callback.
    QTest::mouseClick(&revov, Qt::LeftButton, {}, revov.canvasOrigin() + QPoint(4, 4)); // a transparent corner
    QCOMPARE(taps, 1);
    driver.advance(0);
    // 105 ms after a tap is where the wiggle otherwise reaches −9°, so an angle of 0 here shows
    // that no wiggle was started.
    driver.advance(105);
    QCOMPARE(revov.wiggleAngle(), 0.0);
    QCOMPARE(revov.bobLift(), 0.0); // no bob either
}

void tst_GardenArt::quickTapsRestartTheWiggle()
{
    auto &driver = *m_driver;
    int taps = 0;
    TappableRevov revov(
        RevovMood::open, std::nullopt, [&taps] { ++taps; }, false, QStringLiteral("Revov"));
    revov.show();
    const QPoint inside = revov.canvasOrigin() + QPoint(56, 66);
    QTest::mouseClick(&revov, Qt::LeftButton, {}, inside);
    driver.advance(0);
    driver.advance(105);
    QVERIFY(std::abs(revov.wiggleAngle() + 9) < 0.2);
    QTest::mouseClick(&revov, Qt::LeftButton, {}, inside);
    // The second tap throws away the angle reached and begins again from 0 before any frame
    // passes. Another 105 ms then lead to the same −9° as after the first tap.
    QCOMPARE(revov.wiggleAngle(), 0.0);
    driver.advance(0);
    driver.advance(105);
    QVERIFY(std::abs(revov.wiggleAngle() + 9) < 0.2);
    QCOMPARE(taps, 2);

    // Outside the figure's box nothing happens.
    QTest::mouseClick(&revov, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(taps, 2);
}

// The rows are the quarter points of a 420 ms wiggle: out to −9°, back through 0°, over to +9° and
// home. A new duration or amplitude in the figure moves these numbers too.
void tst_GardenArt::wiggleAngles_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<qreal>("angle");
    QTest::newRow("0 ms") << 0 << 0.0;
    QTest::newRow("105 ms") << 105 << -9.0;
    QTest::newRow("210 ms") << 210 << 0.0;
    QTest::newRow("315 ms") << 315 << 9.0;
    QTest::newRow("420 ms") << 420 << 0.0;
}

void tst_GardenArt::wiggleAngles()
{
    QFETCH(int, ms);
    QFETCH(qreal, angle);
    auto &driver = *m_driver;
    // The callback is empty here, so this also covers a tap that has nothing to call: the wiggle
    // must run all the same.
    TappableRevov revov(RevovMood::happy, std::nullopt, {}, false, QStringLiteral("Revov"));
    revov.show();
    revov.click();
    driver.advance(0);
    driver.advance(ms);
    QVERIFY2(std::abs(revov.wiggleAngle() - angle) < 0.2, qPrintable(QString::number(revov.wiggleAngle())));
}

void tst_GardenArt::revovIsOneButton()
{
    int taps = 0;
    const QString label = QStringLiteral("Mitthu, your parakeet. Tap to chat.");
    TappableRevov revov(
        RevovMood::happy, std::nullopt, [&taps] { ++taps; }, true, label);
    revov.show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&revov);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), label);
    // The label is the button's own name. A child in the accessible tree would make a screen
    // reader stop at the mascot more than once.
    QCOMPARE(iface->childCount(), 0);
    revov.setFocus();
    // With the focus on the figure, Return and Space each count as one tap, just as a mouse click
    // does.
    QTest::keyClick(&revov, Qt::Key_Return);
    QTest::keyClick(&revov, Qt::Key_Space);
    QCOMPARE(taps, 2);

    // The scenery is hidden from assistive technology.
    GardenPlant plant(Flower::all()[0], {});
    SproutIllustration sprout;
    Fireflies flies({{0.5, 0.5, 3, 0}});
    for (QWidget *w : std::initializer_list<QWidget *>{&plant, &sprout, &flies}) {
        QAccessibleInterface *art = QAccessible::queryAccessibleInterface(w);
        QVERIFY(art);
        QVERIFY2(art->state().invisible, w->metaObject()->className());
    }
}

// The figures at rest under reduced motion: the plant leans +2°, the bud
// stays at 1, the sprout leans +3°, each "z" stands half-way.
void tst_GardenArt::restingFigures()
{
    m_a11y.setSystemReducedMotion(true);
    GardenPlant plant(Flower::all()[0], {.head = BudState::bud, .watered = true});
    plant.show();
    QVERIFY(std::abs(plant.swayAngle() - 2) < 1e-9);
    QCOMPARE(plant.budScale(), 1.0);
    // The plant is watered, yet its drops do not play under reduced motion.
    QVERIFY(!plant.waterDrops().isPlaying());
    SproutIllustration sprout;
    QVERIFY(std::abs(sprout.swayAngle() - 3) < 1e-9);
    Revov sleepy(RevovMood::sleepy);
    QCOMPARE(sleepy.art().mark(0)->value(), 0.5);
    QCOMPARE(sleepy.art().mark(1)->value(), 0.5);
    QCOMPARE(sleepy.art().pose(), 1.0);

    // Sway off with motion allowed: leaning and still, while the bud breathes.
    m_a11y.setSystemReducedMotion(false);
    auto &driver = *m_driver;
    GardenPlant still(Flower::all()[0], {.head = BudState::bud, .sway = false});
    still.show();
    driver.advance(0);
    // The lean is compared with the same tight bound as under reduced motion, while the bud has
    // grown from 1 to 1.12 after 900 ms.
    driver.advance(900);
    QVERIFY(std::abs(still.swayAngle() - 2) < 1e-9);
    QVERIFY(std::abs(still.budScale() - 1.12) < 0.002);
}

// Waking up turns the figure back over 400 ms; the marks stop with the mood.
void tst_GardenArt::moodChangeAnimatesThePose()
{
    auto &driver = *m_driver;
    Revov revov(RevovMood::sleepy);
    revov.show();
    driver.advance(0);
    driver.advance(300);
    QVERIFY(revov.art().mark(0)->value() != 0.5); // drifting
    revov.art().setMood(RevovMood::happy);
    QCOMPARE(revov.art().mood(), RevovMood::happy);
    driver.advance(0);
    driver.advance(200);
    // Pose runs from 1 for sleepy to 0 for happy. Half-way through the 400 ms less than 0.3 is
    // left, so the turn is faster at its start than at its end.
    QVERIFY(revov.art().pose() > 0.01 && revov.art().pose() < 0.3);
    // 200 + 220 ms is just past the 400 ms turn, so the pose must have landed on 0 itself.
    // QCOMPARE on floating-point values is relative, which leaves no room around zero.
    driver.advance(220);
    QCOMPARE(revov.art().pose(), 0.0);
    QCOMPARE(revov.art().mark(0)->value(), 0.5);
    // More time must not move the marks: once the mood is no longer sleepy they hold their rest
    // value of 0.5 instead of drifting on.
    driver.advance(300);
    QCOMPARE(revov.art().mark(1)->value(), 0.5);
}

// --- WaterDrops -----------------------------------------------------------------

void tst_GardenArt::waterDrops_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QList<qreal>>("tops");
    QTest::addColumn<QList<qreal>>("opacities");
    // The opacities fit drops that start at 300, 450 and 600 ms, last 900 ms, fade in over the
    // first 540 ms and out over the last 360 ms. At 700 ms the first is 400 / 540 = 0.741 and the
    // third 100 / 540 = 0.185. At 1200 ms the second has 150 ms left, so 150 / 360 = 0.417. Tops
    // run from −40 down to 18.
    QTest::newRow("300 ms") << 300 << QList<qreal>{-40, -40, -40} << QList<qreal>{0, 0, 0};
    QTest::newRow("700 ms") << 700 << QList<qreal>{-25.05, -33.45, -38.79} << QList<qreal>{0.741, 0.463, 0.185};
    QTest::newRow("1200 ms") << 1200 << QList<qreal>{18, 2.9, -10.32} << QList<qreal>{0, 0.417, 0.833};
    QTest::newRow("1500 ms") << 1500 << QList<qreal>{18, 18, 18} << QList<qreal>{0, 0, 0};
}

void tst_GardenArt::waterDrops()
{
    QFETCH(int, ms);
    QFETCH(QList<qreal>, tops);
    QFETCH(QList<qreal>, opacities);
    auto &driver = *m_driver;
    GardenPlant plant(Flower::all()[1], {.head = BudState::bloom, .watered = true});
    plant.show();
    QVERIFY(plant.waterDrops().isPlaying());
    driver.advance(0);
    driver.advance(ms);
    const auto drops = plant.waterDrops().drops();
    const qreal xs[] = {0, 16, -14};
    for (int i = 0; i < 3; ++i) {
        const auto &d = drops[std::size_t(i)];
        // The horizontal place is fixed for each drop and does not depend on time, so it is
        // compared in every row.
        QCOMPARE(d.x, xs[i]);
        // At 1500 ms every drop has landed and faded; where it stands no longer matters.
        if (ms < 1500)
            QVERIFY2(std::abs(d.top - tops[i]) < 0.05, qPrintable(QStringLiteral("drop %1 top %2").arg(i).arg(d.top)));
        QVERIFY2(std::abs(d.opacity - opacities[i]) < 0.002,
                 qPrintable(QStringLiteral("drop %1 opacity %2").arg(i).arg(d.opacity)));
    }
}

void tst_GardenArt::waterDropsDoNotReplayWhileShown()
{
    auto &driver = *m_driver;
    GardenPlant plant(Flower::all()[1], {.head = BudState::bud, .watered = false});
    plant.show();
    QVERIFY(!plant.waterDrops().isPlaying());
    // The change from unwatered to watered is what starts the drops.
    plant.setWatered(true); // the report was just reviewed
    QVERIFY(plant.waterDrops().isPlaying());
    driver.advance(0);
    // The last drop is done at 1500 ms, so 1600 ms leaves the play finished.
    driver.advance(1600);
    QVERIFY(!plant.waterDrops().isPlaying());
    // Neither setting the same value again nor hiding and showing the plant may start the drops a
    // second time.
    plant.setWatered(true);
    plant.hide();
    plant.show(); // back from another branch
    driver.advance(300);
    QVERIFY(!plant.waterDrops().isPlaying());

    m_a11y.setSystemReducedMotion(true);
    GardenPlant reduced(Flower::all()[1], {.watered = true});
    reduced.show();
    QVERIFY(!reduced.waterDrops().isPlaying());
}

void tst_GardenArt::firefliesRestAtTheFarEnd()
{
    theme().setAppearance(Appearance::dark);
    m_a11y.setSystemReducedMotion(true);
    Fireflies flies({{0.25, 0.5, 3.2, 0}, {0.75, 0.2, 4.1, 1.3}});
    flies.resize(200, 100);
    flies.show();
    // A firefly's first two numbers are fractions of the widget's size, and at rest it sits 6 px
    // right of and 10 px above that point: 0.25 × 200 + 6 = 56 and 0.5 × 100 − 10 = 40 for the
    // first one.
    const QPointF expected[] = {{50 + 6, 50 - 10}, {150 + 6, 20 - 10}};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(flies.frame(i).centre, expected[i]);
        QCOMPARE(flies.frame(i).opacity, 1.0);
    }
    QImage dark = renderOf(flies);
    // Two pixels right of and below the first centre at (56, 40), so the sample falls on the dot
    // without hitting its exact middle.
    QVERIFY(qAlpha(dark.pixel(58, 42)) > 200);

    // The light theme draws nothing at all.
    theme().setAppearance(Appearance::light);
    const QImage light = renderOf(flies);
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            QVERIFY(qAlpha(light.pixel(x, y)) == 0);
}

// --- Pixels ---------------------------------------------------------------------

// Six bands of 7 px across the 40 px cap, first colour first.
void tst_GardenArt::capStripes()
{
    m_a11y.setSystemReducedMotion(true);
    const QColor a(0xFF0000), b(0x0000FF);
    // Pure red and blue are far apart and far from the mascot's own colours at the sampled spot,
    // so near() cannot confuse a stripe with its neighbour or with the figure.
    Revov revov(RevovMood::happy, Cosmetic{QStringLiteral("test"), QStringLiteral("Test cap"), a, b});
    revov.show();
    const QImage image = renderOf(revov, 2);
    QTransform turn;
    // Turns points by −12° about (48, 1), the middle of the cap. QTransform applies the last call
    // first: a point is moved to the origin, turned and moved back.
    turn.translate(48, 1).rotate(-12).translate(-48, -1);
    QStringList seen;
    for (int band = 0; band < 6; ++band) {
        // The cap spans x = 28 to 68 before the turn, and each sample is the middle of a band.
        // Band 0 gives 31.5. Band 5 starts at 63 and is cut off at 68, so its middle is 65.5.
        const qreal x = 28 + 7 * band + (band == 5 ? 2.5 : 3.5); // the last band is 5 px
        const QPointF at = turn.map(QPointF(x, 1)) + revov.canvasOrigin();
        // The canvas was painted at ratio 2, so the logical point is doubled to find its pixel.
        const QColor c = image.pixelColor((at * 2).toPoint());
        seen << describe(c);
        QVERIFY2(near(c, band % 2 == 0 ? a : b), qPrintable(seen.join(u' ')));
    }
    // A cap-less mascot has none of either colour there.
    Revov bare(RevovMood::happy);
    const QImage plain = renderOf(bare, 2);
    const QPointF mid = turn.map(QPointF(48, 1)) + bare.canvasOrigin();
    QVERIFY(!near(plain.pixelColor((mid * 2).toPoint()), a) && !near(plain.pixelColor((mid * 2).toPoint()), b));
}

void tst_GardenArt::rareFlowerRings()
{
    const Flower &marigold = Flower::all()[6];
    QVERIFY(marigold.rare);
    FlowerDot dot(marigold, 46);
    const QImage image = renderOf(dot, 2);
    const QPointF centre = QPointF(dot.canvasOrigin()) + QPointF(23, 23);
    // Samples to the right of the centre at a logical radius. The dot is 46 px wide, so its centre
    // is at (23, 23), and the radii 2, 10 and 19 each fall in a different ring.
    const auto at = [&](qreal r) { return image.pixelColor(((centre + QPointF(r, 0)) * 2).toPoint()); };
    QVERIFY2(near(at(2), QColor(0xA04F00), 8), qPrintable(describe(at(2))));
    QVERIFY2(near(at(10), QColor(0xE9821A), 8), qPrintable(describe(at(10))));
    QVERIFY2(near(at(19), QColor(0xFFB13B), 8), qPrintable(describe(at(19))));
    // Inside the disc (short of its anti-aliased edge) no pixel is the pale fourth band.
    const QColor pale(0xFFC98A);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixel centres lie at half coordinates, and dividing by the ratio of 2 brings them
            // back to logical units relative to the disc's centre.
            const QPointF p = QPointF(x + 0.5, y + 0.5) / 2 - centre;
            if (std::hypot(p.x(), p.y()) > 22.5)
                continue;
            QVERIFY2(!near(image.pixelColor(x, y), pale, 10), qPrintable(describe(image.pixelColor(x, y))));
        }
    }
}

// On the 180 × 160 canvas the glow's radius is 0.6 of the shorter side in
// every direction: as strong 85 px left of its centre as 85 px above it.
void tst_GardenArt::sproutGlowIsRound()
{
    m_a11y.setSystemReducedMotion(true);
    SproutIllustration sprout;
    const QImage image = renderOf(sprout);
    const QPoint centre = sprout.canvasOrigin() + QPoint(90, 96);
    const int left = qAlpha(image.pixel(centre + QPoint(-85, 0)));
    const int up = qAlpha(image.pixel(centre + QPoint(0, -85)));
    // 85 px lies between the opaque part, which ends at 67 px, and the rim at 96 px, so the alpha
    // has to be partial. At 0 or 255 the comparison of left and up would say nothing about the
    // shape.
    QVERIFY2(left > 40 && left < 200, qPrintable(QString::number(left)));
    QVERIFY2(std::abs(left - up) <= 4, qPrintable(QStringLiteral("left %1, up %2").arg(left).arg(up)));
    // Fully opaque to 0.7 of the radius (67 px), gone at the radius (96 px).
    QCOMPARE(qAlpha(image.pixel(centre + QPoint(-60, 0))), 255);
    QVERIFY(qAlpha(image.pixel(centre + QPoint(0, -96))) < 8);
}

void tst_GardenArt::bubbleCrossFades()
{
    auto &driver = *m_driver;
    QWidget window;
    auto *bubble = new SpeechBubble(QStringLiteral("Hi!"), 200, &window);
    window.show();
    QCOMPARE(bubble->crossFade(), 1.0);
    const int oneLine = bubble->sizeHint().height();
    QCOMPARE(oneLine, 19 + 20);
    bubble->setText(QStringLiteral("<b>A much longer line that has to wrap onto a second line</b>"));
    // The new text puts the fade back to 0 at once, and it then rises with the clock: about half
    // after 75 ms and complete by 175 ms.
    QCOMPARE(bubble->crossFade(), 0.0);
    // The width given to the constructor is an upper limit, so the longer text grows in height
    // instead.
    QVERIFY(bubble->sizeHint().width() <= 200);
    driver.advance(0);
    driver.advance(75);
    QVERIFY(std::abs(bubble->crossFade() - 0.5) < 0.1);
    driver.advance(100);
    QCOMPARE(bubble->crossFade(), 1.0);
    QVERIFY(bubble->sizeHint().height() > oneLine);
    // Markup stays text: the accessible name is the raw string.
    QCOMPARE(bubble->accessibleName(), QStringLiteral("<b>A much longer line that has to wrap onto a second line</b>"));
}

// --- Frames with motion on ------------------------------------------------------

namespace {

// The sides of `image` where something is painted in its outermost pixels:
// a figure its own box cuts.
QStringList inkAtTheEdges(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha up to 24 of 255 is let through, so a faint glow or a soft edge that fades out at the
    // border does not count as a cut.
    const auto inked = [&](int x, int y) { return qAlpha(argb.pixel(x, y)) > 24; };
    QStringList sides;
    const int w = argb.width();
    const int h = argb.height();
    // Stops at the first inked pixel along a side. A corner pixel belongs to two sides and can
    // report both.
    const auto any = [&](int count, const std::function<bool(int)> &at) {
        for (int i = 0; i < count; ++i)
            if (at(i))
                return true;
        return false;
    };
    if (any(w, [&](int x) { return inked(x, 0); }))
        sides << QStringLiteral("top");
    if (any(w, [&](int x) { return inked(x, h - 1); }))
        sides << QStringLiteral("bottom");
    if (any(h, [&](int y) { return inked(0, y); }))
        sides << QStringLiteral("left");
    if (any(h, [&](int y) { return inked(w - 1, y); }))
        sides << QStringLiteral("right");
    return sides;
}

} // namespace

// The figures in motion and at rest, in both themes: every frame of a motion
// differs from the one before (the drops fall, the mascot bobs), each mood
// and each head is a figure of its own, and nothing is cut by its box.
void tst_GardenArt::frameStrip()
{
    auto &driver = *m_driver;
    // A failed QVERIFY2 returns from this lambda alone. The failure is recorded, and the caller
    // goes on to the next figure.
    const auto uncut = [](const QImage &image, const QString &what) {
        const QStringList sides = inkAtTheEdges(image);
        QVERIFY2(sides.isEmpty(), qPrintable(what + QStringLiteral(" is cut at its ") + sides.join(u", ")));
    };
    const auto strip = [&](QWidget &w, const QList<int> &times, const QString &name) {
        w.show();
        QList<QImage> frames;
        int now = 0;
        driver.advance(0);
        // The times count from the start of the strip and must ascend, because the clock is moved
        // by the difference: 300, 600, 900 means three steps of 300 ms.
        for (int t : times) {
            driver.advance(t - now);
            now = t;
            frames << renderOf(w, 2);
        }
        for (int i = 0; i < frames.size(); ++i) {
            uncut(frames[i], name + QStringLiteral(" at %1 ms").arg(times[i]));
            if (i > 0)
                QVERIFY2(test::differingShare(frames[i - 1], frames[i], 24) > 0,
                         qPrintable(name +
                                    QStringLiteral(" stands still from %1 to %2 ms").arg(times[i - 1]).arg(times[i])));
        }
    };
    const auto distinct = [&](const QList<QImage> &figures, const QString &what) {
        for (int i = 0; i < figures.size(); ++i) {
            uncut(figures[i], what + QStringLiteral(" %1").arg(i));
            // Compares each pair once: four moods give six comparisons. More than 0.5 % of the
            // picture has to differ, a stricter demand than for two frames of one motion, where
            // any difference will do.
            for (int j = 0; j < i; ++j)
                QVERIFY2(test::differingShare(figures[i], figures[j], 24) > 0.005,
                         qPrintable(what + QStringLiteral(" %1 looks like %2").arg(i).arg(j)));
        }
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        m_a11y.setSystemReducedMotion(false);
        GardenPlant plant(Flower::all()[1],
                          {.head = BudState::bud, .potLabel = QStringLiteral("Gulmohar"), .watered = true});
        strip(plant, {300, 600, 900, 1200}, QStringLiteral("the watered plant"));
        TappableRevov revov(RevovMood::happy, Cosmetic::all()[3], {}, true, QStringLiteral("Revov"));
        strip(revov, {0, 600, 1200}, QStringLiteral("the mascot"));

        // The stills are painted without being shown or advanced, so reduced motion is what puts
        // them in their rest pose. It is switched off again at the top of the next theme's round.
        m_a11y.setSystemReducedMotion(true);
        QList<QImage> moods;
        for (const RevovMood mood : {RevovMood::happy, RevovMood::open, RevovMood::shades, RevovMood::sleepy}) {
            Revov figure(mood, mood == RevovMood::open ? std::optional(Cosmetic::all()[1]) : std::nullopt);
            moods << renderOf(figure, 4);
        }
        distinct(moods, QStringLiteral("mood"));
        GardenPlant marigold(Flower::all()[6], {.head = BudState::bloom, .potLabel = QStringLiteral("Marigold")});
        GardenPlant bud(Flower::all()[0], {.head = BudState::bud, .potLabel = QStringLiteral("Mogra")});
        distinct({renderOf(marigold, 3), renderOf(bud, 3)}, QStringLiteral("plant"));
    }
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_GardenArt)
#include "tst_garden_art.moc"
