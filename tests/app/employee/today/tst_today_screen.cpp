/*
 * Drives the employee's Today page and its cards as a person would and compares the texts,
 * banners, routes, colours and timings they show. Most tests script a test server, set the harness
 * clock to one fixed Monday, queue reports where needed, start a provider container, and only then
 * build the page over it. Data flows from the scripted answers through the providers to the page,
 * and clicks come back as recorded routes or as writes the server sees. A few tests skip the
 * server and feed a card its model directly. The theme is shared by the whole process, so it is
 * put back to light after each test.
 */
#include "../../data/api/ApiFixtures.h"
#include "../../state/StateFixture.h"

#include "AsyncTest.h"
#include "DoubleClick.h"
#include "FakeClock.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Png.h"
#include "QuietStage.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/today/GardenCard.h"
#include "features/employee/today/PlainTodayCard.h"
#include "features/employee/today/SideCards.h"
#include "features/employee/today/StatTiles.h"
#include "features/employee/today/TodayHeader.h"
#include "features/employee/today/TodayScreen.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "platform/accessibility/Accessibility.h"
#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QJsonArray>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

// Monday 9 June 2025, mid-morning.
const QDateTime kMonday(QDate(2025, 6, 9), QTime(10, 0));

// Takes the shared report fixture and moves it to the given day. The creation time is nine in the
// morning of that day, which is why tests that serve such a report for today expect "Filed at 9:00
// AM".
QJsonObject reportOn(const QString &day)
{
    QJsonObject r = report();
    r["reportDate"] = day;
    r["createdAt"] = day + u"T09:00:00"_s;
    return r;
}

// The employee's data as the server answers it: reports of the given days.
void scriptEmployee(TestServer &server, const QStringList &reportDays = {})
{
    QJsonArray reports;
    for (const QString &day : reportDays)
        reports << reportOn(day);
    // Tests call this first and then register some of the same paths again to change one answer,
    // so a later registration has to win over these defaults.
    server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", reports}}));
    server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", streak()}}));
    // The unread count is 2 while only one notification is listed. The bell is expected to show 2,
    // so its number has to come from the count and not from the length of the list. The link names
    // 6 June, the creation time 7 June; the watering card must open the former.
    server.on("GET", "/api/me/notifications",
              Reply::json(200, obj(R"({"unread":2,"notifications":[{"id":7,"kind":"reviewed",
                  "title":"Meera Iyer reviewed your 6 Jun report","body":"Neat work on the audit.",
                  "link":"report:2025-06-06","createdAt":"2025-06-07T10:00:00Z","read":false}]})")));
    // The fixture's day is moved to the Monday of the harness clock, so that its punch-in at 09:30
    // counts as today's.
    QJsonObject today = attendanceDay();
    today["date"] = "2025-06-09";
    server.on("GET", "/api/me/attendance",
              Reply::json(200, QJsonObject{{"month", "2025-06"},
                                           {"constants", monthConstants()},
                                           {"summary", attendanceSummary()},
                                           {"today", today},
                                           {"weeklyOffs", QJsonArray{6, 7}},
                                           {"el", elBalance()}}));
    // 16 June is seven days after the fixed Monday, which gives the "in 7 days" of the holiday
    // card.
    server.on("GET", "/api/holidays",
              Reply::json(200, obj(R"({"holidays":[{"id":3,"date":"2025-06-16","name":"Bakrid"}]})")));
    server.on("GET", "/api/me/profile",
              Reply::json(200, QJsonObject{{"employee", fixtures::employee()},
                                           {"company", obj(R"({"name":"Co"})")},
                                           {"validUntil", "2026-03-31"},
                                           {"el", elBalance()}}));
    server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
}

// The garden's preferences live in memory, never in the test's data folder.
Override memoryGarden()
{
    return gardenStoreProvider.overrideWithValue(std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory()));
}

// A small complete report: one finished task and the plan "More". The tests that put a copy on the
// server repeat this task and plan when the copy must count as the same report, so a change here
// has to be made there too.
DprInput inputFor(const QString &day)
{
    DprInput input;
    input.reportDate = day;
    input.tasks = {DprTask{u"Audit"_s, u"Stock"_s, TaskStatus::completed}};
    input.planTomorrow = u"More"_s;
    return input;
}

// The Today page in a window of its own, over the harness's container.
struct TodayPage
{
    // The two navigation callbacks capture this object, so a page must stay where it was built and
    // not be copied or moved. Pass shown as false to let the data load before the window first
    // appears.
    explicit TodayPage(ProviderContainer &c, int width = 900, bool shown = true)
    {
        // The window owns the layout and, through it, the screen, so deleting the window frees all
        // three. Tests declare the page after the harness, so it is destroyed first, while the
        // container it reads still exists.
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        // Without margins the screen is exactly as wide as the window, which the test at 899 and
        // 900 pixels depends on.
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new TodayScreen(&c);
        // Replaced and pushed routes are recorded in separate lists, and nothing is really opened,
        // so the page stays in place for the next click.
        screen->setNavigation(
            {.go = [this](const QString &l) { went << l; }, .push = [this](const QString &l) { pushed << l; }});
        layout->addWidget(screen);
        window->resize(width, 1200);
        if (shown)
            window->show();
    }
    ~TodayPage() { delete window; }
    // Gives the text of the snack bar now showing. No bar, or one already on its way out, gives an
    // empty string, so a test can expect "no snack" by comparing with an empty text.
    QString snack() const
    {
        SnackBar *bar = OverlayHost::of(window)->snackBar();
        return bar && !bar->isLeaving() ? bar->message() : QString();
    }
    // Flattens the page's banner descriptions to "title | message" strings, in their order, so
    // that one list comparison checks number, order and words together. An empty list means no
    // banner.
    QStringList bannerTitles() const
    {
        QStringList titles;
        for (const TodayBanner &b : screen->bannerSpecs())
            titles << b.title + u" | "_s + b.message;
        return titles;
    }
    QWidget *window;
    TodayScreen *screen;
    QStringList went;
    QStringList pushed;
};

// The plain starting model for card tests: nothing filed, nothing queued, no holiday or leave.
// Tests copy it and change only the fields their case is about.
GardenModel monday()
{
    GardenModel m;
    m.today = kMonday.date();
    m.frame = 20; // June 2025: 21 working days, more than a bouquet holds
    m.bloomsThisMonth = 5;
    m.streak = 4;
    m.words = 9;
    return m;
}

