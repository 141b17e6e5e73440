/*
 * Drives the connect screen as a user would, against a local test server: text goes into the
 * address field, a health probe follows, and the resulting state, card, error, button and
 * navigation are checked. A probe starts either when the 600 ms debounce runs out on the fake
 * clock or at once on Enter. Two kinds of time are therefore in play: the debounce moves only when
 * a test advances the clock, while answers arrive in real time and are awaited with the QTRY
 * macros. Each test builds its harness and starts the container before it creates the screen,
 * because the screen is given the container's pointer.
 */
#include "AuthFixture.h"

#include "ManualAnimationDriver.h"
#include "Picture.h"

#include "features/auth/AuthScaffold.h"
#include "features/auth/ConnectScreen.h"
#include "features/auth/ConnectedCard.h"
#include "theme/Fonts.h"
#include "ui/InlineError.h"
#include "ui/Pressable.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// QTest keeps data columns as QVariant, so Reply has to be a known metatype before it can be one.
// The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(vuv::test::Reply)

namespace {

const QByteArray kHealth = "/api/health";

// The delay passes in real time: tests that use it wait for the answer without advancing the fake
// clock.
Reply health(const QJsonObject &body, int delayMs = 0)
{
    Reply r = Reply::json(200, body);
    r.delayMs = delayMs;
    return r;
}

// A complete answer: name and city make the card's first line, the version opens the second.
const QJsonObject kAcme{
    {"setupRequired", false}, {"companyName", "Brellcourt Works"}, {"city", "Pune"}, {"version", "2.4.1"}};

// Appends to what the field already holds, so an address can be typed in pieces; a test that wants
// a different address has to clear the field first.
void type(ConnectScreen &screen, const QString &text)
{
    typeText(screen.addressField()->lineEdit(), text, Typing::append);
}

// Starts the check at once, so a test that uses it need not advance the clock past the debounce.
void enter(ConnectScreen &screen)
{
    QTest::keyClick(screen.addressField()->lineEdit(), Qt::Key_Return);
}

// A device that knows no server yet.
ProviderContainer &startBlank(AuthHarness &h)
{
    // An empty session holds no server, unlike AuthHarness::start, which fills in the test
    // server's address.
    return h.startWith(SessionState{});
}

} // namespace

// A slot ending in _data fills the table for the slot it is named after, which then runs once per
// row. Harness and screen are local to each run, so request counts, haptics and pending timers
// start from nothing; only the theme is global, and tests that change it set it back at their end.
class tst_AuthConnect : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so that text is measured and drawn with the registered fonts in
    // the geometry and picture checks.
    void initTestCase() { registerFonts(); }

    void quickEditsProbeOnce();
    void spacesStayIdle();
    void enterAfterAProbeKeepsOneCard();
    void staleAnswerIsDropped();
    void answerBeforeTheNextCheckStillCounts();
    void failures_data();
    void failures();
    void cardLines_data();
    void cardLines();
    void continueLeadsOn_data();
    void continueLeadsOn();
    void failedStoreEndsBusy_data();
    void failedStoreEndsBusy();
    void renderWidths_data();
    void renderWidths();
    void pageLooksAsBefore_data();
    void pageLooksAsBefore();
    void refusedKeyringIsSaid_data();
    void refusedKeyringIsSaid();
};

// Every edit restarts the debounce, so three bursts of typing lead to a single request, sent 600
// ms after the last one.
void tst_AuthConnect::quickEditsProbeOnce()
{
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme));
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);

    // The address goes in as three pieces: one ending in :54321 is typed up to :543, then 2, then
    // 1.
    const QString address = h.server.url().toString();
    type(screen, address.left(address.size() - 2));
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::testing);
    h.clock.advance(200);
    type(screen, address.mid(address.size() - 2, 1));
    h.clock.advance(300);
    type(screen, address.right(1));
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::testing);
    QVERIFY(!screen.continueButton()->isEnabled());

    // One millisecond short of the debounce. The first edit is now 200 + 300 + 599 = 1099 ms old
    // and the second 899 ms, so a timer left running from either would already have fired. Queued
    // work is delivered before the count is read, so that a request on its way is not missed.
    h.clock.advance(599);
    deliverQueued();
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::testing);
    QCOMPARE(h.server.count(), 0);
    h.clock.advance(1);
    QTRY_COMPARE(screen.probeState(), ConnectScreen::Probe::ok);
    QCOMPARE(h.server.count(), 1);
    QCOMPARE(h.server.last().path, QStringLiteral("/api/health"));
    // Success is felt once; the failures test expects no haptic at all.
    QCOMPARE(h.haptics.count(HapticKind::Light), 1);
    QVERIFY(screen.connectedCard());
    QVERIFY(screen.continueButton()->isEnabled());
    QCOMPARE(screen.result()->uri, h.server.url());
}

