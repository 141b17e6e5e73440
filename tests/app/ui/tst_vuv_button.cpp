/*
 * Drives VuvButton, and more briefly VuvIconButton, VuvIcon and VuvCard, through real events, then
 * checks what they report, what they paint and what a screen reader is told. Many tests build a
 * Host, a shown window with two buttons, and pass input through its send(); slots ending in _data
 * supply the rows that the matching test reads with QFETCH. Tests of the double-click guard
 * replace time itself: a fake clock for the button and QTest's mouse timestamp for the events. The
 * theme is shared by the whole run, so it is put back to light before every row. Tests of painted
 * results grab a shown widget and look for pixels near the theme's colours.
 */
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include "FakeClock.h"
#include "ManualAnimationDriver.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;

// Test columns carry their values through Qt's meta-type system, so the enums used with
// addColumn() and QFETCH are declared to it.
Q_DECLARE_METATYPE(vuv::VuvButtonVariant)
Q_DECLARE_METATYPE(vuv::VuvButtonSize)
Q_DECLARE_METATYPE(vuv::Appearance)
Q_DECLARE_METATYPE(vuv::VuvButtonIconSide)

namespace {

// The ways a person can activate a button. Qt reports Enter and Return as two different keys, so
// each has its own value.
enum class Input { click, enter, returnKey, space };
// What the first activation's call does to the button when it ends.
enum class Change { relabel, sameLabel, loadingEnds, relabelAfterLoading };

// A shown window holding one button, so that real mouse and key events reach it.
struct Host
{
    // Owns both buttons: adding them to its layout makes them its children, so they are deleted
    // with it and the pointers below must not be deleted by hand.
    QWidget window;
    VuvButton *button;
    // Kept as a plain QWidget because the tests use it just as the other stop in the Tab chain.
    QWidget *other;
    // Counts calls of the default action. A test that installs its own action with setOnPressed()
    // has to count here itself.
    int fired = 0;

    // By default the button can be pressed. Without an action it is disabled and takes no focus;
    // with loading it has its action but refuses input.
    explicit Host(bool withAction = true, bool loading = false)
    {
        auto *layout = new QHBoxLayout(&window);
        other = new VuvButton(QStringLiteral("Other"), VuvButtonVariant::secondary, VuvButtonSize::medium);
        // The empty action is needed: a button without one has the policy Qt::NoFocus, and then
        // Tab could neither start from this one nor come back to it.
        static_cast<VuvButton *>(other)->setOnPressed([] {});
        button = new VuvButton(QStringLiteral("Save"), VuvButtonVariant::primary, VuvButtonSize::medium);
        if (withAction)
            button->setOnPressed([this] { ++fired; });
        // Loading is set after the action, so the loading case is a button that would fire if it
        // were not busy.
        button->setLoading(loading);
        // This one goes in before the button under test, so that Tab pressed on it lands on that
        // button, as the focus tests expect.
        layout->addWidget(other);
        layout->addWidget(button);
        window.show();
        // Mouse and hover events need a window that is really on screen, so no test goes on before
        // it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Sends one whole activation, press and release, to the button itself. The keys are addressed
    // to the widget, so they arrive even when it does not hold the focus, and a refusal is the
    // button's own doing.
    void send(Input input)
    {
        switch (input) {
        case Input::click:
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        case Input::enter:
            QTest::keyClick(button, Qt::Key_Enter);
            break;
        case Input::returnKey:
            QTest::keyClick(button, Qt::Key_Return);
            break;
        case Input::space:
            QTest::keyClick(button, Qt::Key_Space);
            break;
        }
    }
};

} // namespace

// The macro has to stand at global scope, so these two come after the unnamed namespace that holds
// their types.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Change)

class tst_VuvButton : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once before all tests, and init() again before every test and every data
    // row.
    void initTestCase();
    void init();
    void activation_data();
    void activation();
    void pressLeaveReleaseDoesNotFire();
    void secondClickAfterChangeHeldBack_data();
    void secondClickAfterChangeHeldBack();
    void clicksStampedApartAreTwo();
    void programmaticClickNotHeldBack();
    void focus();
    void keyboardFocusShowsRing();
    void focusHandedOnShowsRingOnlyAfterKeys_data();
    void focusHandedOnShowsRingOnlyAfterKeys();
    void colours_data();
    void colours();
    void disabledLookInPixels_data();
    void disabledLookInPixels();
    void pressScaleAnimates();
    void padding_data();
    void padding();
    void longLabelIsCut();
    void longLabelWraps_data();
    void longLabelWraps();
    void narrowLeavesTheIconOut_data();
    void narrowLeavesTheIconOut();
    void trailingIcon_data();
    void trailingIcon();
    void iconButton();
    void iconOpticalSize();
    void cardReadAsWhatItDoes();
};

void tst_VuvButton::initTestCase()
{
    // Widths, cuts, wraps and icon families are all measured with the app's own fonts; with
    // fallback fonts the numbers below would mean nothing.
    QVERIFY(registerFonts());
}

// disabledLookInPixels() leaves the shared theme dark after its last rows, while colours() and
// iconButton() compare with AppTheme::light(), so each row starts from light again.
void tst_VuvButton::init()
{
    theme().setAppearance(Appearance::light);
}

// Crosses four inputs with three states, twelve rows in all. Only an enabled button with an action
// that is not loading fires, and then once.
void tst_VuvButton::activation_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("fired");
    const struct
    {
        const char *name;
        Input input;
    } inputs[] = {
        {"click", Input::click}, {"enter", Input::enter}, {"return", Input::returnKey}, {"space", Input::space}};
    for (const auto &in : inputs) {
        QTest::addRow("%s enabled", in.name) << in.input << true << false << 1;
        QTest::addRow("%s without action", in.name) << in.input << false << false << 0;
        QTest::addRow("%s while loading", in.name) << in.input << true << true << 0;
    }
}