// Wraps a model with default preferences and the two names that the mascot's lines use: the
// employee it greets and the reviewer who liked the work.
GardenCardData cardData(const GardenModel &m, FiledInfo filed = {})
{
    GardenPrefs prefs;
    return {m, prefs, u"Asha"_s, filed, std::optional(u"Meera"_s), false};
}

} // namespace

class tst_TodayScreen : public QObject
{
    Q_OBJECT

private slots:
    // The fonts come first because later tests measure whether texts fit, and those widths depend
    // on the font in use. Reduced motion holds for the whole run.
    void initTestCase()
    {
        QVERIFY(registerFonts());
        m_a11y.setReducedMotionSetting(true);
    }
    // Runs after each test function and data row. A failed check returns from its test at once,
    // skipping any reset written at the test's end, so the light theme is restored here as well.
    void cleanup()
    {
        theme().setAppearance(Appearance::light);
        theme().applyToApplication();
    }
    void showsTheDay();
    void offlineMondayWithFridayQueued();
    void bannersOverTheServer_data();
    void bannersOverTheServer();
    void reportSent_data();
    void reportSent();
    void filedWhileTheDiskIsFull_data();
    void filedWhileTheDiskIsFull();
    void retrySaysWhatItDid_data();
    void retrySaysWhatItDid();
    void todayTellsItsReport_data();
    void todayTellsItsReport();
    void tapsSurviveNewModels();
    void quickDoubleTapTalksTwice();
    void columnsFollowTheBodyWidth();
    void attendanceTileFollowsTheClock();
    void tilesStackBeforeTheirTextsAreCut();
    void wateredAvatarFollowsTheTheme();
    void sideCardsEnterInTurn_data();
    void sideCardsEnterInTurn();
    void renderCards();

private:
    // Must stay declared before m_useA11y: members are built in declaration order and destroyed in
    // reverse, and the scoped one is constructed from this one.
    SettableAccessibility m_a11y;
    ScopedAccessibility m_useA11y{m_a11y};
};

void tst_TodayScreen::showsTheDay()
{
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server, {u"2025-06-06"_s});
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    // The garden card has to exist and also be the page's main card before anything is read from
    // it; the null check comes first because the page may still be loading.
    QTRY_VERIFY(page.screen->gardenCard() && page.screen->mainCard() == page.screen->gardenCard());
    QCOMPARE(page.screen->header()->greetingLabel()->text(), u"Good morning, Asha"_s);
    QTRY_COMPARE(page.screen->header()->bell()->unread(), 2);
    QCOMPARE(page.screen->header()->bell()->accessibleName(), u"Notifications, 2 unread"_s);
    GardenCard *card = page.screen->gardenCard();
    QCOMPARE(card->potLabel(), u"JUNE POT"_s);
    QCOMPARE(card->actionText(), u"File today's DPR · open the bud"_s);
    QTRY_VERIFY(page.screen->wateredCard()->isVisible());
    QCOMPARE(page.screen->wateredCard()->line(), u"Meera watered your plant · 6 Jun report"_s);
    QCOMPARE(page.screen->wateredCard()->body(), u"\u201CNeat work on the audit.\u201D"_s);
    QTRY_VERIFY(page.screen->holidayCard()->isVisible());
    QCOMPARE(page.screen->holidayCard()->title(), u"Bakrid in 7 days"_s);
    QCOMPARE(page.screen->holidayCard()->subtitle(), u"Monday, 16 Jun · next holiday"_s);
    QTRY_COMPARE(page.screen->statTiles()->attendance().subtitle, u"In at 09:30"_s);
    // The two tiles lead nowhere: a screen reader hears what they say, not
    // two buttons that do nothing.
    const QList<VuvCard *> tiles = page.screen->statTiles()->findChildren<VuvCard *>();
    // The order matters as well as the number: the first tile is compared below with the
    // attendance text and the second with the leave text.
    QCOMPARE(tiles.size(), 2);
    const QStringList said{page.screen->statTiles()->attendance().accessible,
                           page.screen->statTiles()->leave().accessible};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(tiles[i]);
        QCOMPARE(tile->role(), QAccessible::Grouping);
        QCOMPARE(tile->text(QAccessible::Name), said[i]);
        QVERIFY(tile->actionInterface()->actionNames().isEmpty());
    }

    page.screen->wateredCard()->click();
    // The whole list is compared here, so this one click must have pushed exactly one route. The
    // clicks after it add to the list, and therefore only the last entry is looked at.
    QCOMPARE(page.pushed, QStringList{u"/reports/2025-06-06"_s});
    static_cast<QAbstractButton *>(card->fileButton())->click();
    QCOMPARE(page.pushed.last(), u"/dpr/2025-06-09"_s);
    page.screen->header()->bell()->click();
    QCOMPARE(page.pushed.last(), u"/notifications"_s);

    // Garden off: the plain card, the same facts.
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.garden = false}); });
    // There is no waiting here: changing the preference has to swap the main card before the
    // update returns. The same watering is then worded without the plant, as reviewed work.
    QCOMPARE(page.screen->mainCard(), page.screen->plainCard());
    QCOMPARE(page.screen->plainCard()->headlineText(), u"How did today go?"_s);
    QCOMPARE(page.screen->wateredCard()->line(), u"Meera reviewed your work · 6 Jun report"_s);
}

void tst_TodayScreen::offlineMondayWithFridayQueued()
{
    StateHarness h;
    h.clock.setNow(kMonday);
    // The server's port is closed: every read fails as a network failure.
    const QUrl offline(u"http://127.0.0.1:%1"_s.arg(TestServer::unusedPort()));
    // Queued reports are kept per account, made of the server address and the employee id. Both
    // must equal those of the session started below, or the page would not find this report among
    // its own.
    h.local->enqueue(LocalAccount{offline.toString(), u"e1"_s}, inputFor(u"2025-06-06"_s));
    auto &c =
        h.start({memoryGarden(), StateHarness::fixedSession(SessionState{offline, kToken, employeeAccount(), false})});
    TodayPage page(c);
    // The reads have to fail before the page can fall back, so this waits up to 10 seconds instead
    // of Qt's usual 5.
    QTRY_VERIFY_WITH_TIMEOUT(page.screen->gardenCard() && page.screen->gardenCard()->isVisible(), 10000);
    GardenCard *card = page.screen->gardenCard();
    // Friday's report waits on this machine and Saturday is a weekly off:
    // a normal Monday, both shields kept.
    QCOMPARE(card->actionText(), u"File today's DPR · open the bud"_s);
    QCOMPARE(card->shieldText(), u"2 monsoon shields left"_s);
    QCOMPARE(card->speech(), u"Chirp! How did today go, Asha? A bud is waiting."_s);
    QCOMPARE(page.bannerTitles(),
             QStringList{u"You're offline | 1 report saved on this computer, sends automatically"_s});
    // The holiday list could not be read, so its card stays hidden instead of showing an empty
    // one.
    QVERIFY(!page.screen->holidayCard()->isVisible());
}

