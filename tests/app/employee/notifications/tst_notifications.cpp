/*
 * Tests an employee's notifications page: the plain functions that choose routes, day groups and
 * row texts, single rows on their own, and the whole screen against a test server. The screen
 * tests share one path: build a harness, fix its clock at noon, register the server's answers,
 * start, show the screen and wait until it reports the feed. After that wait they press rows or
 * the button, then compare what the page shows with the requests the server recorded. Sample times
 * are mostly written in UTC but grouped and shown in local time, so expected values depend on the
 * zone set before the first test.
 */
#include "../payslips/PayslipsFixture.h"

#include "Contrast.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"

#include "features/employee/notifications/NotificationRow.h"
#include "features/employee/notifications/NotificationText.h"
#include "features/employee/notifications/NotificationsScreen.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"

#include <QAccessible>

#include <ctime>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The creation time stays a string, as the server would send it, so a test can also pass one that
// does not parse. The defaults give an unread notification with no link and no body.
AppNotification note(qint64 id, const QString &kind, const QString &createdAt, bool read = false,
                     const QString &link = {}, const QString &title = u"Title"_s, const QString &body = {})
{
    AppNotification n;
    n.id = id;
    n.kind = kind;
    n.title = title;
    n.body = body;
    n.link = link;
    n.createdAt = createdAt;
    n.read = read;
    return n;
}

// Builds the body of the feed's GET answer. The unread total is counted from the list itself, so
// the two cannot disagree: the sample feed gives 3.
QJsonObject feedAnswer(const QList<AppNotification> &feed)
{
    QJsonArray list;
    int unread = 0;
    for (const AppNotification &n : feed) {
        list.append(n.toJson());
        unread += n.read ? 0 : 1;
    }
    return QJsonObject{{"unread", unread}, {"notifications", list}};
}

// The screen tests count on this mix. In India's time ids 1 and 2 fall on 15 March (10:00 and
// 11:30) and 3, 4 and 5 on earlier days, while 1, 2 and 4 are unread. Changing a time or a read
// flag changes the expected groups, the count of 3 and the ids sent by "mark all".
QList<AppNotification> sampleFeed()
{
    return {note(1, u"reminder"_s, u"2025-03-15T04:30:00Z"_s, false, u"today"_s, u"Time to water the garden"_s),
            note(2, u"comment"_s, u"2025-03-15T06:00:00Z"_s, false, u"report:2025-03-14"_s,
                 u"Meera commented on your 14 Mar report"_s, u"Great progress on the site survey"_s),
            note(3, u"payslip"_s, u"2025-03-14T12:00:00Z"_s, true, u"payslip:2025-02"_s,
                 u"Your February payslip is ready"_s, u"Net pay ₹42,150.00"_s),
            note(4, u"sent_back"_s, u"2025-03-13T09:00:00Z"_s, false, u"report:2025-03-12"_s,
                 u"Meera sent back your 12 Mar report"_s, u"Add the client's name"_s),
            note(5, u"approved"_s, u"2025-03-10T09:00:00Z"_s, true, QString(), u"Your report was approved"_s)};
}

// A local time with no zone of its own, so it is noon in India only once initTestCase has set the
// zone. It lies after every sample time, the latest being 11:50 on the same day.
QDateTime istNoon()
{
    return QDateTime(QDate(2025, 3, 15), QTime(12, 0));
}

} // namespace

// Qt Test runs the private slots as tests, calling a slot named with _data first to fill the rows
// for its namesake. initTestCase runs once before them all, and cleanup after each test function
// or data row.
class tst_Notifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // The theme is one shared instance, so a dark row would otherwise leave its appearance to the
    // tests after it, even when it fails halfway.
    void cleanup() { Theme::instance().setAppearance(Appearance::light); }
    void routes_data();
    void routes();
    void groupsByLocalDay();
    void rowTexts();
    void openMarksOnceAndFollows();
    void linkThatLeadsNowhere();
    void markAllSendsTheShownIds();
    void markAllFailureRestores();
    void markAllAnsweredLate_data();
    void markAllAnsweredLate();
    void renders_data();
    void renders();
    void timeShowsWhenTheTextIsCut_data();
    void timeShowsWhenTheTextIsCut();
    void tileStandsApartOnTheUnreadTint_data();
    void tileStandsApartOnTheUnreadTint();
};

