/*
 * Drives the sign-in screen as a user would and checks what it shows, sends and locks for each
 * server answer. A test usually starts a harness, registers the reply for a login path, builds the
 * screen from the harness's container, shows it at a chosen width and then types credentials and
 * presses Enter. Replies arrive through the event loop, so the tests wait with QTRY macros until
 * the screen is no longer busy before they compare. Lockout time moves on the harness clock and
 * animation time on a manual driver, which lets a test reach an exact second or frame without
 * sleeping. The last tests check layout, rendered facts and a reference picture.
 */
#include "AuthFixture.h"
#include "ManualAnimationDriver.h"
#include "Picture.h"

#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/LockoutCard.h"
#include "features/auth/SignInScreen.h"
#include "theme/Fonts.h"
#include "ui/FocusRing.h"
#include "ui/PasswordField.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <limits>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The two kinds of sign-in differ in path and in request body: the employee path receives the
// identifier as "code", the staff path as "username".
const QByteArray kEmployeeLogin = "/api/auth/employee/login";
const QByteArray kStaffLogin = "/api/auth/staff/login";

// Builds the raw bytes of a reply body, so that a row of refusals_data can hold either valid JSON
// or, as in the "500 not JSON" row, something else in the same column.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Types into the inner line edit, the widget that takes the keys, rather than setting the text on
// the field.
void type(VuvField *field, const QString &text)
{
    typeText(field->lineEdit(), text);
}

// Types an employee's credentials and presses Enter in the password field.
void submit(SignInScreen &screen, const QString &id = QStringLiteral("VUV-0142"),
            const QString &password = QStringLiteral("secret-1"))
{
    // The identifier comes first so that the Enter below finds both fields filled. The call
    // returns while the request is still running, so callers wait for the outcome themselves. A
    // staff test must call setStaff before this, since the kind decides the path.
    type(screen.identifierField(), id);
    type(screen.passwordField(), password);
    QTest::keyClick(screen.passwordField()->lineEdit(), Qt::Key_Return);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// isn't a test: it fills the table for the slot of the same name, which then runs once per row.
// QFETCH finds a column by its name and needs the exact type given to addColumn, so the two slots
// must change together.
class tst_AuthSignIn : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so that every text measured or drawn later uses the
    // registered fonts.
    void initTestCase() { registerFonts(); }

    void refusals_data();
    void refusals();
    void lockoutCountsDown_data();
    void lockoutCountsDown();
    void lockedFormTakesNoSignIn();
    void focusComesBackAfterLock_data();
    void focusComesBackAfterLock();
    void tabStopsShowFocus();
    void focusRingsShowWhole_data();
    void focusRingsShowWhole();
    void oneRequestWhileBusy();
    void successSignsIn();
    void switchingKindKeepsTexts();
    void layoutFollowsWidth_data();
    void layoutFollowsWidth();
    void shakeSwingsAndSettles();
    void render_data();
    void render();
    void pageLooksAsBefore_data();
    void pageLooksAsBefore();
};