void tst_TodayScreen::bannersOverTheServer_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QStringList>("queuedDays");
    QTest::addColumn<QStringList>("titles");

    // An empty list of titles asserts that no banner is shown at all, not that banners go
    // unchecked.
    QTest::newRow("online, nothing") << false << QStringList{} << QStringList{};
    QTest::newRow("offline, nothing")
        << true << QStringList{}
        << QStringList{u"You're offline | You can still file. Reports send when you reconnect."_s};
    QTest::newRow("offline, today's")
        << true << QStringList{u"2025-06-09"_s}
        << QStringList{u"You're offline | 1 report saved on this computer, sends automatically"_s};
    QTest::newRow("offline, two") << true << QStringList{u"2025-06-05"_s, u"2025-06-06"_s}
                                  << QStringList{
                                         u"You're offline | 2 reports saved on this computer, sends automatically"_s};
}

void tst_TodayScreen::bannersOverTheServer()
{
    QFETCH(bool, offline);
    QFETCH(QStringList, queuedDays);
    QFETCH(QStringList, titles);
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    // The offline rows point the session at a port nobody listens on, and the same address then
    // serves as the account key for the queued days.
    const QUrl server = offline ? QUrl(u"http://127.0.0.1:%1"_s.arg(TestServer::unusedPort())) : h.server.url();
    for (const QString &day : queuedDays)
        h.local->enqueue(LocalAccount{server.toString(), u"e1"_s}, inputFor(day));
    auto &c =
        h.start({memoryGarden(), StateHarness::fixedSession(SessionState{server, kToken, employeeAccount(), false})});
    TodayPage page(c);
    QTRY_VERIFY_WITH_TIMEOUT(page.screen->gardenCard() && page.screen->gardenCard()->isVisible(), 10000);
    QTRY_COMPARE(page.bannerTitles(), titles);
    // Only today's own report changes the card's row. Earlier queued days are counted in the
    // banner but leave today still to be filed.
    if (offline && queuedDays == QStringList{u"2025-06-09"_s})
        QCOMPARE(page.screen->gardenCard()->actionText(), u"Queued · sends when online"_s);
}

void tst_TodayScreen::reportSent_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("held"); // the server's copy of the day before the pass: "plan/status", or none
    QTest::addColumn<bool>("signOut");
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QString>("opens");

    const QString report = u"/reports/2025-06-06"_s;
    const QString editor = u"/dpr/2025-06-06"_s;
    QTest::newRow("delivered") << 200 << QString() << false << u"6 Jun report sent"_s << report;
    QTest::newRow("refused") << 422 << QString() << false << QString() << QString();
    // The pass fails with 503, so the report stays queued; signing out must then neither announce
    // it as sent nor leave a snack behind.
    QTest::newRow("signed out while queued") << 503 << QString() << true << QString() << QString();
    // An earlier send whose answer never came was stored.
    QTest::newRow("already on the server") << 503 << u"More/submitted"_s << false << u"6 Jun report sent"_s << report;
    // The PUT would be answered with 200, yet the expected snack does not say "sent". A differing
    // copy that HR has already dealt with must be noticed first, and the employee's version is
    // kept as a draft that the snack's action opens in the editor.
    QTest::newRow("sent back meanwhile") << 200 << u"Other/sent_back"_s << false
                                         << u"HR sent your 6 Jun report back meanwhile · yours is kept as a draft"_s
                                         << editor;
    QTest::newRow("approved meanwhile") << 200 << u"Other/approved"_s << false
                                        << u"HR approved your 6 Jun report meanwhile · yours is kept as a draft"_s
                                        << editor;
}

// Queues Friday's report, lets the outbox try to deliver it, and checks what the page says
// afterwards and where the snack's action leads. An empty expected snack means the page must stay
// quiet.
void tst_TodayScreen::reportSent()
{
    QFETCH(int, status);
    QFETCH(QString, held);
    QFETCH(bool, signOut);
    QFETCH(QString, snack);
    QFETCH(QString, opens);
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    // The error text is the same for both failing statuses; only the 422 row checks it, as the
    // message of the refusal banner.
    const QJsonObject answer =
        status == 200 ? QJsonObject{{"report", reportOn(u"2025-06-06"_s)}} : QJsonObject{{"error", "Plan is empty"}};
    h.server.on("PUT", "/api/me/reports/2025-06-06", Reply::json(status, answer));
    // Only the plan and the status vary between rows: "More/submitted" is split at the slash into
    // the plan "More", equal to the queued one, and the status "submitted". The queued input sets
    // no roadblocks while this copy says "None", and the row still expects both to count as one
    // report.
    if (!held.isEmpty()) {
        QJsonObject copy = reportOn(u"2025-06-06"_s);
        copy["tasks"] = QJsonArray{inputFor(u"2025-06-06"_s).tasks.first().toJson()};
        copy["roadblocks"] = "None";
        copy["planTomorrow"] = held.section(u'/', 0, 0);
        copy["status"] = held.section(u'/', 1);
        h.server.on("GET", "/api/me/reports/2025-06-06",
                    Reply::json(200, QJsonObject{{"report", copy}, {"canEdit", true}}));
    }
    h.local->enqueue(h.here(u"e1"_s), inputFor(u"2025-06-06"_s));
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    QTRY_VERIFY(page.screen->gardenCard());
    // The outbox also starts passes by itself, so after the requested flush the test still waits
    // until nothing is running.
    await(c.notifier(outboxProvider).flush());
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());
    // A session without token and account is how signing out looks to the page; the server address
    // stays the same.
    if (signOut)
        c.notifier(sessionProvider).setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    // For rows that expect no snack the comparison below would succeed at once. Handling the
    // pending events first gives an unwanted snack the chance to appear and fail the test.
    QCoreApplication::processEvents();
    QTRY_COMPARE(page.snack(), snack);
    if (status == 422)
        QTRY_COMPARE(page.bannerTitles(), QStringList{u"Couldn't send 6 Jun report | Plan is empty"_s});
    if (!snack.isEmpty()) {
        OverlayHost::of(page.window)->snackBar()->triggerAction();
        QCOMPARE(page.pushed, QStringList{opens});
    }
}