// The zone must be set before any time is turned into local time; tzset makes the C library read
// the new value. With another zone the day groups and the expected "11:30 AM" would differ.
void tst_Notifications::initTestCase()
{
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    registerFonts();
}

// An empty route stands for a link that leads nowhere. Besides the good forms, the rows try days
// and months that match the pattern but do not exist, such as 30 February and month 13, and a path
// in place of a day.
void tst_Notifications::routes_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("route");
    QTest::newRow("today") << "today"
                           << "/today";
    QTest::newRow("report") << "report:2025-03-14"
                            << "/reports/2025-03-14";
    QTest::newRow("report without a day") << "report:"
                                          << "";
    QTest::newRow("report on a day that is not") << "report:2025-02-30"
                                                 << "";
    QTest::newRow("report with a path") << "report:../x"
                                        << "";
    QTest::newRow("payslip") << "payslip:2025-03"
                             << "/payslips/2025-03";
    QTest::newRow("payslip of month 13") << "payslip:2025-13"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("other") << "other"
                           << "";
}

void tst_Notifications::routes()
{
    QFETCH(QString, link);
    QFETCH(QString, route);
    // A missing route becomes an empty string here, so one column can serve both the links that
    // lead somewhere and those that do not.
    QCOMPARE(routeForLink(link).value_or(QString()), route);
}

// The first two times lie two minutes apart on the same UTC day, yet on either side of midnight in
// India: 18:31 plus 5:30 is 00:01 on the 15th. An unreadable time goes to the earlier group rather
// than being dropped, and a time with its own offset is read by that offset. Each group keeps the
// feed's order.
void tst_Notifications::groupsByLocalDay()
{
    const QList<AppNotification> feed{note(1, u"x"_s, u"2025-03-14T18:31:00Z"_s), // 00:01 on the 15th in India
                                      note(2, u"x"_s, u"2025-03-14T18:29:00Z"_s), // 23:59 on the 14th
                                      note(3, u"x"_s, u"not a time"_s),
                                      note(4, u"x"_s, u"2025-03-15T10:00:00+05:30"_s)};
    const NotificationGroups groups = groupByDay(feed, QDate(2025, 3, 15));
    QList<qint64> today;
    for (const auto &n : groups.today)
        today << n.id;
    QList<qint64> earlier;
    for (const auto &n : groups.earlier)
        earlier << n.id;
    QCOMPARE(today, (QList<qint64>{1, 4}));
    QCOMPARE(earlier, (QList<qint64>{2, 3}));
}

// The reminder's title gets the given name in front, while a comment's title stays as sent.
// Comments, send-backs and replies have their body quoted; the payslip's does not. The detail ends
// with the clock time for today and the day for earlier ones. A missing body or unreadable time is
// left out together with its separator, so no stray dot remains.
void tst_Notifications::rowTexts()
{
    const QDate today(2025, 3, 15);
    const QList<AppNotification> feed = sampleFeed();
    QCOMPARE(notificationTitle(feed[0], u"Mitthu"_s), u"Mitthu: Time to water the garden"_s);
    QCOMPARE(notificationTitle(feed[1], u"Mitthu"_s), feed[1].title);
    QCOMPARE(notificationDetail(feed[1], today), u"“Great progress on the site survey” · 11:30 AM"_s);
    QCOMPARE(notificationDetail(feed[2], today), u"Net pay ₹42,150.00 · 14 Mar"_s);
    QCOMPARE(notificationDetail(feed[3], today), u"“Add the client's name” · 13 Mar"_s);
    QCOMPARE(notificationDetail(feed[4], today), u"10 Mar"_s);
    QCOMPARE(notificationDetail(note(9, u"reply"_s, u"bad"_s, false, {}, u"t"_s, u"Thanks"_s), today), u"“Thanks”"_s);
}