// Each row gives a server answer and what the screen must make of it. A refusal shows an error and
// shakes, a 429 locks the form without an error text, and a network failure shows an error without
// a shake.
void tst_AuthSignIn::refusals_data()
{
    // The values streamed into each row must follow this column order and these types.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("lockedFor");
    QTest::addColumn<bool>("shakes");

    const QString wrong = QStringLiteral("Wrong ID or password.");
    QTest::newRow("401 without count") << 401 << json({{"error", wrong}}) << false << wrong << 0 << true;
    // A count of 0 is still a count and is written out, unlike the row above where the key is
    // absent. Only 1 takes the singular "attempt".
    QTest::newRow("401, 0 left") << 401 << json({{"error", wrong}, {"attemptsLeft", 0}}) << false
                                 << QStringLiteral("Wrong ID or password. 0 attempts left.") << 0 << true;
    QTest::newRow("401, 1 left") << 401 << json({{"error", wrong}, {"attemptsLeft", 1}}) << false
                                 << QStringLiteral("Wrong ID or password. 1 attempt left.") << 0 << true;
    QTest::newRow("401, 2 left") << 401 << json({{"error", wrong}, {"attemptsLeft", 2}}) << false
                                 << QStringLiteral("Wrong ID or password. 2 attempts left.") << 0 << true;
    // The count is appended for a 401 only: here the body has attemptsLeft 2, yet the message
    // stays as the server sent it.
    QTest::newRow("403 with a count shows the message")
        << 403 << json({{"error", "Your account is disabled."}, {"attemptsLeft", 2}}) << false
        << QStringLiteral("Your account is disabled.") << 0 << true;
    // The seconds left read one less than the wait as soon as the lock begins: 120 gives 119.
    QTest::newRow("429 retry 120") << 429 << json({{"error", "Slow down"}, {"retryAfterSeconds", 120}}) << false
                                   << QString() << 119 << false;
    // With no retryAfterSeconds the lock falls back to 300 seconds, which reads as 299 at the
    // start.
    QTest::newRow("429 without retry") << 429 << json({{"error", "Slow down"}}) << false << QString() << 299 << false;
    // A wait of 0, like the negative one below, leaves the form unlocked, with the sign-in button
    // in place and no error text.
    QTest::newRow("429 retry 0") << 429 << json({{"error", "Slow down"}, {"retryAfterSeconds", 0}}) << false
                                 << QString() << 0 << false;
    QTest::newRow("429 retry negative") << 429 << json({{"error", "Slow down"}, {"retryAfterSeconds", -5}}) << false
                                        << QString() << 0 << false;
    // The wait is capped so that its milliseconds fit in an int: 2147483647 / 1000 gives 2147483
    // seconds, and the first reading is one less, 2147482. The body holds 1e13 because that is far
    // past the cap.
    QTest::newRow("429 retry beyond any clock")
        << 429 << json({{"error", "Slow down"}, {"retryAfterSeconds", 1e13}}) << false << QString()
        << std::numeric_limits<int>::max() / 1000 - 1 << false;
    QTest::newRow("500") << 500 << json({{"error", "Database is down"}}) << false << QStringLiteral("Database is down")
                         << 0 << true;
    // A body that can't be parsed has no "error" to show, so a fixed sentence takes its place.
    QTest::newRow("500 not JSON") << 500 << QByteArray("<html>oops</html>") << false
                                  << QStringLiteral("The server sent an unexpected response.") << 0 << true;
    // The status and body are fillers here, because the offline branch of the test registers no
    // reply.
    QTest::newRow("network failure") << 0 << QByteArray() << true
                                     << QStringLiteral("Can't reach the server. Check your connection.") << 0 << false;
}

void tst_AuthSignIn::refusals()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, offline);
    QFETCH(QString, error);
    QFETCH(int, lockedFor);
    QFETCH(bool, shakes);

    AuthHarness h;
    if (offline) {
        // Points the session at a local port where nothing listens, so the connection itself fails
        // and no HTTP status comes back.
        h.startWith(SessionState{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort())),
                                 std::nullopt, std::nullopt, false});
    } else {
        h.start();
        h.server.on("POST", kEmployeeLogin, Reply::raw(status, "application/json", body));
    }
    SignInScreen screen(h.container.get());
    showAt(screen, 600);

    submit(screen);
    // The screen turns busy within the key press itself, before the event loop runs. That makes
    // the wait below meaningful: it can't pass merely because the request hasn't begun.
    QVERIFY(screen.isBusy());
    QTRY_VERIFY(!screen.isBusy());

    QCOMPARE(screen.errorText(), error);
    // The field's error is optional. value_or makes "no error" equal to the empty text that the
    // 429 rows expect.
    QCOMPARE(screen.passwordField()->error().value_or(QString()), error);
    QCOMPARE(screen.remainingSeconds(), lockedFor);
    QCOMPARE(screen.isLocked(), lockedFor > 0);
    // The lockout card and the sign-in button exclude each other. isVisibleTo asks about
    // visibility relative to the screen, so it doesn't depend on the window being exposed.
    QCOMPARE(screen.lockoutCard()->isVisibleTo(&screen), lockedFor > 0);
    QCOMPARE(screen.signInButton()->isVisibleTo(&screen), lockedFor == 0);
    // One heavy haptic goes with each shake. The total on the next line rules out a haptic of
    // another kind beside it.
    QCOMPARE(h.haptics.count(HapticKind::Heavy), shakes ? 1 : 0);
    QCOMPARE(h.haptics.total(), shakes ? 1 : 0);
    QCOMPARE(screen.shakeCount(), shakes ? 1 : 0);
    // The typed texts stay for another try; nothing was signed in.
    QCOMPARE(screen.passwordField()->text(), QStringLiteral("secret-1"));
    QVERIFY(!h.session().signedIn());
    // Offline there is no request to look at, so only the other rows check that the identifier
    // went out as "code".
    if (!offline)
        QCOMPARE(h.server.last().json().toObject().value("code").toString(), QStringLiteral("VUV-0142"));
}