void tst_TodayScreen::filedWhileTheDiskIsFull_data()
{
    QTest::addColumn<bool>("foundFiled"); // the server showed it filed already (an earlier send was stored)
    QTest::newRow("sent, its row left by a full disk") << false;
    QTest::newRow("found filed, its row left by a full disk") << true;
}

// Today's report waits in the outbox; the disk fills; the outbox files it,
// but the full disk cannot remove its row. Today tells one story, filed, with
// no "Waiting to send" beside it; later passes neither send it again nor
// bring the banner back, and once there is room the row goes.
void tst_TodayScreen::filedWhileTheDiskIsFull()
{
    QFETCH(bool, foundFiled);
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    const QString day = u"2025-06-09"_s;
    const QByteArray path = "/api/me/reports/2025-06-09";
    // The server's copy carries the same task and plan as the queued input, so that the outbox can
    // recognise it as the report it holds.
    QJsonObject copy = reportOn(day);
    copy["tasks"] = QJsonArray{inputFor(day).tasks.first().toJson()};
    copy["roadblocks"] = "None";
    copy["planTomorrow"] = "More";
    // Puts the report on the server, both in the list and under its own day. One row calls it
    // before the start; the other hands it over with the PUT's answer, so that the reads show the
    // report only once it was written. It captures local variables by reference and must not
    // outlive this test.
    const auto store = [&] {
        scriptEmployee(h.server, {day});
        h.server.on("GET", path, Reply::json(200, QJsonObject{{"report", copy}, {"canEdit", true}}));
    };
    if (foundFiled)
        store();
    else
        h.server.onWrite("PUT", path, writeOnce(store, Reply::json(200, QJsonObject{{"report", copy}})));
    // The report is queued while there is still room. Only then is the store filled and the
    // removal of outbox rows refused, because the test needs the row to be on the disk already.
    h.local->enqueue(h.here(u"e1"_s), inputFor(day));
    fillLocalStore(*h.local);
    refuseOutboxRemovals(*h.local);
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    QTRY_VERIFY_WITH_TIMEOUT(page.screen->gardenCard() && page.screen->gardenCard()->isVisible(), 10000);
    // No flush was asked for yet: this is the pass the outbox makes on its own after the start,
    // and it must count the day as delivered in both rows.
    QTRY_VERIFY(c.notifier(outboxProvider).lastPass().delivered == QStringList{day});
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());

    // The checks that must hold after each pass. A failed check inside this lambda returns from
    // the lambda only; Qt has recorded the failure, but the test goes on with its next step.
    const auto oneStory = [&] {
        QTRY_VERIFY(page.screen->gardenCard()->actionText().startsWith(u"Filed at"_s));
        QCOMPARE(page.bannerTitles(), QStringList{});
        QVERIFY(c.read(outboxProvider).isEmpty());
        // Counts the writes the server took: none when it already had the report, one when it was
        // sent. As the number is the same after each later flush, a leftover row cannot cause a
        // second send.
        QCOMPARE(h.server.applied("PUT", path), foundFiled ? 0 : 1);
    };
    oneStory();
    QCOMPARE(page.snack(), u"9 Jun report sent"_s);
    // The outbox provider reads as empty while the row is still in the local store: what the page
    // sees and what the disk holds differ on purpose here.
    QCOMPARE(h.local->outbox(h.here(u"e1"_s)).size(), 1); // still on the disk, but filed
    await(c.notifier(outboxProvider).flush());
    oneStory();
    QCOMPARE(h.local->outbox(h.here(u"e1"_s)).size(), 1);

    // With room again, the next pass may remove the leftover row, but it must still send nothing,
    // which the repeated check confirms.
    roomAgain(*h.local);
    await(c.notifier(outboxProvider).flush());
    oneStory();
    QVERIFY(h.local->outbox(h.here(u"e1"_s)).isEmpty());
}

void tst_TodayScreen::retrySaysWhatItDid_data()
{
    QTest::addColumn<QString>("then"); // what the server (or this computer) does with the Retry
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QStringList>("banners");

    const QString waiting = u"Waiting to send | 1 report saved on this computer, sends automatically"_s;
    // In the "still fails" rows the banner must survive the Retry, since the report is still
    // queued; the snack alone tells that an attempt was made and why it failed.
    QTest::newRow("the server still fails")
        << u"503"_s << u"Still waiting to send. Service unavailable"_s << QStringList{waiting};
    QTest::newRow("offline") << u"offline"_s
                             << u"Still waiting to send. You're offline. Check your connection and try again."_s
                             << QStringList{u"You're offline | 1 report saved on this computer, sends automatically"_s};
    QTest::newRow("sent") << u"200"_s << u"6 Jun report sent"_s << QStringList{};
    QTest::newRow("refused") << u"422"_s << u"Couldn't send 6 Jun report · fix it to send it again"_s
                             << QStringList{u"Couldn't send 6 Jun report | Plan is empty"_s};
    // Refused, and the disk has no room to note why: it still waits.
    QTest::newRow("refused, the disk full")
        << u"422, full"_s
        << u"Couldn't finish sending. This computer's disk is full. Free some space, then try again."_s
        << QStringList{waiting};
}