// Blanks alone count as no address: not even a debounce timer is armed. Only Enter turns the same
// input into an error, as the failures table shows.
void tst_AuthConnect::spacesStayIdle()
{
    AuthHarness h;
    startBlank(h);
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);
    type(screen, QStringLiteral("   "));
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::idle);
    QCOMPARE(h.clock.activeTimerCount(), 0);
    QVERIFY(!screen.continueButton()->isEnabled());
}

// Enter on an address already checked asks the server again, and each answer brings a new card in
// place of the old one. The replaced card may stay in the widget tree until its deferred deletion,
// so the test counts shown cards first and existing cards at the end.
void tst_AuthConnect::enterAfterAProbeKeepsOneCard()
{
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme));
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);
    type(screen, h.server.url().toString());
    h.clock.advance(ConnectScreen::debounceMs);
    QTRY_COMPARE(screen.probeState(), ConnectScreen::Probe::ok);

    // isHidden() is also true for a child widget that has not been shown yet. The ExplicitShowHide
    // attribute tells the two apart: only a card that is hidden and was explicitly shown or hidden
    // before is left out of the count.
    const auto shownCards = [&screen] {
        int n = 0;
        for (ConnectedCard *card : screen.findChildren<ConnectedCard *>())
            // A new card shows on the next turn; a replaced one is hidden at once.
            n += card->isHidden() && card->testAttribute(Qt::WA_WState_ExplicitShowHide) ? 0 : 1;
        return n;
    };
    // The loop variable is the expected request total: the debounced check was the first, so the
    // two presses of Enter bring it to 2 and 3.
    for (int i = 2; i <= 3; ++i) {
        // The old card may be deleted during the wait. The guarded pointer then becomes null,
        // whereas a raw one could match a new card allocated at the same address.
        const QPointer<ConnectedCard> before = screen.connectedCard();
        enter(screen);
        QTRY_COMPARE(h.server.count(), i);
        QTRY_VERIFY(screen.connectedCard() && screen.connectedCard() != before.data());
        QCOMPARE(shownCards(), 1);
    }
    // Deferred deletions are flushed explicitly, because ordinary event delivery inside a test may
    // leave them pending. One card must remain, which shows that replaced cards are destroyed and
    // not merely hidden.
    deliverQueued();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(screen.findChildren<ConnectedCard *>().size(), 1);
}

// Two servers with different company names make it visible whose answer the screen holds. The
// older check is answered last and must change neither the state nor the result.
void tst_AuthConnect::staleAnswerIsDropped()
{
    AuthHarness h;
    startBlank(h);
    TestServer slow;
    slow.on("GET", kHealth, health(QJsonObject{{"companyName", "Old Works"}}, 300));
    h.server.on("GET", kHealth, health(kAcme));
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);

    type(screen, slow.url().toString());
    // Waiting for the request to reach the slow server makes sure the old check is really under
    // way before the address changes.
    h.clock.advance(600);
    QTRY_COMPARE(slow.count(), 1);

    // A newer check, started by Enter, answers first.
    screen.addressField()->lineEdit()->clear();
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_COMPARE(screen.probeState(), ConnectScreen::Probe::ok);
    QCOMPARE(screen.result()->health.companyName, QStringLiteral("Brellcourt Works"));

    // The slow answer has been sent; what the client does with it is queued here.
    QTRY_VERIFY(slow.bodyBytesSent() > 0);
    deliverQueued();
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::ok);
    QCOMPARE(screen.result()->health.companyName, QStringLiteral("Brellcourt Works"));
    // Still one: the late answer must not run the success feedback a second time.
    QCOMPARE(h.haptics.count(HapticKind::Light), 1);
}