void tst_VuvButton::activation()
{
    QFETCH(Input, input);
    QFETCH(bool, withAction);
    QFETCH(bool, loading);
    QFETCH(int, fired);
    Host host(withAction, loading);
    // A button without an action cannot take focus; its rows send the input all the same and
    // expect nothing to happen.
    if (host.button->focusPolicy() != Qt::NoFocus)
        host.button->setFocus(Qt::TabFocusReason);
    host.send(input);
    QCOMPARE(host.fired, fired);
    // Holds for refused input too: a press that did not fire must not leave the button looking
    // held down.
    QVERIFY(!host.button->isPressedDown());
}

void tst_VuvButton::pressLeaveReleaseDoesNotFire()
{
    Host host;
    // In the button's own coordinates, 30 px past its lower right corner in both directions.
    const QPoint outside = host.button->rect().bottomRight() + QPoint(30, 30);
    QTest::mouseMove(host.button, host.button->rect().center());
    // The hover state follows an enter event that may come through the event loop, so it is waited
    // for.
    QTRY_VERIFY(host.button->isHovered());
    // Level 2 is the hovered shadow of a primary button; at rest it is 1, as the rows of
    // colours_data() have it.
    QCOMPARE(host.button->shadowLevel(), 2);
    QTest::mousePress(host.button, Qt::LeftButton, {}, host.button->rect().center());
    QVERIFY(host.button->isPressedDown());
    QTest::mouseMove(host.button, outside);
    // The release still goes to the button that took the press, but at a point outside it. That is
    // how a person takes back a press, so the action must not run.
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, outside);
    QCOMPARE(host.fired, 0);
    QVERIFY(!host.button->isPressedDown());
    // And a proper click afterwards still works.
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.button->rect().center());
    // The abandoned press activated nothing, so it must not count as the first half of a double
    // click and hold this one back.
    QCOMPARE(host.fired, 1);
}

// Each row sets two waits, and their sum is the time between the two activations. There are two
// limits: the same action again is held for one double-click interval from the first activation,
// and a changed label is held for one interval from the change. A final count of 1 means the
// second activation was held back, 2 that it went through.
void tst_VuvButton::secondClickAfterChangeHeldBack_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("answerAfterMs"); // from the first activation to the call's end
    QTest::addColumn<int>("secondAfterMs"); // from the call's end to the second activation
    QTest::addColumn<Input>("input");
    QTest::addColumn<int>("fired");
    QTest::addColumn<bool>("repeatable"); // a stepper's arrow
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QVERIFY(interval > 100);
    // The import wizard's "Continue" turning into "Import 50 rows" between the two clicks.
    QTest::newRow("relabelled, click at once") << Change::relabel << 150 << 0 << Input::click << 1 << false;
    // The wait starts over at the change. With an interval of 400 ms the label changes at 150 and
    // the second click comes at 549, well over 400 after the first click, yet only 399 after the
    // change, so it is held.
    QTest::newRow("relabelled, click just inside the interval")
        << Change::relabel << 150 << interval - 1 << Input::click << 1 << false;
    // The guard covers the keyboard as well: a second Return or Space right after the change is
    // held like a click.
    QTest::newRow("relabelled, Enter at once") << Change::relabel << 150 << 0 << Input::returnKey << 1 << false;
    QTest::newRow("relabelled, Space at once") << Change::relabel << 150 << 0 << Input::space << 1 << false;
    // The limit itself is already outside: a click exactly one interval after the change goes
    // through.
    QTest::newRow("relabelled, click once the interval passed")
        << Change::relabel << 150 << interval << Input::click << 2 << false;
    // A change long after the click cannot fall inside a double click.
    QTest::newRow("relabelled long after the click")
        << Change::relabel << interval + 50 << 0 << Input::click << 2 << false;
    // A loading button coming back with a new label ("Submit report" turning
    // "Save changes").
    QTest::newRow("relabelled while loading, click at once")
        << Change::relabelAfterLoading << 300 << 50 << Input::click << 1 << false;
    // The interval runs from the end of loading, where the new label appears, and not from the
    // click 300 ms earlier.
    QTest::newRow("relabelled while loading, click after the interval")
        << Change::relabelAfterLoading << 300 << interval << Input::click << 2 << false;
    // The same action again within the interval is the double click's second
    // half, whatever became of the first (done, refused at once, running):
    // never a second write. After the interval it is a deliberate retry.
    QTest::newRow("loading ends, same label") << Change::loadingEnds << 200 << 0 << Input::click << 1 << false;
    // Setting the label to the text it already has is no change of meaning, so only the time since
    // the first activation counts.
    QTest::newRow("same label") << Change::sameLabel << 150 << 0 << Input::click << 1 << false;
    // 150 + (interval - 151) is interval - 1 ms after the first click, the last moment that is
    // still held.
    QTest::newRow("same label, just inside the interval")
        << Change::sameLabel << 150 << interval - 151 << Input::click << 1 << false;
    // 150 + (interval - 150) is exactly one interval after the first click, the first moment that
    // goes through.
    QTest::newRow("same label, once the interval passed")
        << Change::sameLabel << 150 << interval - 150 << Input::click << 2 << false;
    // 200 + (interval - 200) is again exactly one interval from the first click: the end of
    // loading with the same label does not start the wait over, as a new label would.
    QTest::newRow("loading ends, same label, after the interval")
        << Change::loadingEnds << 200 << interval - 200 << Input::click << 2 << false;
    // A stepper's arrow steps at every press; a change of meaning still holds it.
    QTest::newRow("repeatable, same label") << Change::sameLabel << 150 << 0 << Input::click << 2 << true;
    // Repeatable lifts only the hold on the same action. With a new label the second press would
    // do something else, so it is still held.
    QTest::newRow("repeatable, relabelled") << Change::relabel << 150 << 0 << Input::click << 1 << true;
}