// A report waits ("Waiting to send · Retry"); Retry sends it and says what
// became of it, whatever that was.
void tst_TodayScreen::retrySaysWhatItDid()
{
    QFETCH(QString, then);
    QFETCH(QString, snack);
    QFETCH(QStringList, banners);
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    const QByteArray path = "/api/me/reports/2025-06-06";
    // The first pass has to fail, or there would be no waiting banner and no Retry to press. The
    // answer the row asks for is set only after that banner was seen.
    h.server.on("PUT", path, Reply::json(503, QJsonObject{{"error", "Service unavailable"}}));
    h.local->enqueue(h.here(u"e1"_s), inputFor(u"2025-06-06"_s));
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    QTRY_VERIFY_WITH_TIMEOUT(page.screen->gardenCard() && page.screen->gardenCard()->isVisible(), 10000);
    // An outbox that has not begun yet is not busy either, so the test first waits for a PUT to
    // arrive and only then for the pass to end.
    QTRY_VERIFY(std::any_of(h.server.requests().begin(), h.server.requests().end(),
                            [](const RecordedRequest &r) { return r.method == "PUT"; }));
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());
    QTRY_COMPARE(page.bannerTitles(),
                 QStringList{u"Waiting to send | 1 report saved on this computer, sends automatically"_s});

    if (then == u"200"_s)
        h.server.on("PUT", path, Reply::json(200, QJsonObject{{"report", reportOn(u"2025-06-06"_s)}}));
    // Matches both "422" and "422, full"; the second also ends in "full" and fills the disk below,
    // after the report was queued.
    if (then.startsWith(u"422"_s))
        h.server.on("PUT", path, Reply::json(422, QJsonObject{{"error", "Plan is empty"}}));
    if (then.endsWith(u"full"_s))
        fillLocalStore(*h.local);
    if (then == u"offline"_s) {
        h.server.refuseConnections();
        // Today finds out it is offline when it reads the day again.
        c.invalidate(myReportsProvider);
        // Compares the title alone: from "You're offline | 1 report saved…" the part before the
        // separator remains. With no banner the value is an empty string, and the wait goes on.
        QTRY_COMPARE(page.bannerTitles().value(0).section(u" | "_s, 0, 0), u"You're offline"_s);
    }
    // Asking for the first entry of an empty list gives a null pointer, not a crash, so a missing
    // banner fails in the check below.
    VuvBanner *banner = page.screen->banners().value(0);
    QVERIFY(banner && banner->actionButton());
    banner->actionButton()->click();
    QTRY_COMPARE(page.snack(), snack);
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());
    QTRY_COMPARE(page.bannerTitles(), banners);
}

void tst_TodayScreen::todayTellsItsReport_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("line"); // the garden card's row, and the plain card's headline
    QTest::addColumn<QString>("speech");
    QTest::addColumn<QStringList>("banners");
    QTest::addColumn<QString>("leadsTo"); // where the row's button leads

    // Shared by three rows, since a report that is being sent and one whose answer is being
    // checked are the same thing to the mascot. An empty speech in a row means the speech is not
    // checked.
    const QString sending = u"Sending it now! I'll tell you when the server has it."_s;
    // clang-format off
    QTest::newRow("filed") << u"filed"_s << u"Filed at 9:00 AM · editable till 11:59 PM"_s << QString()
                           << QStringList{} << u"/reports"_s;
    QTest::newRow("sent back by HR") << u"sent back"_s << u"Sent back by Meera Iyer"_s
                                     << u"It came back, Asha. Fix it and resubmit, I'll wait."_s << QStringList{}
                                     << u"/dpr/2025-06-09"_s;
    // Filed while the computer was offline: the garden read before keeps
    // going with the copy on this computer.
    QTest::newRow("first filing queued offline") << u"queued offline"_s << u"Queued · sends when online"_s
        << u"Saved on your computer! I'll send it when we're back online."_s
        << QStringList{u"You're offline | 1 report saved on this computer, sends automatically"_s} << u"/reports"_s;
    QTest::newRow("filing on its way") << u"sending"_s << u"Sending…"_s << sending << QStringList{} << u"/reports"_s;
    // Queued earlier; the outbox sends it now.
    QTest::newRow("outbox sending it") << u"outbox sending"_s << u"Sending…"_s << sending << QStringList{}
                                       << u"/reports"_s;
    // The editor keeps it in the outbox while its lost answer is checked: online all along.
    QTest::newRow("filing being checked") << u"checking"_s << u"Checking whether it was saved…"_s << sending
                                          << QStringList{}
                                          << u"/reports"_s;
    QTest::newRow("kept after the check, online") << u"kept"_s
        << u"Kept on this computer · sends when the server answers"_s
        << u"Saved on your computer! I'll send it when the server answers."_s << QStringList{} << u"/reports"_s;
    // clang-format on
}