// The clock text is minutes and two-digit seconds with no hours part, so 7200 seconds start at
// 119:59. The last column is whom the card names: HR for an employee, an Admin for staff.
void tst_AuthSignIn::lockoutCountsDown_data()
{
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<QStringList>("shown"); // at 0 s, 1 s, 59 s
    QTest::addColumn<QString>("ask");

    QTest::newRow("five minutes, employee")
        << 300 << false << QStringList{"4:59", "4:58", "4:00"} << QStringLiteral("HR");
    QTest::newRow("an hour, staff") << 3600 << true << QStringList{"59:59", "59:58", "59:00"}
                                    << QStringLiteral("an Admin");
    QTest::newRow("two hours stay minutes")
        << 7200 << false << QStringList{"119:59", "119:58", "119:00"} << QStringLiteral("HR");
}

void tst_AuthSignIn::lockoutCountsDown()
{
    QFETCH(int, retryAfter);
    QFETCH(bool, staff);
    QFETCH(QStringList, shown);
    QFETCH(QString, ask);

    AuthHarness h;
    h.start();
    // The reply is registered only on the path of the chosen kind, so the lock also depends on the
    // screen having posted to the right one.
    h.server.on("POST", staff ? kStaffLogin : kEmployeeLogin,
                Reply::json(429, QJsonObject{{"error", "Too many"}, {"retryAfterSeconds", retryAfter}}));
    SignInScreen screen(h.container.get());
    showAt(screen, 600);
    // Must come before submit, which would otherwise post to the employee path.
    screen.setStaff(staff);
    submit(screen);
    QTRY_VERIFY(screen.isLocked());
    // Being locked and being idle are separate states, so both are awaited before the texts are
    // compared.
    QTRY_VERIFY(!screen.isBusy());

    // The button and the card must show the same clock text at each moment. A failed QCOMPARE
    // returns from this lambda, not from the test function, so the checks after the call still
    // run.
    const auto expectShown = [&](const QString &clock) {
        QCOMPARE(screen.lockedButton()->label(), QStringLiteral("Locked · ") + clock);
        QCOMPARE(screen.lockoutCard()->message(),
                 QStringLiteral("Try again in %1, or ask %2 to reset your password.").arg(clock, ask));
    };
    expectShown(shown[0]);
    // While locked, everything that could start or alter a sign-in is off: the button, the kind
    // switch and both fields.
    QVERIFY(!screen.lockedButton()->isEnabled());
    QVERIFY(!screen.kindSwitch()->isInteractive());
    QVERIFY(!screen.passwordField()->isEnabled());
    QVERIFY(!screen.identifierField()->isEnabled());

    h.clock.advance(1000);
    expectShown(shown[1]);
    // Together with the second above this makes 59 s, so the five-minute row has 300 - 1 - 59 =
    // 240 s left and shows 4:00.
    h.clock.advance(58000);
    expectShown(shown[2]);

    // The ring empties with the time left.
    QVERIFY(screen.lockoutCard()->progress() < 1.0);
    // Both bounds are strict: after 59 s even the shortest row, 300 s, is neither full nor empty.
    QVERIFY(screen.lockoutCard()->progress() > 0.0);

    // Advances by what is left of the wait, so the three steps add up to retryAfter exactly: for
    // 300 that is 1000 + 58000 + 241000 = 300000 ms.
    h.clock.advance(qint64(retryAfter) * 1000 - 59000);
    QVERIFY(!screen.isLocked());
    QVERIFY(screen.signInButton()->isVisibleTo(&screen));
    QVERIFY(!screen.lockoutCard()->isVisibleTo(&screen));
    QVERIFY(screen.passwordField()->isEnabled());
    QVERIFY(screen.kindSwitch()->isInteractive());
    // The countdown must stop its timer when the lock ends; a timer left running on the harness
    // clock would be counted here.
    QCOMPARE(h.clock.activeTimerCount(), 0);
}