void tst_VuvButton::secondClickAfterChangeHeldBack()
{
    QFETCH(Change, change);
    QFETCH(int, answerAfterMs);
    QFETCH(int, secondAfterMs);
    QFETCH(Input, input);
    QFETCH(int, fired);
    QFETCH(bool, repeatable);
    // The clock and its scope are made before the Host and so outlive it: the button runs on the
    // fake time from its creation to its end.
    test::FakeClock clock;
    test::ScopedClock use(clock);
    Host host;
    host.button->setRepeatable(repeatable);
    // Set before the first activation, so that the only change between the two activations is the
    // one the row asks for.
    host.button->setLabel(QStringLiteral("Continue"));
    // Replaces the Host's own counting action, hence the count here. For the loading rows the
    // button goes busy inside its own action, as it does when the action starts a call.
    host.button->setOnPressed([&] {
        ++host.fired;
        if (change == Change::loadingEnds || change == Change::relabelAfterLoading)
            host.button->setLoading(true);
    });
    host.button->setFocus(Qt::TabFocusReason);
    // The person's clicks are stamped by the window system as the clock runs.
    const int stampedFrom = QTest::lastMouseTimestamp;
    host.send(input);
    QCOMPARE(host.fired, 1);
    // The time the call takes. No real waiting is involved, so the rows can sit one millisecond
    // either side of a limit.
    clock.advance(answerAfterMs);
    switch (change) {
    case Change::relabel:
        host.button->setLabel(QStringLiteral("Import 50 rows"));
        break;
    case Change::sameLabel:
        host.button->setLabel(QStringLiteral("Continue"));
        break;
    case Change::loadingEnds:
        host.button->setLoading(false);
        break;
    case Change::relabelAfterLoading:
        // Loading ends before the label changes, so the new label arrives on a button that already
        // takes input; that is the moment the guard has to cover.
        host.button->setLoading(false);
        host.button->setLabel(QStringLiteral("Import 50 rows"));
        break;
    }
    clock.advance(secondAfterMs);
    // The button has to report that it is settling in just the rows where the second activation
    // will be refused, and to have stopped where it will be accepted.
    QCOMPARE(host.button->isSettling(), fired == 1);
    // Set from the saved start and not added to the current value, so whatever QTest itself added
    // during the first click drops out. With waits of 150 and 0 the second click is stamped 150 ms
    // after the first, in step with the fake clock.
    QTest::lastMouseTimestamp = stampedFrom + answerAfterMs + secondAfterMs;
    host.send(input);
    QCOMPARE(host.fired, fired);
    QVERIFY(!host.button->isPressedDown());
}

void tst_VuvButton::clicksStampedApartAreTwo()
{
    // The interface was busy and handles two clicks together that the
    // window system stamped well apart: the person pressed twice.
    test::FakeClock clock;
    // This clock is not advanced during the test. By the clock both clicks fall in the same
    // instant, so only the stamps on the events can tell them apart.
    test::ScopedClock use(clock);
    Host host;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The stamp is a global counter that carries on from the tests before; this moves the first
    // click clear of theirs.
    QTest::lastMouseTimestamp += 1000;
    host.send(Input::click);
    // One full interval between the stamps is the least that counts as two separate clicks.
    QTest::lastMouseTimestamp += interval;
    host.send(Input::click);
    QCOMPARE(host.fired, 2);
}

void tst_VuvButton::programmaticClickNotHeldBack()
{
    // The guard is for the person's double click; code and assistive
    // technology pressing the button are not held back.
    test::FakeClock clock;
    test::ScopedClock use(clock);
    Host host;
    // Every run changes the label, to "Import 1 rows" after the first. That is the very case in
    // which a person's second click would be held.
    host.button->setOnPressed([&] {
        ++host.fired;
        host.button->setLabel(QStringLiteral("Import %1 rows").arg(host.fired));
    });
    host.send(Input::click);
    QCOMPARE(host.fired, 1);
    // No time has passed on the fake clock since the click, and the call still has to fire.
    host.button->click();
    QCOMPARE(host.fired, 2);
}

// Follows the focus through a button's life: refused without an action, kept while loading, and
// usable again afterwards, with the accessible interface telling the same story at each stage.
void tst_VuvButton::focus()
{
    Host disabled(false);
    // With no action the policy is NoFocus and the button is disabled, so even an explicit request
    // for focus is refused.
    disabled.button->setFocus(Qt::TabFocusReason);
    QVERIFY(!disabled.button->hasFocus());
    QCOMPARE(disabled.button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!disabled.button->isEnabled());

    Host host;
    // The other Host's window is on screen as well, and a widget has the focus only in the active
    // window, so this one is activated and waited for.
    host.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.other->setFocus(Qt::OtherFocusReason);
    // The focus arrives by a real Tab, which is what makes the ring show and lets the check below
    // see that loading keeps it.
    QTest::keyClick(host.other, Qt::Key_Tab);
    QVERIFY(host.button->hasFocus());
    // Going into loading keeps the focus and its ring (the keyboard user
    // stays where they were) but takes no input; leaving it gives input back.
    host.button->setLoading(true);
    QVERIFY(host.button->hasFocus());
    QVERIFY(host.button->isFocusShown());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(host.button, key);
    // A click on the busy button must neither fire nor move the focus away.
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.button->rect().center());
    QCOMPARE(host.fired, 0);
    QVERIFY(host.button->hasFocus());
    // A screen reader hears it focused and busy, with nothing to press, and
    // its name unchanged; not disabled, which a reader's bus would tell as a
    // control that can no longer hold the focus.
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(host.button);
    QVERIFY(said);
    QCOMPARE(said->role(), QAccessible::Button);
    QVERIFY(said->state().focused && said->state().focusable);
    QVERIFY(said->state().busy);
    QVERIFY(!said->state().disabled);
    QVERIFY(said->actionInterface());
    QVERIFY(said->actionInterface()->actionNames().isEmpty());
    // A screen reader may call the action without asking for the list of names first, so an empty
    // list is not enough: the call itself has to do nothing while busy.
    said->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(host.fired, 0);
    // Still in the Tab chain while busy.
    QTest::keyClick(host.button, Qt::Key_Tab);
    // The window has two stops, so the first Tab goes to the other button and the second comes
    // back. Had loading taken this button out of the chain, the second would not reach it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(host.button->hasFocus());
    host.button->setLoading(false);
    QCOMPARE(host.button->focusPolicy(), Qt::StrongFocus);
    QVERIFY(host.button->isEnabled());
    // The interface fetched before is asked again: it has to read the button's state at each call
    // and not keep what it saw while loading.
    QVERIFY(!said->state().busy && !said->state().disabled);
    QCOMPARE(said->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QTest::keyClick(host.button, Qt::Key_Return);
    QCOMPARE(host.fired, 1);
    // Comes right after the Return that fired and still counts: presses through the accessible
    // interface are not held back as a double click.
    said->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(host.fired, 2);
}