// Follows presses on unread and read rows. Pressing an unread row sends its id once and follows
// the link; pressing it again follows the link without sending anything more.
void tst_Notifications::openMarksOnceAndFollows()
{
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(sampleFeed())));
    t.h.server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{{"ok", true}}));
    auto &c = t.start();
    QStringList went;
    QStringList pushed;
    auto *screen = new NotificationsScreen(&c);
    screen->setNavigation(
        {.go = [&](const QString &to) { went << to; }, .push = [&](const QString &to) { pushed << to; }});
    t.show(screen);
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);
    QCOMPARE(screen->todayIds(), (QList<qint64>{1, 2}));
    QCOMPARE(screen->earlierIds(), (QList<qint64>{3, 4, 5}));
    QCOMPARE(screen->unreadCount(), 3);
    QVERIFY(screen->markAllButton()->isVisibleTo(screen));

    // The comment: one read mark, then its report above this page.
    screen->row(2)->press();
    // Checked with no wait: the row turns read at the press, before the server has answered.
    QVERIFY(!screen->row(2)->isUnread());
    QCOMPARE(pushed, QStringList{"/reports/2025-03-14"});
    screen->row(2)->press();
    QCOMPARE(pushed, (QStringList{"/reports/2025-03-14", "/reports/2025-03-14"}));
    // Two requests are the feed's GET and the read POST, so by now the POST has been recorded and
    // can be counted.
    QTRY_VERIFY(t.h.server.count() >= 2);
    int posts = 0;
    for (const RecordedRequest &r : t.h.server.requests())
        if (r.method == "POST") {
            ++posts;
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), (QJsonObject{{"ids", QJsonArray{2}}}));
        }
    QCOMPARE(posts, 1);

    // "today" goes, leaving no page beneath; a notification already read sends nothing.
    screen->row(3)->press();
    QCOMPARE(pushed.last(), u"/payslips/2025-02"_s);
    screen->row(1)->press();
    QCOMPARE(went, QStringList{"/today"});
    // Counts afresh on each call, since the wait below evaluates it repeatedly until the POST
    // arrives. The total of 2 is one for id 2 and one for id 1; the already read id 3 adds none.
    const auto postCount = [&] {
        int n = 0;
        for (const RecordedRequest &r : t.h.server.requests())
            n += r.method == "POST" ? 1 : 0;
        return n;
    };
    QTRY_COMPARE(postCount(), 2);
}

// A row whose link gives no route can still be pressed, and that marks it read without navigating.
// Being the only unread notification, it also takes the "mark all" button away with it.
void tst_Notifications::linkThatLeadsNowhere()
{
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    QList<AppNotification> feed{note(7, u"mystery"_s, u"2025-03-15T04:30:00Z"_s, false, u"report:../x"_s)};
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(feed)));
    t.h.server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{{"ok", true}}));
    auto &c = t.start();
    QStringList led;
    auto *screen = new NotificationsScreen(&c);
    // Both ways of navigating write to one list, so a single emptiness check covers them.
    screen->setNavigation({.go = [&](const QString &to) { led << to; }, .push = [&](const QString &to) { led << to; }});
    t.show(screen);
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);
    NotificationRow *row = screen->row(7);
    QVERIFY(!row->leadsSomewhere());
    // Assistive technology must not announce the row as a button, as it opens nothing. The name is
    // read before the press because it starts with the unread state.
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(row);
    QVERIFY(a11y);
    QVERIFY(a11y->role() != QAccessible::Button);
    QVERIFY(a11y->text(QAccessible::Name).startsWith(u"Unread. "_s));
    row->press();
    QVERIFY(led.isEmpty());
    QVERIFY(!row->isUnread());
    QVERIFY(!screen->markAllButton()->isVisibleTo(screen));
}

