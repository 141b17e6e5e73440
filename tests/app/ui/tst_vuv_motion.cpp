#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/AmbientLoop.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvButton.h"

#include "ManualAnimationDriver.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace vuv;

Q_DECLARE_METATYPE(vuv::AnimatedValue::ReducedMotion)

namespace {

// Qt's animation timer as a test sees it: never advancing, it notes whether
// Qt ever started it.
class WatchingDriver final : public QAnimationDriver
{
public:
    bool started = false;

protected:
    void start() override
    {
        started = true;
        QAnimationDriver::start();
    }
};

} // namespace

class tst_VuvMotion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void animatedValue_data();
    void animatedValue();
    void runsStartFromTheShownValue();
    void outsetFollowsItsControl();
    void ambientLoopsLeaveTheAnimationTimerAlone();
};

void tst_VuvMotion::animatedValue_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<AnimatedValue::ReducedMotion>("policy");
    QTest::addColumn<bool>("animates");
    using P = AnimatedValue::ReducedMotion;
    QTest::newRow("shown") << true << false << P::jump << true;
    QTest::newRow("before first show") << false << false << P::jump << false;
    QTest::newRow("reduced motion") << true << true << P::jump << false;
    QTest::newRow("reduced motion, state transition") << true << true << P::animate << true;
}

void tst_VuvMotion::animatedValue()
{
    QFETCH(bool, shown);
    QFETCH(bool, reduced);
    QFETCH(AnimatedValue::ReducedMotion, policy);
    QFETCH(bool, animates);
    SettableAccessibility a11y;
    a11y.setSystemReducedMotion(reduced);
    ScopedAccessibility use(a11y);
    test::ManualAnimationDriver driver;
    QWidget owner;
    if (shown)
        owner.show();
    AnimatedValue value(&owner, 0, policy);
    QSignalSpy finished(&value, &AnimatedValue::finished);
    value.animateTo(100, 200, linearEasing());
    driver.advance(0); // picks up the animation just started
    driver.advance(100);
    if (animates) {
        QVERIFY(qAbs(value.value() - 50) < 1);
        QVERIFY(finished.isEmpty());
        // Retargeting mid-way starts from where the value stands.
        value.animateTo(0, 200, linearEasing());
        driver.advance(0);
        driver.advance(100);
        QVERIFY(qAbs(value.value() - 25) < 1);
        driver.advance(100);
        QCOMPARE(value.value(), 0.0);
    } else {
        QCOMPARE(value.value(), 100.0);
    }
    QCOMPARE(finished.size(), 1);
}

// A second run starts from where the value stands: no listener ever sees the
// new end value before the run has moved towards it (a reused animation
// reported it at once when it was given its new values).
void tst_VuvMotion::runsStartFromTheShownValue()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    vuv::test::ManualAnimationDriver driver;
    // Keeps Qt's animation timer running between the runs, as a real window
    // with other motion does; the manual driver cannot follow a timer that
    // stopped and started again.
    AnimatedValue keeper(&owner, 0, AnimatedValue::ReducedMotion::animate);
    keeper.animateTo(1, 60000, linearEasing());
    AnimatedValue value(&owner, 0, AnimatedValue::ReducedMotion::animate);
    QList<qreal> seen;
    connect(&value, &AnimatedValue::valueChanged, &owner, [&](qreal v) { seen << v; });
    for (const qreal target : {1.0, 0.0, 1.0}) {
        const qreal from = value.value();
        seen.clear();
        value.animateTo(target, 100, linearEasing());
        driver.advance(0); // picks up the animation just started
        for (const qreal v : std::as_const(seen))
            QCOMPARE(v, from);
        driver.advance(50);
        QVERIFY(!seen.isEmpty());
        QVERIFY2(qAbs(seen.last() - (from + target) / 2) < 0.2,
                 qPrintable(QStringLiteral("%1 -> %2: %3").arg(from).arg(target).arg(seen.last())));
        driver.advance(100);
        QCOMPARE(value.value(), target);
    }
}

// The shadow and ring of a raised button live in a sibling stacked under it.
void tst_VuvMotion::outsetFollowsItsControl()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(40, 40, 40, 40);
    auto *button = new VuvButton(QStringLiteral("Save"), VuvButtonVariant::primary, VuvButtonSize::medium);
    button->setOnPressed([] {});
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *outset = window.findChild<Outset *>();
    QVERIFY(outset);
    // Made only once a button has a parent: no stray top-level widgets.
    VuvButton loose(QStringLiteral("Loose"), VuvButtonVariant::primary, VuvButtonSize::small);
    loose.setOnPressed([] {});
    loose.showState(false, false, true);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Outset *>(top));
    QCOMPARE(outset->parentWidget(), &window);
    QVERIFY(outset->isVisible());
    QVERIFY(outset->geometry().contains(button->geometry()));
    QVERIFY(outset->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Painted under the button: the pixel just below it is shadow, not surface.
    const QImage shot = window.grab().toImage();
    const QPoint below(button->geometry().center().x(), button->geometry().bottom() + 2);
    QVERIFY(shot.pixelColor(below) != window.palette().color(QPalette::Window));

    button->move(button->pos() + QPoint(5, 0));
    QVERIFY(outset->geometry().contains(button->geometry()));
    button->hide();
    QVERIFY(!outset->isVisible());
    button->show();
    QVERIFY(outset->isVisible());
    delete button;
    QVERIFY(!window.findChild<Outset *>());
}

// Qt's animation timer ticks at 60 Hz while any animation runs; the ambient
// ticker's frames come from a timer of its own at its frame rate, so a
// window whose only motions are idle loops never starts it, and their
// frames come all the same.
void tst_VuvMotion::ambientLoopsLeaveTheAnimationTimerAlone()
{
    SettableAccessibility a11y;
    ScopedAccessibility use(a11y);
    test::finishMotion(); // nothing left running from earlier cases
    WatchingDriver driver;
    driver.install();
    QCoreApplication::processEvents();
    driver.started = false;
    QWidget window;
    window.resize(100, 100);
    AmbientLoop loop(&window, {.period = std::chrono::milliseconds(1000)});
    QSignalSpy frames(&loop, &AmbientLoop::valueChanged);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(frames.size() >= 3);
    QVERIFY(!driver.started);
    driver.uninstall();
}

QTEST_MAIN(tst_VuvMotion)
#include "tst_vuv_motion.moc"