void tst_VuvButton::keyboardFocusShowsRing()
{
    Host host;
    host.other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(host.button->hasFocus());
    QVERIFY(host.button->isFocusShown());
    // The focus goes away and comes back with the mouse as its reason. The button then has the
    // focus but no ring, so the two must be tracked apart.
    host.other->setFocus(Qt::MouseFocusReason);
    host.button->setFocus(Qt::MouseFocusReason);
    QVERIFY(host.button->hasFocus());
    QVERIFY(!host.button->isFocusShown());
}

// Two inputs with three endings each. The ending makes no difference to the ring; only the input
// that caused it does.
void tst_VuvButton::focusHandedOnShowsRingOnlyAfterKeys_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("ring");
    for (const char *change : {"busy", "gone", "without action"}) {
        QTest::addRow("click, %s", change) << Input::click << QString::fromLatin1(change) << false;
        QTest::addRow("return, %s", change) << Input::returnKey << QString::fromLatin1(change) << true;
    }
}

// A pressed control that hides or loses its action hands the keyboard focus
// on (Qt moves it with the Tab reason); one that goes busy keeps it until its
// action goes. After a click that is no keyboard focus: the next control shows
// no ring. After a key it does, and a Tab after the click shows it again.
void tst_VuvButton::focusHandedOnShowsRingOnlyAfterKeys()
{
    QFETCH(Input, input);
    QFETCH(QString, change);
    QFETCH(bool, ring);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *first = new VuvButton(QStringLiteral("First"), VuvButtonVariant::secondary, VuvButtonSize::medium);
    auto *save = new VuvButton(QStringLiteral("Save"), VuvButtonVariant::primary, VuvButtonSize::medium);
    auto *next = new VuvButton(QStringLiteral("Next"), VuvButtonVariant::secondary, VuvButtonSize::medium);
    // The first and last buttons need an action, even an empty one, to be stops in the Tab order:
    // First, Save, Next and round again.
    first->setOnPressed([] {});
    next->setOnPressed([] {});
    // The button changes itself inside its own action, so the focus is handed on while the press
    // is still being handled.
    save->setOnPressed([save, change] {
        if (change == u"busy")
            save->setLoading(true);
        else if (change == u"gone")
            save->hide();
        else
            save->setOnPressed({});
    });
    for (VuvButton *b : {first, save, next})
        layout->addWidget(b);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    first->setFocus(Qt::OtherFocusReason);
    // Save is reached by Tab and shows its ring before the press. The missing ring after a click
    // is therefore the work of the click and not of how the focus came here.
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(save->hasFocus());
    QVERIFY(save->isFocusShown());

    if (input == Input::click)
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    else
        QTest::keyClick(save, Qt::Key_Return);
    // While busy the button keeps the focus. Only when loading has ended and the action is taken
    // away does the focus move on, and by then the button must still know whether a click or a key
    // started it.
    if (change == u"busy") {
        QVERIFY(save->hasFocus());
        save->setLoading(false);
        save->setOnPressed({});
    }
    QVERIFY(!save->hasFocus());
    QVERIFY(next->hasFocus());
    // After a click Next has the focus without a ring; after Return it shows one.
    QCOMPARE(next->isFocusShown(), ring);

    // Save is hidden or without an action by now, so Tab wraps from Next to First, and a real Tab
    // brings the ring back in every row.
    QTest::keyClick(next, Qt::Key_Tab);
    QTRY_VERIFY(first->hasFocus());
    QVERIFY(first->isFocusShown());
}

// The button is not shown here, so its animations jump to their ends.
void tst_VuvButton::colours_data()
{
    // Taken from the light theme directly; init() has set the same appearance, so the button
    // should give exactly these colours.
    const ColorRoles c = AppTheme::light().colors;
    QTest::addColumn<VuvButtonVariant>("variant");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("box");
    QTest::addColumn<QColor>("content");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<qreal>("opacity");
    using V = VuvButtonVariant;
    // Transparent black, with all four channels zero.
    const QColor none(Qt::transparent);
    QTest::newRow("primary rest") << V::primary << u"rest"_qs << c.primary << c.onPrimary << 1 << 1.0;
    // Filled variants blend 8 % of their content colour into the box when hovered and 14 % when
    // pressed.
    QTest::newRow("primary hovered") << V::primary << u"hovered"_qs << mix(c.primary, c.onPrimary, 0.08) << c.onPrimary
                                     << 2 << 1.0;
    QTest::newRow("primary pressed+hovered")
        << V::primary << u"pressed"_qs << mix(c.primary, c.onPrimary, 0.14) << c.onPrimary << 0 << 1.0;
    // A disabled button gives up its variant's colours for onSurface: 12 % for the box and 38 %
    // for the label.
    QTest::newRow("primary disabled") << V::primary << u"disabled"_qs << withAlpha(c.onSurface, 0.12)
                                      << withAlpha(c.onSurface, 0.38) << 0 << 1.0;
    // Loading keeps the resting colours but lies flat, with no shadow, and fades as a whole to
    // 0.92.
    QTest::newRow("primary loading") << V::primary << u"loading"_qs << c.primary << c.onPrimary << 0 << 0.92;
    QTest::newRow("destructive hovered") << V::destructive << u"hovered"_qs << mix(c.error, c.onError, 0.08)
                                         << c.onError << 2 << 1.0;
    QTest::newRow("tonal rest") << V::tonal << u"rest"_qs << c.primaryContainer << c.onPrimaryContainer << 0 << 1.0;
    // Tonal takes the same 8 % blend, but unlike primary and destructive it does not rise: its
    // shadow stays 0.
    QTest::newRow("tonal hovered") << V::tonal << u"hovered"_qs << mix(c.primaryContainer, c.onPrimaryContainer, 0.08)
                                   << c.onPrimaryContainer << 0 << 1.0;
    // Secondary has no fill to blend with, so its states are a thin veil of onSurface, 6 % hovered
    // and 12 % pressed.
    QTest::newRow("secondary hovered") << V::secondary << u"hovered"_qs << withAlpha(c.onSurface, 0.06) << c.onSurface
                                       << 0 << 1.0;
    QTest::newRow("secondary pressed") << V::secondary << u"pressed"_qs << withAlpha(c.onSurface, 0.12) << c.onSurface
                                       << 0 << 1.0;
    QTest::newRow("secondary disabled") << V::secondary << u"disabled"_qs << none << withAlpha(c.onSurface, 0.38) << 0
                                        << 1.0;
    // At rest this is the primary colour at alpha 0, while the disabled row expects transparent
    // black. Both are invisible, but the check compares all four channels, so they are not
    // interchangeable.
    QTest::newRow("ghost rest") << V::ghost << u"rest"_qs << withAlpha(c.primary, 0) << c.primary << 0 << 1.0;
    QTest::newRow("ghost pressed") << V::ghost << u"pressed"_qs << withAlpha(c.primary, 0.14) << c.primary << 0 << 1.0;
    QTest::newRow("ghost disabled") << V::ghost << u"disabled"_qs << none << withAlpha(c.onSurface, 0.38) << 0 << 1.0;
}