// "Mark all" must name the notifications the page was showing, not everything the server holds, or
// one that arrived in between would be marked read unseen.
void tst_Notifications::markAllSendsTheShownIds()
{
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(sampleFeed())));
    t.h.server.on("POST", "/api/me/notifications/read", Reply::json(200, QJsonObject{{"ok", true}}));
    auto &c = t.start();
    auto *screen = t.show(new NotificationsScreen(&c));
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);

    // Meanwhile the server has a new one the page has not seen.
    QList<AppNotification> later = sampleFeed();
    // The next feed answer describes the server after the POST: the five old ones read, plus a new
    // unread one. It replaces the first answer before the click, so the reload that follows the
    // click receives it.
    for (AppNotification &n : later)
        n.read = true;
    later.prepend(note(8, u"reviewed"_s, u"2025-03-15T06:20:00Z"_s, false, u"report:2025-03-14"_s,
                       u"Meera reviewed your 14 Mar report"_s));
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(later)));

    screen->markAllButton()->click();
    // The page drops to 0 at once, without waiting for the server.
    QCOMPARE(screen->unreadCount(), 0);
    QVERIFY(!screen->markAllButton()->isVisibleTo(screen));
    // Row 8 exists only after the page has loaded the second answer, so this wait also marks the
    // end of the reload.
    QTRY_VERIFY(screen->row(8));
    const RecordedRequest *post = nullptr;
    for (const RecordedRequest &r : t.h.server.requests())
        if (r.method == "POST")
            post = &r;
    QVERIFY(post);
    // Ids 1, 2 and 4 are the unread ones in feed order. Ids 3 and 5 were already read, and 8 was
    // not on the page.
    QCOMPARE(QJsonDocument::fromJson(post->body).object(), (QJsonObject{{"ids", QJsonArray{1, 2, 4}}}));
    // The new one shows what the server says: unread.
    QVERIFY(screen->row(8)->isUnread());
    QVERIFY(!screen->row(1)->isUnread());
    QCOMPARE(screen->unreadCount(), 1);
}

// A refused POST undoes the early marking. The count goes 3, 0, then 3 again, and the server's own
// error text is shown to the person.
void tst_Notifications::markAllFailureRestores()
{
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(sampleFeed())));
    t.h.server.on("POST", "/api/me/notifications/read", Reply::json(500, QJsonObject{{"error", "Try later"}}));
    auto &c = t.start();
    auto *screen = t.show(new NotificationsScreen(&c));
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);
    screen->markAllButton()->click();
    QCOMPARE(screen->unreadCount(), 0);
    QTRY_COMPARE(t.snack(), u"Try later"_s);
    // Not a waiting check: the rows must already be restored when the error appears.
    QCOMPARE(screen->unreadCount(), 3);
    QVERIFY(screen->row(1)->isUnread());
    QVERIFY(screen->markAllButton()->isVisibleTo(screen));
}

void tst_Notifications::markAllAnsweredLate_data()
{
    QTest::addColumn<int>("lateMs"); // after the client gave up, the server marks them
    QTest::addColumn<bool>("done");  // within the check's bound
    QTest::addColumn<bool>("left");  // the person goes to another page while it checks, and comes back
    QTest::newRow("done late") << kLateBy << true << false;
    // 400 seconds lies beyond the time the page goes on checking, so it gives up before the server
    // would apply the write.
    QTest::newRow("never done") << 400000 << false << false;
    QTest::newRow("done late, left while checking") << kLateBy << true << true;
}