// An edit alone does not cancel a running check; a newer check does, as staleAnswerIsDropped
// shows. After the slash is typed the clock is not advanced, so the second check never starts and
// only the first answer can bring the state to ok. The 100 ms delay keeps that answer out while
// the slash goes in.
void tst_AuthConnect::answerBeforeTheNextCheckStillCounts()
{
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme, 100));
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);
    type(screen, h.server.url().toString());
    h.clock.advance(600);
    QTRY_COMPARE(h.server.count(), 1);
    type(screen, QStringLiteral("/"));
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::testing);
    QTRY_COMPARE(screen.probeState(), ConnectScreen::Probe::ok);
}

// Only rows typed as "@" reach the test server. The others carry a good answer, so their failure
// must come from the address itself. Empty and blank input need Enter, since typing blanks starts
// no check.
void tst_AuthConnect::failures_data()
{
    QTest::addColumn<QString>("typed"); // "@" stands for the test server's address
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("error");

    const QString unreachable = QStringLiteral("Can't reach this address. Check the spelling or your Wi-Fi.");
    const Reply ok = health(kAcme);
    QTest::newRow("Enter on an empty field") << QString() << ok << true << QStringLiteral("Enter the server address.");
    QTest::newRow("Enter on spaces") << QStringLiteral("   ") << ok << true
                                     << QStringLiteral("Enter the server address.");
    QTest::newRow("plain http outside") << QStringLiteral("http://people.example.com") << ok << false
                                        << QStringLiteral("Use https:// for servers outside your local network.");
    // The host is a private address, so the scheme is the only thing wrong with it.
    QTest::newRow("another scheme") << QStringLiteral("ftp://10.0.0.5") << ok << false
                                    << QStringLiteral("That does not look like a server address.");
    // Plain http is accepted for the loopback host, so this row gets as far as a connection
    // attempt and fails there.
    QTest::newRow("nobody listens") << QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()) << ok
                                    << false << unreachable;
    QTest::newRow("refused") << QStringLiteral("@") << Reply::json(500, QJsonObject{{"error", "Down"}}) << false
                             << unreachable;
    QTest::newRow("unreadable health") << QStringLiteral("@") << Reply::raw(200, "text/html", "<html/>") << false
                                       << unreachable;
    // A key of the wrong type fails the whole answer, while a missing key does not: cardLines gets
    // a card from an empty object.
    QTest::newRow("mistyped health") << QStringLiteral("@") << Reply::json(200, QJsonObject{{"setupRequired", "yes"}})
                                     << false << unreachable;
}

// Whatever the cause, a failed check leaves no card, no haptic and a disabled button, with one
// error row that is then measured at two widths. Finally an edit starts a new check and the
// testing line has to take the error's place.
void tst_AuthConnect::failures()
{
    QFETCH(QString, typed);
    QFETCH(Reply, answer);
    QFETCH(bool, byEnter);
    QFETCH(QString, error);

    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, answer);
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);
    // The port is known only once the harness exists, so the placeholder is resolved here and not
    // in the table.
    type(screen, typed == u"@" ? h.server.url().toString() : typed);
    if (byEnter)
        enter(screen);
    else
        h.clock.advance(600);
    QTRY_COMPARE(screen.probeState(), ConnectScreen::Probe::failed);
    QCOMPARE(screen.errorText(), error);
    QVERIFY(!screen.continueButton()->isEnabled());
    QVERIFY(!screen.connectedCard());
    QCOMPARE(h.haptics.total(), 0);

    // One error row: the icon and the first line of text side by side at the
    // top, wide window or narrow.
    for (const int width : {1280, 400}) {
        showAt(screen, width, 820);
        deliverQueued();
        // The page may hold several InlineError widgets; the one meant is visible and carries the
        // expected message.
        InlineError *row = nullptr;
        for (InlineError *candidate : screen.findChildren<InlineError *>())
            if (candidate->isVisibleTo(&screen) && candidate->message() == error)
                row = candidate;
        QVERIFY(row);
        const auto *icon = row->findChild<VuvIcon *>();
        const auto *text = row->findChild<VuvLabel *>();
        QVERIFY(icon && text);
        QCOMPARE(icon->y(), text->y());
        // QRect::right() is the last pixel inside the rectangle, so 1 is added before the 6 pixel
        // gap: an icon 16 wide at x 0 ends at 15 and the text starts at 22. The next check allows
        // at most three lines of 20 pixels.
        QCOMPARE(text->x(), icon->geometry().right() + 1 + 6);
        QVERIFY2(text->height() <= 3 * 20, qPrintable(QString::number(text->height())));
        finishMotion();
        VUV_EXPECT_AUTH_FACTS(screen);
    }

    // Testing again: its line stands where the failure's stood, at the top,
    // not floating in the band the taller failure left.
    const auto top = [&screen](const QWidget *w) { return w->mapTo(&screen, QPoint()).y(); };
    int failureTop = -1;
    for (InlineError *candidate : screen.findChildren<InlineError *>())
        if (candidate->isVisibleTo(&screen) && candidate->message() == error)
            failureTop = top(candidate);
    // Any edit leaves the failed state, and with the clock standing still the screen stays in
    // testing while it is measured.
    type(screen, QStringLiteral("x"));
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::testing);
    deliverQueued();
    const VuvLabel *testing = nullptr;
    for (const VuvLabel *label : screen.findChildren<VuvLabel *>())
        if (label->text() == u"Testing connection…" && label->isVisibleTo(&screen))
            testing = label;
    QVERIFY(testing);
    QVERIFY2(qAbs(top(testing) - failureTop) <= 2, qPrintable(u"%1 %2"_s.arg(top(testing)).arg(failureTop)));
}