void tst_AuthSignIn::lockedFormTakesNoSignIn()
{
    AuthHarness h;
    h.start();
    h.server.on("POST", kEmployeeLogin,
                Reply::json(429, QJsonObject{{"error", "Too many"}, {"retryAfterSeconds", 30}}));
    SignInScreen screen(h.container.get());
    showAt(screen, 600);
    submit(screen);
    QTRY_VERIFY(screen.isLocked());
    QTRY_VERIFY(!screen.isBusy());

    // Neither the (disabled) field's Enter nor the locked button sends anything.
    QTest::keyClick(screen.passwordField()->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(screen.lockedButton(), Qt::LeftButton);
    // Lets events queued by the key press and the click take effect first, so that the checks
    // below can't pass just because they ran too early.
    deliverQueued();
    // A request would have made the screen busy before it left.
    QVERIFY(!screen.isBusy());
    // The one request is the sign-in that caused the lock.
    QCOMPARE(h.server.count(), 1);
}

void tst_AuthSignIn::focusComesBackAfterLock_data()
{
    QTest::addColumn<bool>("inIdentifier"); // else in the password field
    QTest::newRow("password field") << false;
    QTest::newRow("identifier field") << true;
}

// The lock disables the fields, which takes the keyboard from them; when it
// ends the field that had it gets it back and what is typed lands there.
void tst_AuthSignIn::focusComesBackAfterLock()
{
    QFETCH(bool, inIdentifier);
    AuthHarness h;
    h.start();
    Reply locked = Reply::json(429, QJsonObject{{"error", "Too many"}, {"retryAfterSeconds", 30}});
    // The delay leaves time to move the focus after the request has gone out but before the lock
    // arrives.
    locked.delayMs = 100;
    h.server.on("POST", kEmployeeLogin, locked);
    ManualAnimationDriver driver;
    SignInScreen screen(h.container.get());
    showAt(screen, 1280, 820);
    // Qt gives a widget the keyboard focus only in an active window, so the hasFocus checks below
    // need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    submit(screen);
    VuvField *had = inIdentifier ? screen.identifierField() : screen.passwordField();
    // The focus is set after submit because submit works in both fields; this fixes which one
    // holds it when the lock disables them.
    had->lineEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(screen.isLocked());
    QTRY_VERIFY(!screen.isBusy());
    QVERIFY(!had->lineEdit()->hasFocus());

    // One step covers the whole 30 s wait from the reply, so the lock ends without real waiting.
    h.clock.advance(30000);
    QVERIFY(!screen.isLocked());
    QTRY_VERIFY(had->lineEdit()->hasFocus());
    const QString before = had->text();
    // The keys go to whichever widget holds the focus, not to the expected field directly. The
    // text below therefore grows by "x7" at its end only if the focus and the cursor position both
    // came back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x7"));
    QCOMPARE(had->text(), before + QStringLiteral("x7"));
}

// Every stop of the Tab cycle is a control that shows it has the keyboard:
// nothing takes a turn without a visible focus.
void tst_AuthSignIn::tabStopsShowFocus()
{
    AuthHarness h;
    h.start();
    SignInScreen screen(h.container.get());
    showAt(screen, 1280, 820);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // Gives the cycle a known starting point; the first Tab then moves on from the sign-in button.
    screen.signInButton()->setFocus(Qt::TabFocusReason);
    QStringList stops;
    for (int i = 0; i < 12; ++i) {
        // Each Tab goes to the widget that the previous one reached. The null check below keeps
        // the next round from sending a key to no widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        // Class and object name are kept together so that a failure can print the whole path of
        // the focus, not just the stop that broke the rule.
        stops << QString::fromLatin1(now->metaObject()->className()) + u':' + now->objectName();
    }
    for (const QString &stop : stops)
        QVERIFY2(!stop.startsWith(u"QScrollArea") && !stop.startsWith(u"QWidget") &&
                     !stop.startsWith(u"QAbstractScrollArea"),
                 qPrintable(stops.join(u" > ")));
}

// The rows cover a control in the form and one that sits inside a field, where the container
// leaves little room for a ring.
void tst_AuthSignIn::focusRingsShowWhole_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("primary button") << QStringLiteral("sign-in");
    QTest::newRow("eye button") << QStringLiteral("eye");
}