// "Mark all read" whose answer was lost: the page keeps them shown read under
// a pending note while it checks, and ends with what the server holds: all
// read (the server did it) or all back as they were (it could not confirm).
void tst_Notifications::markAllAnsweredLate()
{
    QFETCH(int, lateMs);
    QFETCH(bool, done);
    QFETCH(bool, left);
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    QList<AppNotification> feed = sampleFeed();
    // The answer is built from the feed when this is called, not when a request comes in, so it
    // must be called again after the feed changes.
    const auto serve = [&] { t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(feed))); };
    serve();
    // When the delay has passed, the server marks its feed as read and serves it anew. From then
    // on a check that fetches the feed can see that the write went through.
    t.h.server.onWrite("POST", "/api/me/notifications/read",
                       lateWrite(
                           [&] {
                               for (AppNotification &n : feed)
                                   n.read = true;
                               serve();
                           },
                           lateMs));
    // The shortened response limit makes the client give up on the POST long before the late write
    // is applied.
    auto &c = t.start(nullptr, {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    auto *screen = t.show(new NotificationsScreen(&c));
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);
    // Bars that are already leaving are skipped, since they can still be children of the window
    // while they go.
    const auto pendingSnacks = [&] {
        int n = 0;
        for (const SnackBar *bar : t.window.findChildren<SnackBar *>())
            n += bar->kind() == SnackKind::pending && !bar->isLeaving();
        return n;
    };
    screen->markAllButton()->click();
    QVERIFY(waitForLoss(t.h.server, "POST", "/api/me/notifications/read"));
    // Still checking, past a plain snack's time: shown read, under a pending note.
    t.h.clock.advance(4500);
    QVERIFY(waitForChecks());
    // The server has applied nothing yet, so the count of 0 below comes from the page's own
    // marking and not from a reloaded feed.
    QCOMPARE(t.h.server.applied("POST", "/api/me/notifications/read"), 0);
    QCOMPARE(t.snack(), writeCheckingText());
    QCOMPARE(OverlayHost::of(&t.window)->snackBar()->kind(), SnackKind::pending);
    QCOMPARE(screen->unreadCount(), 0);
    if (left) {
        // The pending note speaks of this page: it never follows the person
        // to another one, though the check goes on.
        screen->hide();
        // Waits, as the note may take a moment to go. The page is then shown again, and the
        // outcome must still be reported.
        QTRY_COMPARE(pendingSnacks(), 0);
        screen->show();
    }
    const QString outcome = done ? NotificationsScreen::markedLateText() : writeUnconfirmedText();
    QVERIFY(checkUntil(t.h.clock, [&] { return t.snack() == outcome; }));
    QCOMPARE(OverlayHost::of(&t.window)->snackBar()->kind(), done ? SnackKind::success : SnackKind::error);
    QCOMPARE(pendingSnacks(), 0);
    // Checking must not send the write a second time: one POST whatever the outcome.
    QCOMPARE(t.h.server.requestCount("POST", u"/api/me/notifications/read"_s), 1);
    QCOMPARE(t.h.server.applied("POST", "/api/me/notifications/read"), done ? 1 : 0);
    // What the page shows is what the server holds.
    QTRY_COMPARE(screen->unreadCount(), done ? 0 : 3);
    QCOMPARE(screen->row(1)->isUnread(), !done);
    QCOMPARE(screen->markAllButton()->isVisibleTo(screen), !done);
}

void tst_Notifications::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Runs the shared page checks on the sample feed in each appearance. The appearance is set before
// the screen is built, and motion is finished first so that the checks see the settled page rather
// than a frame halfway through.
void tst_Notifications::renders()
{
    QFETCH(bool, dark);
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    PayslipsHarness t;
    t.h.clock.setNow(istNoon());
    t.h.server.on("GET", "/api/me/notifications", Reply::json(200, feedAnswer(sampleFeed())));
    auto &c = t.start();
    auto *screen = t.show(new NotificationsScreen(&c), {420, 620});
    QTRY_COMPARE(screen->shows(), NotificationsScreen::Shows::feed);
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QCoreApplication::processEvents();
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(t.window);
}