// Absent values drop out together with their separators. The latency reads 0 ms because the clock
// is not advanced while the request is out.
void tst_AuthConnect::cardLines_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("everything") << kAcme << QStringList{"Brellcourt Works · Pune", "Server 2.4.1 · 0 ms"};
    QTest::newRow("nothing but the latency") << QJsonObject{} << QStringList{"0 ms"};
    QTest::newRow("city alone") << QJsonObject{{"city", "Pune"}} << QStringList{"Pune", "0 ms"};
}

void tst_AuthConnect::cardLines()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, lines);

    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(answer));
    ConnectScreen screen(h.container.get());
    showAt(screen, 600);
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_VERIFY(screen.connectedCard());
    QCOMPARE(screen.connectedCard()->lines(), lines);

    // The latency is whole milliseconds, rounded down.
    ServerProbe probe{h.server.url(), ServerHealth{}, std::chrono::microseconds(41999)};
    // 41999 microseconds is 41.999 ms, which would give 42 if rounded to nearest. With an empty
    // health record the latency is the whole line.
    QCOMPARE(ConnectedCard::serverLine(probe), QStringLiteral("41 ms"));
}

void tst_AuthConnect::continueLeadsOn_data()
{
    QTest::addColumn<bool>("setupRequired");
    QTest::addColumn<QString>("next");
    QTest::newRow("server in use") << false << QStringLiteral("go /sign-in");
    QTest::newRow("server needs set-up") << true << QStringLiteral("go /setup");
}

// Pressing Continue stores the server, puts it into the session and then navigates; the
// setupRequired flag of the health answer chooses the route.
void tst_AuthConnect::continueLeadsOn()
{
    QFETCH(bool, setupRequired);
    QFETCH(QString, next);

    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(QJsonObject{{"setupRequired", setupRequired}}));
    ConnectScreen screen(h.container.get());
    h.record(screen);
    showAt(screen, 900);
    // The session has no server yet, so the brand pane has nothing to show; the last check sees
    // the same line filled in.
    QCOMPARE(screen.scaffold()->brandPane()->serverLine(), QString());
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_VERIFY(screen.continueButton()->isEnabled());
    QTest::mouseClick(screen.continueButton(), Qt::LeftButton);
    QTRY_COMPARE(h.visited, QStringList{next});
    // Busy stays on after success, with navigation only recorded and the screen still in place. A
    // failed store ends it, as failedStoreEndsBusy checks.
    QVERIFY(screen.isBusy());
    QCOMPARE(h.session().server, std::optional<QUrl>(h.server.url()));
    QVERIFY(!h.storage.values.isEmpty());
    // With its port: two servers on one machine are told apart.
    QCOMPARE(screen.scaffold()->brandPane()->serverLine(),
             QStringLiteral("127.0.0.1:%1 · connected").arg(h.server.url().port()));
}