// Brings a button that was not shown into the row's state and compares every part of its look with
// the row.
void tst_VuvButton::colours()
{
    QFETCH(VuvButtonVariant, variant);
    QFETCH(QString, state);
    QFETCH(QColor, box);
    QFETCH(QColor, content);
    QFETCH(int, shadow);
    QFETCH(qreal, opacity);
    VuvButton b(QStringLiteral("Go"), variant, VuvButtonSize::medium);
    // Leaving the action out is what makes the disabled rows disabled.
    if (state != u"disabled")
        b.setOnPressed([] {});
    if (state == u"loading")
        b.setLoading(true);
    // Pressed implies hovered, as under a real mouse. The pressed rows expect 14 % alone, so the
    // press replaces the hover's 8 % and does not add to it.
    b.showState(state == u"hovered" || state == u"pressed", state == u"pressed", false);
    // Compared as 8-bit rgba, so tiny differences from blending in floating point do not count.
    QCOMPARE(b.boxColor().rgba(), box.rgba());
    QCOMPARE(b.contentColor().rgba(), content.rgba());
    QCOMPARE(b.shadowLevel(), shadow);
    QCOMPARE(b.opacity(), opacity);
    QCOMPARE(b.pressScale(), state == u"pressed" ? 0.97 : 1.0);
    // Only the secondary variant has an outline. It fades to 12 % onSurface when the button is
    // disabled or loading and is the full outline colour otherwise.
    if (variant == VuvButtonVariant::secondary) {
        const ColorRoles &c = theme().colors();
        const bool faint = state == u"disabled" || state == u"loading";
        QCOMPARE(b.outlineColor()->rgba(), (faint ? withAlpha(c.onSurface, 0.12) : c.outline).rgba());
    } else {
        QVERIFY(!b.outlineColor());
    }
}

// Three ways to be disabled in two appearances, six rows. All three have to look the same,
// whichever way the button got there.
void tst_VuvButton::disabledLookInPixels_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<QString>("how");
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        const char *name = a == Appearance::light ? "light" : "dark";
        // "Import 0 rows", "Remind all": the action stays, the owner switches it off.
        QTest::newRow(qPrintable(u"%1 switched off"_qs.arg(name))) << a << u"switched off"_qs;
        QTest::newRow(qPrintable(u"%1 without action"_qs.arg(name))) << a << u"without action"_qs;
        QTest::newRow(qPrintable(u"%1 in a disabled container"_qs.arg(name))) << a << u"container"_qs;
    }
}

// What a person sees: the fill beside the label and the label itself, in a
// grab of a shown disabled primary button next to an enabled one.
void tst_VuvButton::disabledLookInPixels()
{
    QFETCH(Appearance, appearance);
    QFETCH(QString, how);
    // Set before the buttons are made, so they start out in the row's appearance.
    theme().setAppearance(appearance);
    const ColorRoles &c = theme().colors();
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *enabled = new VuvButton(u"Import 3 rows"_qs, VuvButtonVariant::primary, VuvButtonSize::medium);
    enabled->setOnPressed([] {});
    // A parent of its own for the disabled button, so that one row can switch off the container
    // and leave the button's own setting alone. Qt then disables the child with it.
    auto *holder = new QWidget;
    auto *inner = new QHBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *disabled = new VuvButton(u"Import 0 rows"_qs, VuvButtonVariant::primary, VuvButtonSize::medium);
    inner->addWidget(disabled);
    layout->addWidget(enabled);
    layout->addWidget(holder);
    if (how != u"without action")
        disabled->setOnPressed([] {});
    if (how == u"switched off")
        disabled->setEnabled(false);
    if (how == u"container")
        holder->setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // All three ways must end here before the pixels are worth comparing.
    QVERIFY(!disabled->isEnabled());

    // Premultiplied pixels, unpremultiplied for comparing.
    auto near = [](QColor got, QColor want, int tolerance) {
        // Alpha has its own fixed limit of 3 steps whatever the tolerance. A faint pixel therefore
        // does not match an opaque colour even if its red, green and blue agree.
        return qAbs(got.alpha() - want.alpha()) <= 3 && qAbs(got.red() - want.red()) <= tolerance &&
               qAbs(got.green() - want.green()) <= tolerance && qAbs(got.blue() - want.blue()) <= tolerance;
    };
    const QImage on = enabled->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage off = disabled->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // 8 px from the left edge at mid-height: inside the box, but within the 20 px of padding
    // before the label, so no letter can lie here.
    const QPoint fillAt(8, on.height() / 2);
    QVERIFY2(near(on.pixelColor(fillAt), c.primary, 2), qPrintable(on.pixelColor(fillAt).name(QColor::HexArgb)));
    const QColor disabledFill = withAlpha(c.onSurface, 0.12);
    // The tolerance is 12 because the fill is so faint. An alpha of 0.12 is about 31 of 255, so
    // one step in a premultiplied channel becomes about 8 when divided back.
    QVERIFY2(
        near(off.pixelColor(fillAt), disabledFill, 12),
        qPrintable(off.pixelColor(fillAt).name(QColor::HexArgb) + u" want "_qs + disabledFill.name(QColor::HexArgb)));

    // The label: onPrimary on the enabled button; on the disabled one
    // onSurface at 38 % over the 12 % fill, and nothing of onPrimary.
    int onPrimaryPixels = 0;
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x)
            onPrimaryPixels += near(on.pixelColor(x, y), c.onPrimary, 8);
    }
    // Shows that the search finds the label on the enabled button; without this, finding none on
    // the disabled one would prove little.
    QVERIFY(onPrimaryPixels > 20);
    // The pixel with the highest alpha lies inside a letter's stroke, where the label covers the
    // fill completely; the edges are blends and weaker.
    QColor strongest(Qt::transparent);
    for (int y = 0; y < off.height(); ++y) {
        for (int x = 0; x < off.width(); ++x) {
            const QColor px = off.pixelColor(x, y);
            // Where the theme gives both roles the same colour the two cannot be told apart, so
            // the check is waived.
            QVERIFY2(!near(px, c.onPrimary, 8) || c.onPrimary == c.onSurface, qPrintable(px.name(QColor::HexArgb)));
            if (px.alpha() > strongest.alpha())
                strongest = px;
        }
    }
    // Two layers let through 0.88 × 0.62 = 0.5456 of what is behind, so the label's pixels have an
    // alpha of about 0.454.
    const qreal labelAlpha = 1 - (1 - 0.12) * (1 - 0.38);
    QVERIFY2(qAbs(strongest.alphaF() - labelAlpha) < 0.03, qPrintable(strongest.name(QColor::HexArgb)));
    // Both are made opaque first, so that only the hue is compared here; the line above has dealt
    // with the alpha.
    QVERIFY2(near(withAlpha(strongest, 1), withAlpha(c.onSurface, 1), 12), qPrintable(strongest.name(QColor::HexArgb)));
}