// The long body is repeated three times for the 700 px row so that it overflows there too. The
// short one proves that nothing is cut when there is room. The no-break space in the time keeps
// "11:30" and "AM" on one line.
void tst_Notifications::timeShowsWhenTheTextIsCut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("cut");
    const QString longBody = u"Please add the client's name, the site address and the order value to each of the "
                             u"visits you filed this week, then send the report again"_s;
    QTest::newRow("phone, cut at two lines") << 360 << longBody << u"11:30\u00A0AM"_s << true;
    QTest::newRow("wide, cut at two lines") << 700 << longBody.repeated(3) << u"11:30\u00A0AM"_s << true;
    QTest::newRow("phone, whole") << 360 << u"Add the client's name"_s << u"11:30\u00A0AM"_s << false;
}

// A detail cut at its second line still ends with its time, kept whole.
void tst_Notifications::timeShowsWhenTheTextIsCut()
{
    QFETCH(int, width);
    QFETCH(QString, body);
    QFETCH(QString, time);
    QFETCH(bool, cut);
    const AppNotification n = note(4, u"sent_back"_s, u"2025-03-15T06:00:00Z"_s, false, u"report:2025-03-12"_s,
                                   u"Meera sent back your 12 Mar report"_s, body);
    NotificationRow row(n);
    // The data goes in before the resize, as the height for a width depends on the text. The day
    // given is the notification's own, so the detail ends with a clock time and not a date.
    row.setData(n, u"Revov"_s, true, istNoon().date());
    row.resize(width, row.heightForWidth(width));
    const QString shown = row.shownDetail();
    QVERIFY2(shown.endsWith(u" · "_s + time), qPrintable(shown));
    // One line break at most means two lines at most. The ellipsis, U+2026, must appear exactly
    // when the text was cut.
    QVERIFY(shown.count(u'\n') <= 1);
    QCOMPARE(shown.contains(QChar(0x2026)), cut);
}

// Makes eight rows: four kinds in each of the two appearances.
void tst_Notifications::tileStandsApartOnTheUnreadTint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("kind");
    for (const bool dark : {false, true})
        for (const QString &kind : {u"comment"_s, u"approved"_s, u"reminder"_s, u"sent_back"_s})
            QTest::addRow("%s, %s", dark ? "dark" : "light", qPrintable(kind)) << dark << kind;
}

// An unread row is tinted; its kind's tile keeps standing apart from the
// tint, and its icon reads on the tile.
void tst_Notifications::tileStandsApartOnTheUnreadTint()
{
    QFETCH(bool, dark);
    QFETCH(QString, kind);
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    const AppNotification n = note(2, kind, u"2025-03-15T06:00:00Z"_s, false, u"today"_s, u"Title"_s, u"Body"_s);
    NotificationRow row(n);
    row.setData(n, u"Revov"_s, true, istNoon().date());
    row.resize(360, row.heightForWidth(360));
    row.show();
    // Both colours are read from a still picture, so motion must end before the grab, or a blend
    // could be measured.
    finishMotion();
    const QImage shot = row.grab().toImage();
    // Inside the 42 px tile at (12, 12), above its icon; and the tint left of it.
    const QColor tile = shot.pixelColor(33, 15);
    const QColor tint = shot.pixelColor(5, row.height() / 2);
    // Apart in colour, not only in lightness: a green tile on the lilac tint
    // stands out as well as a darker lilac one.
    const double apart = std::hypot(tile.red() - tint.red(), tile.green() - tint.green(), tile.blue() - tint.blue());
    QVERIFY2(apart >= 25, qPrintable(u"tile %1 on %2: %3 apart"_s.arg(tile.name(), tint.name()).arg(apart)));
}

// Supplies main with the application object that the widgets need. The generated moc code is
// included after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_Notifications)
#include "tst_notifications.moc"