void tst_AuthConnect::failedStoreEndsBusy_data()
{
    QTest::addColumn<QString>("keychain");
    QTest::newRow("no keyring") << QStringLiteral("The system keyring is not available.");
    QTest::newRow("access denied") << QStringLiteral("Access to the system keyring was denied.");
}

// The keychain's own sentence is shown, so that the user knows what to fix.
void tst_AuthConnect::failedStoreEndsBusy()
{
    QFETCH(QString, keychain);
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme));
    ConnectScreen screen(h.container.get());
    h.record(screen);
    showAt(screen, 600);
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_VERIFY(screen.continueButton()->isEnabled());

    // The keychain starts failing only after the check has succeeded, so the error can come from
    // nothing but the press of Continue.
    h.storage.failWith(keychain);
    QTest::mouseClick(screen.continueButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen.continueError().isEmpty());
    QCOMPARE(screen.continueError(), keychain);
    QVERIFY(!screen.isBusy());
    QVERIFY(!screen.continueButton()->isLoading());
    QVERIFY(screen.continueButton()->isEnabled());
    QVERIFY(h.visited.isEmpty());
    // The failed store leaves the check's result intact, so the second press needs no new request.
    QCOMPARE(screen.probeState(), ConnectScreen::Probe::ok);

    // Once the keychain works again the same press goes through.
    h.storage.stopFailing();
    QTest::mouseClick(screen.continueButton(), Qt::LeftButton);
    QTRY_COMPARE(h.visited, QStringList{QStringLiteral("go /sign-in")});
    QCOMPARE(screen.continueError(), QString());
}

// The two sides of the breakpoint: 839 is the widest narrow layout, 840 the narrowest wide one.
void tst_AuthConnect::renderWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("839") << 839;
    QTest::newRow("840") << 840;
}

void tst_AuthConnect::renderWidths()
{
    QFETCH(int, width);
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme));
    ConnectScreen screen(h.container.get());
    showAt(screen, width, 700);
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_VERIFY(screen.connectedCard());
    // The card grows in as it appears; geometry is read only after it has reached full size.
    QTRY_COMPARE(screen.connectedCard()->entranceScale(), 1.0);
    deliverQueued();

    QCOMPARE(screen.scaffold()->isWide(), width >= 840);
    QCOMPARE(screen.scaffold()->brandPane()->isVisibleTo(&screen), width >= 840);
    // Wide, the form gets half the card less one pixel, so a card 800 wide leaves it 399. Narrow,
    // it fills the whole scaffold.
    if (width >= 840)
        QCOMPARE(screen.scaffold()->formArea()->geometry().width(), screen.scaffold()->cardRect().width() / 2 - 1);
    else
        QCOMPARE(screen.scaffold()->formArea()->geometry(), screen.scaffold()->rect());
    finishMotion();
    VUV_EXPECT_AUTH_FACTS(screen);
}

// The row names also name the reference pictures, as in connect-1280-dark, so renaming a row
// changes the picture it is compared with.
void tst_AuthConnect::pageLooksAsBefore_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::newRow("1280-light") << 1280 << false;
    QTest::newRow("1280-dark") << 1280 << true;
    QTest::newRow("400-light") << 400 << false;
}