// Today's main card tells where today's report stands as the other pages do:
// filed, sent back with its way to the fix, waiting on this computer (offline,
// or online for the server's answer), on its way, or being checked. It never
// offers to file a day whose report is on its way, nor says it waits for a
// connection while the computer is online.
void tst_TodayScreen::todayTellsItsReport()
{
    QFETCH(QString, state);
    QFETCH(QString, line);
    QFETCH(QString, speech);
    QFETCH(QStringList, banners);
    QFETCH(QString, leadsTo);
    const QString day = u"2025-06-09"_s;
    const QByteArray path = "/api/me/reports/2025-06-09";
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    // These two states live on the server, so they are scripted before the start. The others are
    // brought about on this computer, most of them after the page has loaded.
    if (state == u"filed" || state == u"sent back") {
        QJsonObject held = reportOn(day);
        if (state == u"sent back") {
            held["status"] = "sent_back";
            held["statusBy"] = "Meera Iyer";
            held["statusAt"] = "2025-06-09T09:30:00Z";
        }
        h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{held}}}));
    }
    // The server does not take it (yet): what waits here keeps waiting.
    h.server.on("PUT", path, Reply::json(503, QJsonObject{{"error", "Service unavailable"}}));
    // Queued before the start, so that the first pass runs into the 503 while the computer is
    // online. That is what separates "kept" from "queued offline".
    if (state == u"kept")
        h.local->enqueue(h.here(u"e1"_s), inputFor(day));
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    QTRY_VERIFY_WITH_TIMEOUT(page.screen->gardenCard() && page.screen->gardenCard()->isVisible(), 10000);
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());

    const auto ledger = c.read(writeLedgerProvider);
    // Both are declared outside the branches because the filing has to stay open through all
    // checks below; the end of the test then completes whichever one was started.
    std::shared_ptr<vuv::detail::WriteRun> run;
    std::optional<QCoro::Task<void>> pass;
    if (state == u"queued offline") {
        // The garden was read; then the connection went, and the editor
        // queued the first filing and read the list again, in vain.
        h.server.refuseConnections();
        c.invalidate(myReportsProvider);
        c.invalidate(myStreakProvider);
        QVERIFY(c.notifier(outboxProvider).enqueue(inputFor(day)));
    } else if (state == u"outbox sending") {
        // The answer is held back for 1000 ms of the harness clock, not of real time. The row
        // therefore keeps saying "Sending…" through the checks and pictures, however long they
        // take, until the clock is advanced.
        Reply late = Reply::json(200, QJsonObject{{"report", reportOn(day)}});
        late.delayMs = 1000;
        late.onClock = true;
        h.server.on("PUT", path, late);
        QVERIFY(c.notifier(outboxProvider).enqueue(inputFor(day)));
        // The flush is kept and not awaited: it cannot end before the delayed answer, which comes
        // only when this test moves the clock further down, so waiting here would never finish.
        pass.emplace(c.notifier(outboxProvider).flush());
        QTRY_COMPARE(h.server.requestCount("PUT", QString::fromLatin1(path)), 1);
    } else if (state == u"sending" || state == u"checking") {
        // The editor's filing, as the session's ledger holds it.
        run = ledger->begin(reportFilingKey(day), QVariant());
        if (state == u"checking") {
            ledger->markLost(run);
            QVERIFY(c.notifier(outboxProvider).enqueue(inputFor(day)));
        }
    }
    QTRY_COMPARE(page.screen->gardenCard()->actionText(), line);
    GardenCard *card = page.screen->gardenCard();
    if (!speech.isEmpty())
        QCOMPARE(card->speech(), speech);
    QTRY_COMPARE(page.bannerTitles(), banners);
    QVERIFY(!card->fileButton()->isVisible());
    // The garden counts the day as the card tells it.
    if (state != u"filed" && state != u"sent back")
        QTRY_COMPARE(card->bloomsLabel(), u"1 bloom"_s);
    card->viewButton()->click();
    // Joins both ways of navigating, so the check covers where the button leads and that it leads
    // there once, but not whether the page was replaced or pushed.
    const QStringList opened = page.went + page.pushed;
    QCOMPARE(opened, QStringList{leadsTo});

    // The plain card says the same.
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.garden = false}); });
    QCOMPARE(page.screen->mainCard(), page.screen->plainCard());
    // The two cards share their wording except when filed: there the plain card shows a shorter
    // headline with a tick and leaves out the editing limit.
    QCOMPARE(page.screen->plainCard()->headlineText(), state == u"filed" ? u"Filed at 9:00 AM \u2713"_s : line);
    page.screen->plainCard()->button()->click();
    // The first entry is the garden card's click from above. Dropping it leaves exactly one route,
    // that of the plain card, which must be the same.
    QCOMPARE((page.went + page.pushed).mid(1), QStringList{leadsTo});

    // As the person sees it: a phone-wide and a wide window, both themes.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        // The garden is tried first and the plain card last, so the plain card is still showing
        // when the checks after these loops read its headline.
        for (const bool garden : {true, false}) {
            c.notifier(gardenPrefsProvider).update([garden](const GardenPrefs &p) {
                return p.copyWith({.garden = garden});
            });
            for (const int width : {360, 1280}) {
                page.window->resize(width, 900);
                // Gives the event loop a moment to lay out the new width before the picture is
                // taken and the texts are measured.
                QTest::qWait(20);
                // The name tells the whole combination: "sent back" with the garden at 360 pixels
                // in the dark theme becomes today_sent_back_garden_360_dark. It also begins the
                // failure message.
                const QString name = u"today_%1_%2_%3_%4"_s.arg(QString(state).replace(u' ', u'_'))
                                         .arg(garden ? u"garden"_s : u"plain"_s)
                                         .arg(width)
                                         .arg(appearance == Appearance::dark ? u"dark"_s : u"light"_s);
                savePng(*page.window, name);
                const QStringList cut = partFaults(*page.screen->mainCard());
                QVERIFY2(cut.isEmpty(), qPrintable(name + u": "_s + cut.join(u"; "_s)));
            }
        }
    }
    theme().setAppearance(Appearance::light);

    // The report list is changed before the clock moves. Advancing by 1000 ms releases the delayed
    // answer, and the list read after it must already contain the day.
    if (pass) {
        // The server answers the outbox: filed everywhere, nothing waits.
        h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{reportOn(day)}}}));
        h.clock.advance(1000);
        QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());
        QTRY_COMPARE(page.screen->plainCard()->headlineText(), u"Filed at 9:00 AM \u2713"_s);
    }
    if (run) {
        // Filed: the day is filed everywhere, nothing waits.
        h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{reportOn(day)}}}));
        // The run is finished last, after the queue was cleared and the list marked for a new
        // read. In the "sending" state nothing was queued, so there is no row to discard.
        c.notifier(outboxProvider).discard(day);
        c.invalidate(myReportsProvider);
        ledger->finish(run, WriteEnd::answered);
        QTRY_COMPARE(page.screen->plainCard()->headlineText(), u"Filed at 9:00 AM \u2713"_s);
    }
}

void tst_TodayScreen::tapsSurviveNewModels()
{
    QuietStage stage;
    GardenCard card({}, {});
    card.resize(420, 520);
    GardenModel first = monday();
    card.setData(cardData(first));
    QCOMPARE(card.speech(), u"Chirp! How did today go, Asha? A bud is waiting."_s);
    card.mascot()->click();
    card.mascot()->click();
    QCOMPARE(card.speech(), u"Did you drink water today?"_s);
    GardenModel filed = first;
    // Only the filed flag changes, as when a report is sent while the page is open.
    filed.filedToday = true;
    card.setData(cardData(filed, FiledInfo{u"9:00 AM"_s, u"11:59 PM"_s}));
    QCOMPARE(card.tapIndex(), 1);
    card.mascot()->click();
    QCOMPARE(card.speech(), u"Meera liked your work!"_s);
    QCOMPARE(card.actionText(), u"Filed at 9:00 AM · editable till 11:59 PM"_s);
    // Eight taps over six lines come back round to the second.
    for (int i = 0; i < 5; ++i)
        card.mascot()->click();
    // Three taps came before the loop and five in it: eight taps give index 7, and 7 modulo 6 is
    // 1, the second line.
    QCOMPARE(card.tapIndex(), 7);
    QCOMPARE(card.speech(), u"Did you drink water today?"_s);
}