// Needs the shown window of a Host, since the animations of a button that is not shown jump to
// their ends.
void tst_VuvButton::pressScaleAnimates()
{
    Host host;
    // Made before the state changes, so the animation that starts below moves only when the test
    // says so.
    test::ManualAnimationDriver driver;
    host.button->showState(false, true, false);
    QCOMPARE(host.button->pressScale(), 1.0);
    driver.advance(0); // picks up the animations just started
    driver.advance(40);
    QVERIFY(qAbs(host.button->pressScale() - 0.985) < 0.004); // linear, half-way
    // Half-way at 40 ms means 80 ms for the whole way. This brings the total to 100, past the end,
    // so the scale must have stopped at exactly 0.97.
    driver.advance(60);
    QCOMPARE(host.button->pressScale(), 0.97);
}

// An icon changes the padding differently by size: small and medium get narrower on its side only,
// 14 to 10 and 20 to 16, while large goes from 20 to 24 on both sides.
void tst_VuvButton::padding_data()
{
    QTest::addColumn<VuvButtonSize>("size");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<int>("height");
    using S = VuvButtonSize;
    QTest::newRow("small bare") << S::small << false << 14.0 << 14.0 << 36;
    QTest::newRow("small icon") << S::small << true << 10.0 << 14.0 << 36;
    QTest::newRow("medium bare") << S::medium << false << 20.0 << 20.0 << 48;
    QTest::newRow("medium icon") << S::medium << true << 16.0 << 20.0 << 48;
    QTest::newRow("dialog icon") << S::dialog << true << 16.0 << 16.0 << 44;
    QTest::newRow("large bare") << S::large << false << 20.0 << 20.0 << 56;
    QTest::newRow("large icon") << S::large << true << 24.0 << 24.0 << 56;
}

void tst_VuvButton::padding()
{
    QFETCH(VuvButtonSize, size);
    QFETCH(bool, icon);
    QFETCH(qreal, left);
    QFETCH(qreal, right);
    QFETCH(int, height);
    VuvButton b(QStringLiteral("Go"), VuvButtonVariant::primary, size);
    b.setOnPressed([] {});
    if (icon)
        b.setIcon(icons::send);
    QCOMPARE(b.padding(), std::make_pair(left, right));
    QCOMPARE(b.sizeHint().height(), height);
    // The spinner takes the icon's padding.
    b.setIcon(std::nullopt);
    // The icon was taken away just before, so the padding on the left can only come from the
    // spinner.
    b.setLoading(true);
    QCOMPARE(b.padding().first, buttonMetrics(size).padLeft);
}

void tst_VuvButton::longLabelIsCut()
{
    Host host;
    host.button->setLabel(QStringLiteral("Download every salary slip of the month as one PDF"));
    host.button->setFixedWidth(160);
    // The new width reaches the button through the layout, which may run later, so it is waited
    // for.
    QTRY_COMPARE(host.button->width(), 160);
    // What is painted is cut, while label() keeps the whole text; the next two checks hold the two
    // against each other.
    const QString shown = host.button->shownLabel();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.size() < host.button->label().size());
    QCOMPARE(host.button->height(), 48); // still one line
}

void tst_VuvButton::longLabelWraps_data()
{
    // A plain number so that 0 can stand for no icon; the test turns it into a char32_t.
    QTest::addColumn<uint>("icon"); // none: 0
    QTest::addColumn<VuvButtonIconSide>("side");
    QTest::newRow("no icon") << 0u << VuvButtonIconSide::leading;
    QTest::newRow("leading icon") << 0xE2C6u << VuvButtonIconSide::leading;
    QTest::newRow("trailing icon") << 0xE5C8u << VuvButtonIconSide::trailing;
}