// A control's ring lies 2 px outside it, also where its container is as
// tight as the control: the ring shows above, below and beside it.
void tst_AuthSignIn::focusRingsShowWhole()
{
    QFETCH(QString, control);
    AuthHarness h;
    h.start();
    SignInScreen screen(h.container.get());
    showAt(screen, 1280, 820);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // The casts bring both branches to QWidget *, as the conditional operator needs a common type
    // for the two button classes.
    QWidget *target = control == u"eye" ? static_cast<QWidget *>(screen.passwordField()->toggleButton())
                                        : static_cast<QWidget *>(screen.signInButton());
    // The focus is given with the Tab reason, as when the user arrives by keyboard, since this
    // test is about the ring a keyboard user sees.
    target->setFocus(Qt::TabFocusReason);
    // The box is in the screen's coordinates because the pixels are read from a picture of the
    // whole screen. A ring clipped by any container in between is therefore missing from that
    // picture.
    const QRect box(target->mapTo(&screen, QPoint(0, 0)), target->size());
    const QColor ring = FocusRing{}.effectiveColor();
    const QPoint c = box.center();
    // The ring fades in: wait until every side shows it, then say which does not.
    const QList<std::pair<const char *, QPoint>> sides{{"above", QPoint(c.x(), box.top() - 3)},
                                                       {"below", QPoint(c.x(), box.bottom() + 4)},
                                                       {"left", QPoint(box.left() - 3, c.y())},
                                                       {"right", QPoint(box.right() + 4, c.y())}};
    // Returns the sides where the ring's colour isn't found. QTRY_COMPARE calls it again on each
    // try, so each try grabs a fresh picture, and a timeout prints the names of the sides still
    // missing.
    const auto missing = [&] {
        const QImage shot = screen.grab().toImage();
        QStringList out;
        for (const auto &[name, at] : sides) {
            // The grabbed image is in device pixels while the points are in logical ones: at a
            // ratio of 2, the point (100, 50) is read at (200, 100).
            const QColor px = shot.pixelColor(at * shot.devicePixelRatio());
            // The differences of the three channels are summed, and less than 60 counts as the
            // ring. Channels off by 10, 20 and 20 give 50 and match, which leaves room for
            // blending at the edges.
            if (qAbs(px.red() - ring.red()) + qAbs(px.green() - ring.green()) + qAbs(px.blue() - ring.blue()) >= 60)
                out << QString::fromLatin1(name);
        }
        return out;
    };
    QTRY_COMPARE(missing(), QStringList());
}

void tst_AuthSignIn::oneRequestWhileBusy()
{
    AuthHarness h;
    h.start();
    Reply slow = Reply::json(401, QJsonObject{{"error", "Wrong ID or password."}});
    // Keeps the first request open long enough for the second Enter and the click to happen while
    // the screen is busy.
    slow.delayMs = 300;
    h.server.on("POST", kEmployeeLogin, slow);
    SignInScreen screen(h.container.get());
    showAt(screen, 600);
    submit(screen);
    // Waits until the request has reached the server, so that the final count of 1 is measured
    // against a request known to have arrived.
    QTRY_VERIFY(h.server.count() == 1);
    QVERIFY(screen.isBusy());
    QVERIFY(screen.signInButton()->isLoading());
    QTest::keyClick(screen.passwordField()->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen.isBusy());
    QCOMPARE(h.server.count(), 1);
}

void tst_AuthSignIn::successSignsIn()
{
    AuthHarness h;
    h.start();
    h.server.on("POST", kStaffLogin, Reply::raw(200, "application/json", sessionBody(admin())));
    SignInScreen screen(h.container.get());
    h.record(screen);
    showAt(screen, 600);
    screen.setStaff(true);
    // The blanks are there on purpose: those around the username are trimmed before sending, while
    // those in and around the password are part of it and must arrive unchanged.
    submit(screen, QStringLiteral("  dorin.vask "), QStringLiteral(" pass word "));
    QTRY_VERIFY(h.session().signedIn());
    QTRY_VERIFY(!screen.isBusy());
    const QJsonObject sent = h.server.last().json().toObject();
    QCOMPARE(sent.value("username").toString(), QStringLiteral("dorin.vask"));
    QCOMPARE(sent.value("password").toString(), QStringLiteral(" pass word "));
    QCOMPARE(screen.errorText(), QString());
    // The router, not the screen, leads on.
    QVERIFY(h.visited.isEmpty());
    QCOMPARE(h.haptics.total(), 0);
}