// Two quick taps on the mascot are two taps: a chat, not a write that a
// double click must not repeat.
void tst_TodayScreen::quickDoubleTapTalksTwice()
{
    QuietStage stage;
    // The fake clock is installed before the card is built and goes to the helper too, so the card
    // and the two clicks share one time.
    FakeClock clock;
    ScopedClock use(clock);
    GardenCard card({}, {});
    card.resize(420, 520);
    card.setData(cardData(monday()));
    card.show();
    // The clicks below are sent to a position in the widget instead of through click(), so the
    // card has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    TappableRevov *mascot = card.mascot();
    // The point is counted from where the drawing begins, not from the widget's corner, so that it
    // stays on the mascot if the drawing is shifted inside the widget.
    const QPoint inside = mascot->canvasOrigin() + QPoint(56, 66);
    doubleClickOn(mascot, inside, 150, clock);
    // Index 1 means two taps were counted. Had the second press been swallowed as part of a double
    // click, the index would be 0.
    QCOMPARE(card.tapIndex(), 1);
    QCOMPARE(card.speech(), u"Did you drink water today?"_s);
}

// Checks the two sides of the switch to two columns, 899 and 900 pixels, in both themes. One
// container serves all four pages, so a page also has to come up properly over data that is
// already loaded.
void tst_TodayScreen::columnsFollowTheBodyWidth()
{
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server, {u"2025-06-06"_s});
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        theme().applyToApplication();
        for (const int width : {899, 900}) {
            TodayPage page(c, width);
            QTRY_VERIFY(page.screen->gardenCard() && page.screen->holidayCard()->isVisible());
            QTRY_COMPARE(page.screen->statTiles()->attendance().subtitle, u"In at 09:30"_s);
            QCOMPARE(page.screen->isTwoColumn(), width >= 900);
            // The column settles after the layout switched direction.
            QWidget *column = page.screen->header()->parentWidget()->parentWidget();
            QTRY_COMPARE(column->height(), column->heightForWidth(column->width()));
            finishMotion();
            VUV_EXPECT_PAGE_FACTS(*page.window);
        }
    }
}

// Punched in at 09:30 and the server has no worked minutes yet: the tile counts
// from the in-time to the clock, once a minute while it is shown, and on F5.
void tst_TodayScreen::attendanceTileFollowsTheClock()
{
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c);
    // The clock stands at 10:00 and the punch-in was at 09:30, hence 30 minutes.
    QTRY_COMPARE(page.screen->statTiles()->attendance().title, u"0h 30m"_s);
    h.clock.advance(StatTiles::tickMs);
    QCOMPARE(page.screen->statTiles()->attendance().title, u"0h 31m"_s);
    // With the first tick this makes 60 minutes, so the clock reads 11:00 and the tile 1h 30m. The
    // cast makes the multiplication run in 64 bits.
    h.clock.advance(59 * qint64(StatTiles::tickMs));
    QCOMPARE(page.screen->statTiles()->attendance().title, u"1h 30m"_s);

    // Hidden, the tile has nothing running; shown again, it reads the clock.
    const int running = h.clock.activeTimerCount();
    page.window->hide();
    QCOMPARE(h.clock.activeTimerCount(), running - 1);
    h.clock.setNow(h.clock.now().addSecs(15 * 60));
    page.window->show();
    // Checked without waiting: showing the tile has to read the clock at once, not at the next
    // tick. It is 11:15 now, 1h 45m after the punch-in.
    QCOMPARE(page.screen->statTiles()->attendance().title, u"1h 45m"_s);

    // F5 between two ticks reloads the day and reads the clock again.
    h.clock.setNow(h.clock.now().addSecs(9 * 60));
    // The window is made active before the focus is set, so that the key press starts at the bell.
    // The reload has to work from a focused child, not only from the page itself. At 11:24 the
    // tile reads 1h 54m.
    QApplication::setActiveWindow(page.window);
    page.screen->header()->bell()->setFocus();
    QTest::keyClick(page.screen->header()->bell(), Qt::Key_F5);
    QTRY_COMPARE(page.screen->statTiles()->attendance().title, u"1h 54m"_s);
    QCOMPARE(page.screen->statTiles()->attendance().subtitle, u"In at 09:30"_s);
}

// Between the widths where the tiles first stand side by side, a day not yet
// marked has the widest leading chip (34 px for its dash): its tile's texts
// must still show whole, or the tiles go one above the other.
void tst_TodayScreen::tilesStackBeforeTheirTextsAreCut()
{
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    // Just the date, with no punch-in and no mark, which brings up the "HR marks attendance daily"
    // text and the dash.
    QJsonObject unmarked{{"date", "2025-06-09"}};
    h.server.on("GET", "/api/me/attendance",
                Reply::json(200, QJsonObject{{"month", "2025-06"},
                                             {"constants", monthConstants()},
                                             {"summary", attendanceSummary()},
                                             {"today", unmarked},
                                             {"weeklyOffs", QJsonArray{6, 7}},
                                             {"el", elBalance()}}));
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    TodayPage page(c, 1040);
    QTRY_COMPARE(page.screen->statTiles()->attendance().subtitle, u"HR marks attendance daily"_s);
    // Steps of 3 pixels go from 1040 to 1199 and hit 1100 exactly, after 20 steps. If the start or
    // the step is changed so that 1100 is skipped, the picture below is no longer saved.
    for (int width = 1040; width <= 1200; width += 3) {
        page.window->resize(width, 1200);
        QCoreApplication::processEvents();
        const QStringList cut = cutTexts(*page.window, page.screen->statTiles());
        QVERIFY2(cut.isEmpty(), qPrintable(u"at %1 px: "_s.arg(width) + cut.join(u"; "_s)));
        if (width == 1100)
            savePng(*page.window, u"today-unmarked-1100"_s);
    }
}

// The avatar of the watering card takes the colours of a theme chosen while
// the page is open, as a page built in that theme shows them.
void tst_TodayScreen::wateredAvatarFollowsTheTheme()
{
    QuietStage stage;
    const Watering watering{u"Meera"_s, u"2025-06-06"_s, u"Neat work."_s};
    // Built in the light theme and kept through both changes, unlike the other two cards, which
    // are new in the theme they are compared for.
    WateredCard switched;
    switched.setData(watering, true, {});
    theme().setAppearance(Appearance::dark);
    WateredCard built;
    built.setData(watering, true, {});
    const StateColors seen = switched.findChild<VuvAvatar *>()->effectiveColors();
    QCOMPARE(seen, built.findChild<VuvAvatar *>()->effectiveColors());
    theme().setAppearance(Appearance::light);
    WateredCard light;
    light.setData(watering, true, {});
    // Proves the comparison above means something: if both themes gave the same colours, a card
    // that ignored the change would pass too.
    QVERIFY(!(seen == light.findChild<VuvAvatar *>()->effectiveColors()));
    QCOMPARE(switched.findChild<VuvAvatar *>()->effectiveColors(), light.findChild<VuvAvatar *>()->effectiveColors());
}