// A button that wraps grows under a label longer than its column is wide,
// reads whole, and paints every line inside its box; given room again it is
// one line at its size's height. Read from the picture: the rows with the
// label's ink form one run per line.
void tst_VuvButton::longLabelWraps()
{
    QFETCH(uint, icon);
    QFETCH(VuvButtonIconSide, side);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(10, 10, 10, 10);
    auto *b = new VuvButton(u"Choose the backup of the old app"_qs, VuvButtonVariant::primary, VuvButtonSize::small);
    if (icon)
        b->setIcon(char32_t(icon), side);
    b->setOnPressed([] {});
    b->setWraps(true);
    // Aligned left, the button takes the width it wants up to the column's and is not stretched to
    // fill it.
    column->addWidget(b, 0, Qt::AlignLeft);
    // Takes up the spare height, so the button's height is what its wrapped label needs.
    column->addStretch(1);
    const int oneLine = buttonMetrics(VuvButtonSize::small).height;
    // 170 px less the two margins of 10 leaves a column of 150, the limit checked for the button's
    // width below.
    window.resize(170, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(b->height() > oneLine);
    QCOMPARE(b->height(), b->heightForWidth(b->width()));
    // simplified() turns whatever white space stands at the line breaks into single spaces, so the
    // check is that no word or letter is lost.
    QCOMPARE(b->shownLabel().simplified(), b->label());
    QVERIFY(b->width() <= 150);

    const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor ink = theme().colors().onPrimary;
    const QRectF iconBox = b->iconRect();
    QCOMPARE(iconBox.isEmpty(), icon == 0);
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < shot.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < shot.width() && !inked; ++x) {
            // The icon is painted in the same colour as the label. Its box, grown by 1 px for soft
            // edges, is left out so that it cannot join or add rows of ink.
            if (iconBox.adjusted(-1, -1, 1, 1).contains(x, y))
                continue;
            const QColor px = shot.pixelColor(x, y);
            // The three channel differences are added up, out of a possible 765. The limit of 120
            // takes in the lighter edges of the letters but not the fill.
            inked = qAbs(px.red() - ink.red()) + qAbs(px.green() - ink.green()) + qAbs(px.blue() - ink.blue()) < 120;
        }
        // No line touches the box's top or bottom edge.
        if (inked)
            QVERIFY2(y > 2 && y < shot.height() - 3, qPrintable(QString::number(y)));
        // Counts the rows where ink begins after a blank one. Rows reading blank, ink, ink, blank,
        // ink give 2 runs, so two lines of text.
        runs += inked && !inRun;
        inRun = inked;
    }
    QVERIFY2(runs >= 2, qPrintable(QString::number(runs)));
    if (icon) {
        QVERIFY(QRectF(b->rect()).contains(iconBox));
        QVERIFY(!iconBox.intersects(b->labelRect()));
    }

    window.resize(600, 300);
    // With room again the button has to shrink back; a height kept from the wrapped state would
    // fail here.
    QTRY_COMPARE(b->height(), oneLine);
    QCOMPARE(b->shownLabel(), b->label());
}

void tst_VuvButton::narrowLeavesTheIconOut_data()
{
    // The second row works because leaving out the icon frees more than the 10 px that are
    // missing. At 80 px short even that is not enough, so the label is cut as well.
    QTest::addColumn<int>("shortBy"); // px under the width of its icon and whole label
    QTest::addColumn<bool>("iconShown");
    QTest::addColumn<bool>("whole");
    QTest::newRow("room for both") << 0 << true << true;
    QTest::newRow("no room for the icon") << 10 << false << true;
    QTest::newRow("no room for the whole label") << 80 << false << false;
}

// Narrower than its icon and whole label (a phone at a larger text), a
// button leaves its icon out before it cuts its label.
void tst_VuvButton::narrowLeavesTheIconOut()
{
    QFETCH(int, shortBy);
    QFETCH(bool, iconShown);
    QFETCH(bool, whole);
    Host host;
    host.button->setLabel(QStringLiteral("Download skipped rows"));
    host.button->setIcon(icons::send);
    // Measured while the button still has room for everything; the rows count down from this
    // width.
    const int full = host.button->sizeHint().width();
    host.button->setFixedWidth(full - shortBy);
    QTRY_COMPARE(host.button->width(), full - shortBy);
    QCOMPARE(!host.button->iconRect().isEmpty(), iconShown);
    QCOMPARE(host.button->shownLabel() == host.button->label(), whole);
    // The icon takes its narrower padding with it: 16 and 20 with the icon, 20 on both sides
    // without.
    QCOMPARE(host.button->padding(), iconShown ? std::make_pair(16.0, 20.0) : std::make_pair(20.0, 20.0));
    // The width it asks for is still that of its icon and whole label.
    QCOMPARE(host.button->sizeHint().width(), full);
}

// The side is relative to the reading direction: trailing is on the right in a left-to-right
// window and on the left in a right-to-left one.
void tst_VuvButton::trailingIcon_data()
{
    QTest::addColumn<VuvButtonIconSide>("side");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("iconRight");
    QTest::newRow("leading") << VuvButtonIconSide::leading << Qt::LeftToRight << false;
    QTest::newRow("trailing") << VuvButtonIconSide::trailing << Qt::LeftToRight << true;
    QTest::newRow("trailing, right to left") << VuvButtonIconSide::trailing << Qt::RightToLeft << false;
}