void tst_AuthSignIn::switchingKindKeepsTexts()
{
    AuthHarness h;
    h.start();
    h.server.on("POST", kEmployeeLogin, Reply::json(401, QJsonObject{{"error", "Wrong ID or password."}}));
    SignInScreen screen(h.container.get());
    showAt(screen, 600);
    submit(screen, QStringLiteral("VUV-7"), QStringLiteral("pw"));
    QTRY_VERIFY(!screen.errorText().isEmpty());
    QCOMPARE(screen.footerText(), QStringLiteral("Forgot password? Ask HR to reset it."));
    QCOMPARE(screen.identifierField()->label(), QStringLiteral("Employee ID"));
    // The bold name sits one even blank from the words on either side.
    {
        // Finds the footer's labels by their text and puts their rectangles in screen coordinates,
        // so that labels with different parents can be compared. A text that isn't found yields an
        // invalid rectangle, which the check below catches before the gaps are worked out.
        QHash<QString, QRect> at;
        for (VuvLabel *label : screen.findChildren<VuvLabel *>())
            at.insert(label->text(), QRect(label->mapTo(&screen, QPoint(0, 0)), label->size()));
        const QRect before = at.value(QStringLiteral("Forgot password?"));
        const QRect name = at.value(QStringLiteral("Ask HR"));
        const QRect after = at.value(QStringLiteral("to reset it."));
        QVERIFY(before.isValid() && name.isValid() && after.isValid());
        // QRect::right() is the last column inside the rectangle, hence the - 1: a label ending at
        // column 99 and the next starting at 104 have the columns 100 to 103 between them, a gap
        // of 4.
        const int gapBefore = name.left() - before.right() - 1;
        const int gapAfter = after.left() - name.right() - 1;
        QVERIFY2(gapBefore > 0 && gapBefore == gapAfter,
                 qPrintable(QStringLiteral("%1 / %2").arg(gapBefore).arg(gapAfter)));
    }

    // A tap on the "HR / Admin" segment.
    QTest::mouseClick(screen.kindSwitch(), Qt::LeftButton, {}, screen.kindSwitch()->segmentRect(1).center().toPoint());
    // Switching the kind clears the error of the previous attempt and changes the labels and
    // footer, but leaves the typed texts alone.
    QVERIFY(screen.isStaff());
    QCOMPARE(screen.errorText(), QString());
    QCOMPARE(screen.passwordField()->error(), std::nullopt);
    QCOMPARE(screen.identifierField()->label(), QStringLiteral("Username"));
    QCOMPARE(screen.identifierField()->text(), QStringLiteral("VUV-7"));
    QCOMPARE(screen.passwordField()->text(), QStringLiteral("pw"));
    QCOMPARE(screen.footerText(), QStringLiteral("Forgot password? Ask an Admin to reset it."));

    // The text is changed while staff is chosen, to show that both kinds share one text: going
    // back to employee keeps "meera" and doesn't bring "VUV-7" back.
    screen.identifierField()->setText(QStringLiteral("meera"));
    QTest::mouseClick(screen.kindSwitch(), Qt::LeftButton, {}, screen.kindSwitch()->segmentRect(0).center().toPoint());
    QVERIFY(!screen.isStaff());
    QCOMPARE(screen.identifierField()->text(), QStringLiteral("meera"));
}

// The two rows sit on either side of the switch to the wide layout, which begins at 840 itself.
void tst_AuthSignIn::layoutFollowsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("icons");

    QTest::newRow("839") << 839 << QStringLiteral("Welcome back") << false << true;
    QTest::newRow("840") << 840 << QStringLiteral("Sign in") << true << false;
}

void tst_AuthSignIn::layoutFollowsWidth()
{
    QFETCH(int, width);
    QFETCH(QString, title);
    QFETCH(bool, hint);
    QFETCH(bool, icons);

    AuthHarness h;
    h.start();
    SignInScreen screen(h.container.get());
    showAt(screen, width);
    QCOMPARE(screen.scaffold()->isWide(), width >= 840);
    QCOMPARE(screen.title()->title(), title);
    QCOMPARE(screen.showsKeyboardHint(), hint);
    // The kind switch has icons in the narrow layout only, and both of its segments follow the
    // same rule.
    QCOMPARE(screen.kindSwitch()->options()[0].icon.has_value(), icons);
    QCOMPARE(screen.kindSwitch()->options()[1].icon.has_value(), icons);
}