// The first page of the program once the server answered: the address, the
// company's card and the way on. Kept as a reference; its failures are
// checked as facts above.
void tst_AuthConnect::pageLooksAsBefore()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    // The appearance is global and outlives the test, so it is chosen before the screen is built
    // and set back to light at the end.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AuthHarness h;
    startBlank(h);
    h.server.on("GET", kHealth, health(kAcme));
    ManualAnimationDriver driver;
    ConnectScreen screen(h.container.get());
    showAt(screen, width, 820);
    type(screen, h.server.url().toString());
    enter(screen);
    QTRY_VERIFY(screen.connectedCard());
    deliverQueued();
    // Takes the focus off the address field, since a focused line edit draws a blinking caret that
    // could differ from one grab to the next.
    screen.setFocus();
    // Moves the animations on by hand, so that the picture does not depend on how fast the test
    // runs.
    driver.advance(3000);
    VUV_EXPECT_AUTH_FACTS(screen);
    // The test server's port changes from run to run: every text that shows
    // it is covered, the rest of the page is compared.
    QImage picture = screen.grab().toImage();
    const QString port = QString::number(h.server.url().port());
    QPainter painter(&picture);
    // Counted so that the test fails if no visible text held the port, which would mean the page
    // does not show the address it was given.
    int covered = 0;
    for (QWidget *w : screen.findChildren<QWidget *>()) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        auto *label = qobject_cast<VuvLabel *>(w);
        if (!w->isVisibleTo(&screen) ||
            !((edit && edit->text().contains(port)) || (label && label->shownText().contains(port))))
            continue;
        // A nested widget's position is relative to its parent, so it is mapped to the screen's
        // coordinates, which are those of the picture.
        painter.fillRect(QRect(w->mapTo(&screen, QPoint(0, 0)), w->size()), Qt::magenta);
        ++covered;
    }
    // Painting has to end before the picture is cropped and assigned anew, because a painter must
    // not be active on an image that is being replaced.
    painter.end();
    QVERIFY(covered > 0);
    // The brand half is the same as on the sign-in page, whose pictures keep it.
    if (width >= AuthScaffold::wideFrom)
        picture = cropped(picture, QRect(width / 2, 0, width / 2, 820));
    // When the brand half is cut away, a page 1280 wide is compared by its right 640 by 820
    // pixels.
    VUV_EXPECT_PICTURE(u"connect-"_s + QString::fromLatin1(QTest::currentDataTag()), picture);
    theme().setAppearance(Appearance::light);
}

// The rows without a refusal are the control: same form, no banner.
void tst_AuthConnect::refusedKeyringIsSaid_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::newRow("refused-1280-light") << true << 1280 << false;
    QTest::newRow("refused-1280-dark") << true << 1280 << true;
    QTest::newRow("refused-360-light") << true << 360 << false;
    QTest::newRow("refused-360-dark") << true << 360 << true;
    QTest::newRow("nothing-saved-1280") << false << 1280 << false;
    QTest::newRow("nothing-saved-360") << false << 360 << true;
}

// A keyring the person did not unlock leaves the same empty form as a new
// device; only the line above it tells the two apart, and the form stays
// usable under it.
void tst_AuthConnect::refusedKeyringIsSaid()
{
    QFETCH(bool, refused);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AuthHarness h;
    // The refusal reaches the screen through the session state alone; there is no server in it,
    // just as on a new device.
    SessionState start;
    start.keyringRefused = refused;
    h.startWith(start);
    h.server.on("GET", kHealth, health(kAcme));
    ManualAnimationDriver driver;
    ConnectScreen screen(h.container.get());
    showAt(screen, width, 820);
    driver.advance(3000);

    // The banner has to exist in both cases, since its visibility is read without a null check; a
    // refusal only decides whether it shows.
    VuvBanner *banner = screen.keyringBanner();
    QCOMPARE(banner->isVisibleTo(&screen), refused);
    QCOMPARE(screen.keyringNotice(), refused ? ConnectScreen::keyringTitle : QString());
    if (refused) {
        QCOMPARE(banner->messageLabel()->text(), ConnectScreen::keyringMessage);
        QVERIFY(banner->actionButton() && banner->actionButton()->isVisibleTo(&screen));
        QCOMPARE(banner->actionButton()->accessibleName(), u"Try again"_s);
        // Above the address, inside the pane's width.
        QVERIFY(banner->mapTo(&screen, QPoint(0, banner->height())).y() <=
                screen.addressField()->mapTo(&screen, QPoint(0, 0)).y());
    }
    VUV_EXPECT_AUTH_FACTS(screen);
    savePng(screen, u"connect-keyring-"_s + QString::fromLatin1(QTest::currentDataTag()));

    // The address can still be typed and kept by hand.
    type(screen, h.server.url().toString());
    // The check has to succeed with or without the banner, so a refused keyring does not block
    // connecting by hand.
    enter(screen);
    QTRY_VERIFY(screen.continueButton()->isEnabled());
    theme().setAppearance(Appearance::light);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
QTEST_MAIN(tst_AuthConnect)
#include "tst_auth_connect.moc"