// Read from the picture: the columns with ink form runs (letters, the icon);
// the icon is the run at one end, inside iconRect(), apart from the label.
void tst_VuvButton::trailingIcon()
{
    QFETCH(VuvButtonIconSide, side);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, iconRight);
    QWidget window;
    // Set on the window; the button takes the direction over when the layout makes it a child.
    window.setLayoutDirection(direction);
    auto *layout = new QHBoxLayout(&window);
    auto *b = new VuvButton(u"Open daily attendance"_qs, VuvButtonVariant::primary, VuvButtonSize::small);
    b->setIcon(0xE5C8, side, VuvButton::mirrorInRtl);
    b->setOnPressed([] {});
    layout->addWidget(b);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Stays what was set, also right to left: the flip shows in the geometry and not in this
    // value.
    QCOMPARE(b->iconSide(), side);
    // padLeft is the padding on the icon's side and padRight the other one. For small they are 10
    // and 14, so an icon on the right gives the pair 14 and 10.
    const VuvButtonMetrics &m = buttonMetrics(VuvButtonSize::small);
    // The narrower padding sits on the icon's side.
    QCOMPARE(b->padding(), iconRight ? std::pair(m.padRight, m.padLeft) : std::pair(m.padLeft, m.padRight));

    const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor ink = theme().colors().onPrimary;
    // The columns holding at least one pixel of ink, each listed once and from left to right, so
    // first() and last() are the outermost ink.
    QList<int> inked;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            const QColor px = shot.pixelColor(x, y);
            if (qAbs(px.red() - ink.red()) + qAbs(px.green() - ink.green()) + qAbs(px.blue() - ink.blue()) < 120) {
                inked.append(x);
                break;
            }
        }
    }
    // Also keeps first() and last() below from being called on an empty list.
    QVERIFY(inked.size() > 20);
    const QRectF icon = b->iconRect();
    const QRectF label = b->labelRect();
    QCOMPARE(icon.left() > label.left(), iconRight);
    // The outermost ink on the icon's side belongs to the icon, and a blank
    // gap separates it from the label's ink.
    const int end = iconRight ? inked.last() : inked.first();
    QVERIFY2(end >= icon.left() - 1 && end <= icon.right() + 1, qPrintable(QString::number(end)));
    int labelInk = 0, iconInk = 0;
    for (int x : inked) {
        if (x >= icon.left() - 1 && x <= icon.right() + 1)
            ++iconInk;
        else
            ++labelInk;
    }
    // Ink is needed in both parts, or the check of the gap between them could pass with the icon
    // or the label missing.
    QVERIFY(iconInk >= 8);
    QVERIFY(labelInk > 40);
    // Every inked column outside the icon has to keep the size's gap from its box, with 2 px
    // allowed for soft edges.
    for (int x : inked) {
        if (x < icon.left() - 1 || x > icon.right() + 1)
            QVERIFY2(iconRight ? x < icon.left() - m.gap + 2 : x > icon.right() + m.gap - 2,
                     qPrintable(QString::number(x)));
    }
}

void tst_VuvButton::iconButton()
{
    const ColorRoles c = AppTheme::light().colors;
    VuvIconButton standard(icons::refresh, QStringLiteral("Refresh"), VuvIconButtonStyle::standard, 40, 22);
    QCOMPARE(standard.size(), QSize(40, 40));
    QCOMPARE(standard.toolTip(), QStringLiteral("Refresh"));
    QCOMPARE(standard.accessibleName(), QStringLiteral("Refresh"));
    // As with VuvButton, having no action is what disables it; setOnPressed() below brings it to
    // life and changes its colour.
    QVERIFY(!standard.isEnabled());
    QCOMPARE(standard.contentColor().rgba(), withAlpha(c.onSurface, 0.38).rgba());
    standard.setOnPressed([] {});
    QCOMPARE(standard.contentColor().rgba(), c.onSurfaceVariant.rgba());
    // A colour set by the owner replaces the one the standard style would use.
    standard.setColor(c.error);
    QCOMPARE(standard.contentColor().rgba(), c.error.rgba());

    VuvIconButton filled(icons::add, QStringLiteral("Add"), VuvIconButtonStyle::filled, 48, 24);
    filled.setOnPressed([] {});
    filled.setColor(c.error); // ignored by every style but standard
    QCOMPARE(filled.contentColor().rgba(), c.onPrimary.rgba());
    QCOMPARE(filled.fillColor().rgba(), c.primary.rgba());
}

// The optical size follows the icon's size but stays between 20 and 48: 14 is raised to 20, 24 is
// kept and 56 is lowered to 48.
void tst_VuvButton::iconOpticalSize()
{
    QCOMPARE(VuvIcon::opticalSize(14), 20.0);
    QCOMPARE(VuvIcon::opticalSize(24), 24.0);
    QCOMPARE(VuvIcon::opticalSize(56), 48.0);
    // Fill and weight are chosen by font family, each combination under a name of its own, so a
    // wrong name would bring up another face.
    QCOMPARE(VuvIcon::font(20, true, 400).family(), QString(kIconFamilyFill1W400));
    QCOMPARE(VuvIcon::font(20, false, 700).family(), QString(kIconFamilyFill0W700));
}

// Widgets need a QApplication, which this main function creates. The slot defined below it is run
// as well, since it is declared in the class.
QTEST_MAIN(tst_VuvButton)
// A card is a button to a screen reader only while it has something to do;
// without, it is a group that says what it shows.
void tst_VuvButton::cardReadAsWhatItDoes()
{
    QWidget window;
    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->addWidget(new VuvLabel(QStringLiteral("8h 12m")));
    lines->addWidget(new VuvLabel(QStringLiteral("In at 09:30")));
    auto *hidden = new VuvLabel(QStringLiteral("Not marked"));
    lines->addWidget(hidden);
    // Hidden explicitly, so it stays hidden when the window is shown; its text must then be
    // missing from the name read out for the card.
    hidden->hide();
    auto *card = new VuvCard(content, {12, 12, 12, 12}, 18, 0, false, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Fetched once and used to the end: the same interface has to change its role when the card
    // gets an action.
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(card);
    QCOMPARE(said->role(), QAccessible::Grouping);
    // With no name set, the card is read as the texts of its visible labels, in order and joined
    // by a comma.
    QCOMPARE(said->text(QAccessible::Name), QStringLiteral("8h 12m, In at 09:30"));
    QVERIFY(said->actionInterface()->actionNames().isEmpty());
    // Unlike a button, a card without an action is not disabled: it is there to be read.
    QVERIFY(!said->state().disabled);
    card->setAccessibleName(QStringLiteral("Attendance today: 8h 12m, In at 09:30"));
    // A name set by the owner takes the place of the one put together from the labels.
    QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Attendance today: 8h 12m, In at 09:30"));

    int taps = 0;
    card->setOnPressed([&taps] { ++taps; });
    QCOMPARE(said->role(), QAccessible::Button);
    // Pressing through the accessible interface runs the card's action just as it does for a
    // button.
    said->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(taps, 1);
}

#include "tst_vuv_button.moc"