void tst_AuthSignIn::shakeSwingsAndSettles()
{
    AuthHarness h;
    h.start();
    h.server.on("POST", kEmployeeLogin, Reply::json(401, QJsonObject{{"error", "No"}}));
    SignInScreen screen(h.container.get());
    showAt(screen, 600);
    // Must exist before submit so that the shake runs on the driver's time. The offset is then
    // still 0 when the wait below ends, and it moves only with advance.
    ManualAnimationDriver driver;
    submit(screen);
    QTRY_VERIFY(screen.shakeCount() == 1);

    QCOMPARE(screen.shakeOffset(), 0.0);
    // A quarter of the first swing (v = 1/16): sin(π/2) × 8 × 15/16.
    driver.advance(SignInScreen::shakeMs / 16, 1);
    QVERIFY2(qAbs(screen.shakeOffset() - 7.5) < 0.2, qPrintable(QString::number(screen.shakeOffset())));
    // Together with the first step this goes past the end of the shake, where the offset must be
    // exactly 0 so that the form isn't left out of place.
    driver.advance(SignInScreen::shakeMs);
    QCOMPARE(screen.shakeOffset(), 0.0);

    // Samples the curve at 101 points, both ends included, to hold it within 8 to either side.
    for (int i = 0; i <= 100; ++i)
        QVERIFY(qAbs(SignInScreen::shakeAt(i / 100.0)) <= 8.0);
}

void tst_AuthSignIn::render_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("status"); // the server's answer to the sign-in
    QTest::newRow("locked wide") << 1100 << 429;
    QTest::newRow("locked narrow") << 420 << 429;
    QTest::newRow("refused wide") << 1100 << 401;
    QTest::newRow("refused narrow") << 420 << 401;
}

void tst_AuthSignIn::render()
{
    QFETCH(int, width);
    QFETCH(int, status);
    AuthHarness h;
    h.start();
    // One body serves both answers: a 401 shows the error with its count of 2, and a 429, having
    // no retryAfterSeconds, locks for the default time.
    h.server.on("POST", kEmployeeLogin, Reply::json(status, QJsonObject{{"error", "Too many"}, {"attemptsLeft", 2}}));
    SignInScreen screen(h.container.get());
    showAt(screen, width, 720);
    ManualAnimationDriver driver;
    submit(screen);
    // For a 401 this condition is already true before the reply arrives, so it is the wait for
    // idle below that makes sure the answer has been handled.
    QTRY_VERIFY(screen.isLocked() == (status == 429));
    QTRY_VERIFY(!screen.isBusy());
    driver.advance(SignInScreen::shakeMs + 100); // the shake and the dimming settle
    VUV_EXPECT_AUTH_FACTS(screen);
    // The brand pane's server line is checked in the wide layout only. The port is read from the
    // running server because it can differ between runs.
    if (width >= AuthScaffold::wideFrom)
        QCOMPARE(screen.scaffold()->brandPane()->serverLine(),
                 QStringLiteral("127.0.0.1:%1 · connected").arg(h.server.url().port()));
}

void tst_AuthSignIn::pageLooksAsBefore_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // The row's tag becomes part of the picture's name, for example "signin-1280-light", so
    // renaming a row also changes which reference picture it is compared with.
    QTest::newRow("1280-light") << 1280 << false;
    QTest::newRow("1280-dark") << 1280 << true;
    QTest::newRow("400-light") << 400 << false;
}

// The sign-in page as an employee first sees it, kept as a reference; its
// refused and locked states are checked as facts above.
void tst_AuthSignIn::pageLooksAsBefore()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    // The appearance belongs to the shared theme, not to the screen. It is set before the screen
    // is built, and the last line of the test puts light back for whatever runs next.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AuthHarness h;
    // A fixed address: the brand pane names it with its port.
    h.startWith(SessionState{QUrl(QStringLiteral("http://127.0.0.1:8080")), std::nullopt, std::nullopt, false});
    ManualAnimationDriver driver;
    SignInScreen screen(h.container.get());
    showAt(screen, width, 820);
    // Out of every field: no caret in the picture.
    screen.setFocus();
    // Runs the animations well ahead, so that the picture shows the page at rest and not a frame
    // on the way there.
    driver.advance(3000);
    VUV_EXPECT_AUTH_FACTS(screen);
    VUV_EXPECT_PICTURE(u"signin-"_s + QString::fromLatin1(QTest::currentDataTag()), screen);
    theme().setAppearance(Appearance::light);
}

// Provides the main function that creates the application and runs the class. The .moc include
// after it is needed because a class with Q_OBJECT is declared in a .cpp file, so its generated
// code has to be compiled here.
QTEST_MAIN(tst_AuthSignIn)
#include "tst_auth_signin.moc"