void tst_TodayScreen::sideCardsEnterInTurn_data()
{
    QTest::addColumn<bool>("watering");
    QTest::addColumn<bool>("holiday");
    QTest::addColumn<QList<int>>("delays"); // watered, tiles, holiday; -1: not shown

    // A card that is not shown takes no turn. Without a watering the tiles move up to k = 0 and
    // enter after 80 ms, and the holiday card follows at k = 1 after 120 ms.
    QTest::newRow("all three") << true << true << QList<int>{80, 120, 160};
    QTest::newRow("no watering") << false << true << QList<int>{-1, 80, 120};
    QTest::newRow("no holiday") << true << false << QList<int>{80, 120, -1};
    QTest::newRow("tiles alone") << false << false << QList<int>{-1, 80, -1};
}

// Side card k of those shown enters after 80 + 40·k ms.
void tst_TodayScreen::sideCardsEnterInTurn()
{
    QFETCH(bool, watering);
    QFETCH(bool, holiday);
    QFETCH(QList<int>, delays);
    StateHarness h;
    h.clock.setNow(kMonday);
    scriptEmployee(h.server);
    // The default script supplies both a watering and a holiday, so rows that lack one replace
    // that answer with an empty list.
    if (!watering)
        h.server.on("GET", "/api/me/notifications", Reply::json(200, obj(R"({"unread":0,"notifications":[]})")));
    if (!holiday)
        h.server.on("GET", "/api/holidays", Reply::json(200, obj(R"({"holidays":[]})")));
    auto &c = h.start({memoryGarden(), StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    // Everything loads before the page first shows, as on a return to it.
    TodayPage page(c, 900, false);
    QTRY_VERIFY(page.screen->gardenCard() && page.screen->statTiles());
    QTRY_VERIFY(c.read(notificationsProvider).hasValue() && c.read(gardenProvider).hasValue());
    QCoreApplication::processEvents();
    page.window->show();
    QList<int> seen;
    for (QWidget *card :
         {static_cast<QWidget *>(page.screen->wateredCard()), static_cast<QWidget *>(page.screen->statTiles()),
          static_cast<QWidget *>(page.screen->holidayCard())}) {
        // The delay belongs to the animated wrapper around the card, not to the card. Its
        // visibility can be read only now, because a child of a hidden window is not visible
        // either.
        auto *entry = qobject_cast<EnterUp *>(card->parentWidget());
        QVERIFY(entry);
        seen << (entry->isVisible() ? entry->delayMs() : -1);
    }
    QCOMPARE(seen, delays);
}

// Lays out the cards in their different states, at two widths and in both themes, and fails if the
// part check finds any fault. It uses models directly, so states that would take a long script are
// a few fields here.
void tst_TodayScreen::renderCards()
{
    QuietStage stage;
    struct Case
    {
        QString name;
        GardenModel model;
        FiledInfo filed;
    };
    GardenModel missed = monday();
    missed.context = TodayContext::missed;
    missed.missed = MissedDay{u"2025-06-06"_s, true, true};
    missed.shieldsLeft = 1;
    GardenModel leave = monday();
    leave.context = TodayContext::leave;
    leave.todayCode = AttendanceCode::earnedLeave;
    GardenModel holiday = monday();
    holiday.context = TodayContext::off;
    holiday.holidayName = u"Bakrid"_s;
    GardenModel filed = monday();
    filed.filedToday = true;
    filed.streak = 12;
    filed.bloomsThisMonth = 6;
    // One model serves four cases. What tells queued, sending, checking and kept apart is the
    // filing information passed beside it, not the model.
    GardenModel queued = monday();
    queued.queuedToday = true;
    const QList<Case> cases{
        {u"normal"_s, monday(), {}},
        {u"missed_shield"_s, missed, {}},
        {u"leave"_s, leave, {}},
        {u"holiday"_s, holiday, {}},
        {u"filed_12"_s, filed, FiledInfo{u"9:05 AM"_s, u"11:59 PM"_s, false}},
        {u"queued"_s, queued, FiledInfo{{}, std::nullopt, true}},
        {u"sending"_s, queued, FiledInfo{{}, std::nullopt, false, FiledInfo::Stage::sending}},
        {u"checking"_s, queued, FiledInfo{{}, std::nullopt, true, FiledInfo::Stage::checking}},
        {u"kept"_s, queued, FiledInfo{{}, std::nullopt, true, FiledInfo::Stage::waiting}},
        {u"sent_back"_s, filed,
         FiledInfo{u"9:05 AM"_s, std::nullopt, false, FiledInfo::Stage::sentBack, u"Meera Iyer"_s}}};
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        theme().setAppearance(appearance);
        for (const Case &k : cases) {
            // As wide as a phone's column and as a wide window's.
            for (const int width : {328, 440}) {
                GardenCard card({}, {});
                card.setData(cardData(k.model, k.filed));
                // The height is asked for after the data is set, because the texts and rows of a
                // state decide how tall the card wants to be.
                card.resize(width, card.sizeHint().height());
                card.show();
                finishMotion();
                const QStringList faults = partFaults(card);
                // The message names the case and the width, for example "sent_back at 328", as one
                // loop covers all combinations and the line alone would not tell which failed.
                QVERIFY2(faults.isEmpty(), qPrintable(k.name + u" at %1: "_s.arg(width) + faults.join(u"; "_s)));
            }
        }
        // The plain card is checked at one width per theme. It splits what the garden card says in
        // one row into a headline and a separate text for the editing limit.
        PlainTodayCard plain({}, {});
        plain.setData(filed, FiledInfo{u"9:05 AM"_s, u"11:59 PM"_s, false});
        QCOMPARE(plain.headlineText(), u"Filed at 9:05 AM \u2713"_s);
        QCOMPARE(plain.tillText(), u"Editable till 11:59 PM"_s);
        plain.resize(440, plain.sizeHint().height());
        plain.show();
        finishMotion();
        QCOMPARE(partFaults(plain), QStringList());
    }
}

// The test class with Q_OBJECT is defined in this source file and not in a header, so the
// generated moc code has to be included after it; without that the program does not link.
QTEST_MAIN(tst_TodayScreen)
#include "tst_today_screen.moc"
