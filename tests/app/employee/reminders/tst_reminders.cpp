/*
 * Checks on which days and with which text an employee is reminded to report, and what is handed
 * to the desktop. The arithmetic of the times is tested on reminderSlots() alone; most other tests
 * run the scheduler provider in a container and read the cancel and schedule calls back as lines
 * of text. ReminderHarness registers default answers, the test changes them, start() builds the
 * container and run() waits for one decision. A run's value is the number of reminders scheduled,
 * or -1 for a failure. Attendance comes from file-wide tables which the harness clears, so they
 * are filled after it is built.
 */
#include "../../data/api/ApiFixtures.h"
#include "../../state/StateFixture.h"

#include "AsyncTest.h"
#include "FakeSystemctl.h"
#include "RecordingNotifications.h"
#include "data/api/ApiError.h"
#include "data/session/SessionStore.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reminders/ReminderService.h"
#include "features/employee/reminders/ReminderSlots.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/SystemdUserTimers.h"
#include "state/OutboxController.h"
#include "state/ReportProviders.h"

#include <QJsonArray>
#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

// Monday 10 March 2025, 17:00.
const QDateTime kNow(QDate(2025, 3, 10), QTime(17, 0));

// The calls that take back a whole week, one id for each of seven days. A run cancels all of them
// before it schedules, so that a week with fewer reminders leaves none of the earlier ones behind.
QStringList allCancels()
{
    QStringList out;
    for (int id = 7000; id <= 7006; ++id)
        out << u"cancel %1"_s.arg(id);
    return out;
}

// Attendance months as the test sets them; a listed month fails.
QHash<QString, MyAttendance> s_months;
// Both tables are file-wide because the provider override below captures nothing; the constructor
// of ReminderHarness empties them.
QSet<QString> s_failingMonths;

// Weekdays count from 1 for Monday, so 7 makes Sunday the only weekly off. That is why a week from
// Monday 10 March gives six reminders where nothing else blocks a day.
MyAttendance monthOf(const QString &key, QList<AttendanceDay> days = {}, QList<Holiday> holidays = {})
{
    MyAttendance m;
    m.month = key;
    m.weeklyOffs = {7};
    m.days = std::move(days);
    m.holidays = std::move(holidays);
    return m;
}

// Puts a look into the two tables in place of the attendance request. A month that was not set
// comes back empty with Sundays off, not as an error, so a test writes down only the days it cares
// about.
Override scriptedAttendance()
{
    return myAttendanceProvider.overrideWith([](Ref, QString month) -> QCoro::Task<MyAttendance> {
        // The lambda is a coroutine because of its co_return, so the exception comes out where the
        // month is awaited, as it would from a request that failed.
        if (s_failingMonths.contains(month))
            throw NetworkError(u"Couldn't reach the server."_s);
        co_return s_months.value(month, monthOf(month));
    });
}

AttendanceDay marked(const QString &day, AttendanceCode code)
{
    AttendanceDay d;
    d.date = day;
    d.code = code;
    return d;
}

// Changes only the date of the fixture's report and leaves its other fields as they are.
QJsonObject reportOn(const QString &day)
{
    QJsonObject r = report();
    r["reportDate"] = day;
    return r;
}

// Server, clock, notifications and preferences belong to one harness, but the attendance tables
// are common to all: building a second harness wipes what was entered for the first.
struct ReminderHarness
{
    StateHarness h;
    RecordingNotifications notifications;
    // Held here as well as by the container, so a test can save preferences before start() and
    // have the first run see them.
    std::shared_ptr<GardenPrefsStore> garden = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    QObject root;

    ReminderHarness()
    {
        // The time comes first, since the slots are counted from it. The answers that follow stand
        // for an employee with no reports, default settings, no holidays and no streak, which
        // gives six reminders from Monday to Saturday at 18:30.
        h.clock.setNow(kNow);
        s_months.clear();
        s_failingMonths.clear();
        h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{}}}));
        h.server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
        h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", QJsonArray{}}}));
        h.server.on("GET", "/api/me/streak", Reply::json(200, obj(R"({"streak":{"current":0}})")));
    }
    // Without a session the container gets one that knows the server's address but has neither
    // token nor account, the same as being signed out.
    ProviderContainer &start(const std::optional<SessionState> &session)
    {
        return h.start({StateHarness::fixedSession(session.value_or(SessionState{h.server.url(), {}, {}, false})),
                        localNotificationsProvider.overrideWithValue(&notifications),
                        gardenStoreProvider.overrideWithValue(garden), scriptedAttendance()});
    }
    // One run of the scheduler as the root view keeps it; its value, or -1 when it failed.
    int run(ProviderContainer &c)
    {
        // The session and the garden's store first, so that one run decides.
        await(c.future(sessionProvider));
        await(c.future(gardenStoreProvider));
        // Watching, rather than reading once, keeps the scheduler alive, so it runs again by
        // itself when data it depends on changes; bodyFollowsTodaysStreak() relies on that.
        c.watch(&root, reminderSchedulerProvider, [](const AsyncValue<int> &) {});
        // A failed run leaves this at -1, which no count can be, so a failure stays distinct from
        // a run that had nothing to schedule.
        int value = -1;
        try {
            value = await(c.future(reminderSchedulerProvider));
        } catch (...) {
        }
        return value;
    }
    SessionState employee() const { return h.signedInAs(employeeAccount()); }
};

} // namespace

class tst_Reminders : public QObject
{
    Q_OBJECT

private slots:
    void timesOfDay_data();
    void timesOfDay();
    void gating_data();
    void gating();
    void earlierRunsRemindersFollowTheSession_data();
    void earlierRunsRemindersFollowTheSession();
    void bodies_data();
    void bodies();
    void bodyFollowsTodaysStreak();
    void requiredDataFailing_data();
    void requiredDataFailing();
    void optionalDataFailing();
    void skippedDays();
    void queuedReportKeepsTodaysReminder();
    void slotPassingDuringHandOver();
    void staleRunNeverReachesTheService();
    void tapsCarryThePayload();
};

// `offs` holds weekdays from 1, Monday, to 7, Sunday. The window is always seven days long and
// starts today; a day that is past, skipped or off drops out and is not made up for by a later
// one.
void tst_Reminders::timesOfDay_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QSet<QString>>("skip");
    QTest::addColumn<QList<qint64>>("offs");
    QTest::addColumn<QStringList>("times");

    // Writes a day of March 2025 in the format timesOfDay() uses for its results.
    const auto at = [](int day, const char *hm) { return u"2025-03-%1 %2"_s.arg(day, 2, 10, QChar(u'0')).arg(hm); };
    const QDateTime seven(QDate(2025, 3, 10), QTime(19, 0));
    QTest::newRow("18:30 at 17:00") << u"18:30"_s << kNow << QSet<QString>{} << QList<qint64>{}
                                    << QStringList{at(10, "18:30"), at(11, "18:30"), at(12, "18:30"), at(13, "18:30"),
                                                   at(14, "18:30"), at(15, "18:30"), at(16, "18:30")};
    // At 19:00 Monday's slot has gone by. The window still ends on Sunday 16 March, so six times
    // remain.
    QTest::newRow("18:30 at 19:00: today gone") << u"18:30"_s << seven << QSet<QString>{} << QList<qint64>{}
                                                << QStringList{at(11, "18:30"), at(12, "18:30"), at(13, "18:30"),
                                                               at(14, "18:30"), at(15, "18:30"), at(16, "18:30")};
    // A time later than 21:00 is brought back to 21:00. The offs 6 and 7 take out Saturday 15 and
    // Sunday 16 March, which leaves five days.
    QTest::newRow("22:15 → 21:00") << u"22:15"_s << kNow << QSet<QString>{} << QList<qint64>{6, 7}
                                   << QStringList{at(10, "21:00"), at(11, "21:00"), at(12, "21:00"), at(13, "21:00"),
                                                  at(14, "21:00")};
    // A text that has the form of a time but isn't one ends at the same upper limit, not at the
    // default of 18:30.
    QTest::newRow("25:99 → 21:00") << u"25:99"_s << kNow << QSet<QString>{} << QList<qint64>{6, 7}
                                   << QStringList{at(10, "21:00"), at(11, "21:00"), at(12, "21:00"), at(13, "21:00"),
                                                  at(14, "21:00")};
    // An hour without minutes is accepted and raised to the earliest time, 09:30. At 17:00 that
    // has passed for Monday, so the list starts on Tuesday the 11th.
    QTest::newRow("9 → 09:30, from Tuesday")
        << u"9"_s << kNow << QSet<QString>{} << QList<qint64>{6, 7}
        << QStringList{at(11, "09:30"), at(12, "09:30"), at(13, "09:30"), at(14, "09:30")};
    // With no number to read, the time falls back to 18:30.
    QTest::newRow("abc → 18:30") << u"abc"_s << kNow << QSet<QString>{} << QList<qint64>{6, 7}
                                 << QStringList{at(10, "18:30"), at(11, "18:30"), at(12, "18:30"), at(13, "18:30"),
                                                at(14, "18:30")};
    QTest::newRow("skip set") << u"18:30"_s << kNow << QSet<QString>{u"2025-03-11"_s, u"2025-03-13"_s}
                              << QList<qint64>{6, 7} << QStringList{at(10, "18:30"), at(12, "18:30"), at(14, "18:30")};
    // Seven days from Friday 28 March reach to 3 April. Saturday 29 and Sunday 30 fall out, and
    // five days remain across the end of the month.
    QTest::newRow("month end rolls over")
        << u"18:30"_s << QDateTime(QDate(2025, 3, 28), QTime(8, 0)) << QSet<QString>{} << QList<qint64>{6, 7}
        << QStringList{at(28, "18:30"), at(31, "18:30"), u"2025-04-01 18:30"_s, u"2025-04-02 18:30"_s,
                       u"2025-04-03 18:30"_s};
}

void tst_Reminders::timesOfDay()
{
    QFETCH(QString, time);
    QFETCH(QDateTime, now);
    QFETCH(QSet<QString>, skip);
    QFETCH(QList<qint64>, offs);
    QFETCH(QStringList, times);
    // The times are compared as a list, so their order counts as well as the days.
    QStringList got;
    for (const QDateTime &at : reminderSlots(time, now, skip, offs))
        got << at.toString(u"yyyy-MM-dd HH:mm"_s);
    QCOMPARE(got, times);
}

void tst_Reminders::gating_data()
{
    QTest::addColumn<QString>("who");

    QTest::newRow("signed out") << u"out"_s;
    QTest::newRow("staff") << u"staff"_s;
    QTest::newRow("password change required") << u"password"_s;
    QTest::newRow("reminders off") << u"off"_s;
}

// Scheduling nothing is not enough: reminders may be left from an earlier session, so all seven
// ids must be cancelled. The count of 0 requests shows that session and preferences are looked at
// before anything is asked of the server.
void tst_Reminders::gating()
{
    QFETCH(QString, who);
    ReminderHarness r;
    std::optional<SessionState> session = r.employee();
    if (who == u"out")
        session = SessionState{r.h.server.url(), std::nullopt, std::nullopt, false};
    else if (who == u"staff")
        session = r.h.signedInAs(staffAccount());
    else if (who == u"password")
        session->mustChangePassword = true;
    else if (who == u"off")
        r.garden->save(u"e1"_s, GardenPrefs{}.copyWith({.remindersOn = false}));
    auto &c = r.start(session);
    // All recorded calls are compared below, so this also shows that init() itself neither
    // schedules nor cancels.
    await(c.read(reminderServiceProvider)->init());
    QCOMPARE(r.run(c), 0);
    QCOMPARE(r.notifications.calls, allCancels());
    QCOMPARE(r.h.server.count(), 0);
}

void tst_Reminders::earlierRunsRemindersFollowTheSession_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("kept");

    // What the keychain holds when the program starts, and how the server
    // answers it; the employee's timers of an earlier run are on disk.
    QTest::newRow("the server ended the session") << u"ended"_s << false;
    QTest::newRow("a staff account") << u"staff"_s << false;
    QTest::newRow("a damaged session") << u"damaged"_s << false;
    QTest::newRow("signed out") << u"out"_s << false;
    QTest::newRow("the employee, still signed in") << u"employee"_s << true;
}

// Plays the start of the program over timers that an earlier run left behind. Three reminders are
// written as unit files, the stored session is set up as the row says, and then the container
// reads that session for itself.
void tst_Reminders::earlierRunsRemindersFollowTheSession()
{
    QFETCH(QString, saved);
    QFETCH(bool, kept);
    ReminderHarness r;
    FakeSystemctl systemctl;
    auto timers = std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    // The owner is the account's id and the server's address together, so the same id on another
    // server is a different owner.
    const QString owner = u"e1@"_s + r.h.server.url().toString();
    QMap<int, SystemdUserTimers::Reminder> week;
    // 17:00 plus 90 × 60 seconds is 18:30, on Monday, Tuesday and Wednesday.
    for (int k = 0; k < 3; ++k)
        week.insert(7000 + k, {kNow.addDays(k).addSecs(90 * 60), ReminderService::title, u"b"_s, owner});
    QVERIFY(await(timers->apply(week.keys(), week)));
    // Each reminder takes two files, a .timer and a .service, so three of them make 6.
    QCOMPARE(systemctl.unitFiles().size(), 6);

    SessionStore store(r.h.storage);
    await(store.saveServer(r.h.server.url().toString()));
    const Account account = saved == u"staff" ? staffAccount() : employeeAccount();
    if (saved != u"out")
        await(store.saveSession(kToken, account, false));
    // A JSON object that breaks off replaces the stored account. This has to follow saveSession(),
    // which would otherwise write a readable account over it.
    if (saved == u"damaged")
        await(r.h.storage.write(SessionStore::kAccount, u"{\"id\":"_s));
    // Only the "ended" row has the saved session refused; in the others the server would confirm
    // the account.
    r.h.server.on("GET", "/api/me",
                  saved == u"ended" ? jsonReply(401, R"({"error":"Session expired"})")
                                    : jsonReply(200, accountAnswer(account, false)));

    // No connection is open under this name, so nothing can reach the desktop the test runs on,
    // and the reminders show up only in the unit files.
    FreedesktopNotifications notifications(QDBusConnection(u"vuv-no-bus"_s));
    notifications.outlive(timers);
    // Started through the inner harness because ReminderHarness::start() fixes the session, while
    // here it must come from storage.
    auto &c = r.h.start({localNotificationsProvider.overrideWithValue(&notifications),
                         gardenStoreProvider.overrideWithValue(r.garden), scriptedAttendance()});
    QCOMPARE(r.run(c), kept ? 6 : 0);
    // The run's value can be there before the unit files are dealt with, so the files are looked
    // at only after this wait.
    QTRY_VERIFY(notifications.isSettled());
    if (!kept) {
        QCOMPARE(systemctl.unitFiles(), QStringList{});
        // And the manager stopped them.
        const QStringList stopped = systemctl.calls().filter(u"--user disable --now "_s);
        // All three timers are stopped in a single call, and the ids are then looked for in that
        // one line.
        QCOMPARE(stopped.size(), 1);
        for (int id = 7000; id < 7003; ++id)
            QVERIFY(stopped.first().contains(u"vozivida-reminder-%1.timer"_s.arg(id)));
        return;
    }
    // This run's week replaced the earlier one, still for the same employee.
    QCOMPARE(systemctl.unitFiles().size(), 12);
    // Six reminders account for the 12 files. Each service has to name the owner in its command
    // line, in quotes.
    for (int id = 7000; id < 7006; ++id) {
        const QString unit = systemctl.unitText(u"vozivida-reminder-%1.service"_s.arg(id));
        QVERIFY2(unit.contains(u" \"--account="_s + owner + u'"'), qPrintable(unit));
    }
}

void tst_Reminders::bodies_data()
{
    QTest::addColumn<int>("streak");
    QTest::addColumn<QString>("body");
    QTest::newRow("no streak") << 0 << u"It takes about two minutes."_s;
    QTest::newRow("five days") << 5 << u"Keep your 5-day streak going."_s;
}

// Serves the row's streak and checks a complete run: first the seven cancels, then one schedule
// call for each day.
void tst_Reminders::bodies()
{
    QFETCH(int, streak);
    QFETCH(QString, body);
    ReminderHarness r;
    QJsonObject days = fixtures::streak();
    days["current"] = streak;
    r.h.server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", days}}));
    auto &c = r.start(r.employee());
    // Monday 10 to Saturday 15 March; Sunday the 16th is the weekly off.
    QCOMPARE(r.run(c), 6);
    QCOMPARE(r.notifications.lastRun().mid(0, 7), allCancels());
    for (const QString &payload : r.notifications.payloads)
        QCOMPARE(payload, u"today"_s);
    // Ids are given out from 7000 in the order of the days, and all six reminders carry the same
    // text.
    QCOMPARE(r.notifications.lastScheduled(),
             (QStringList{u"schedule 7000 2025-03-10 18:30 "_s + body, u"schedule 7001 2025-03-11 18:30 "_s + body,
                          u"schedule 7002 2025-03-12 18:30 "_s + body, u"schedule 7003 2025-03-13 18:30 "_s + body,
                          u"schedule 7004 2025-03-14 18:30 "_s + body, u"schedule 7005 2025-03-15 18:30 "_s + body}));
}

// The streak Today shows counts reports the server's streak has not taken in
// yet; the reminders say the same number, and are handed over again when it
// changes, since the desktop keeps a reminder's text from then on.
void tst_Reminders::bodyFollowsTodaysStreak()
{
    ReminderHarness r;
    r.h.server.on("GET", "/api/me/streak", Reply::json(200, obj(R"({"streak":{"current":3}})")));
    // Saturday the 1st and Monday the 3rd to Saturday the 8th are seven reports. The Sundays
    // between and after them are off and don't break the streak, so it comes to 7 although the
    // server says 3.
    QJsonArray filed;
    for (const char *day :
         {"2025-03-01", "2025-03-03", "2025-03-04", "2025-03-05", "2025-03-06", "2025-03-07", "2025-03-08"})
        filed << reportOn(QString::fromLatin1(day));
    r.h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", filed}}));
    auto &c = r.start(r.employee());
    QCOMPARE(r.run(c), 6);
    // The number shown to the employee is read from its own provider, so the reminder's text is
    // held against it and not only against a constant.
    const int shown = await(c.future(gardenProvider)).streak;
    QCOMPARE(shown, 7);
    QCOMPARE(r.notifications.lastScheduled().first(),
             u"schedule 7000 2025-03-10 18:30 Keep your 7-day streak going."_s);

    // Today's report is filed: today's reminder goes, the others say 8.
    filed << reportOn(u"2025-03-10"_s);
    r.h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", filed}}));
    // The new answer is registered first, then the report list is asked for again. run() isn't
    // called: the watch it left behind has to start the scheduler by itself.
    c.invalidate(myReportsProvider);
    // Tuesday to Saturday are left, which is five.
    QTRY_COMPARE(r.notifications.lastScheduled().size(), 5);
    QCOMPARE(await(c.future(gardenProvider)).streak, 8);
    for (const QString &call : r.notifications.lastScheduled())
        QVERIFY2(call.endsWith(u" 18:30 Keep your 8-day streak going."_s) && !call.contains(u"2025-03-10"_s),
                 qPrintable(call));
}

void tst_Reminders::requiredDataFailing_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("reports") << u"reports"_s;
    QTest::newRow("settings") << u"settings"_s;
    QTest::newRow("this month") << u"month"_s;
}

// Without the reports, the settings or this month's attendance, a run could remind on the wrong
// days. It therefore fails as a whole, and does so before its first cancel, whether the server
// answers 500 or 403 or the month can't be had.
void tst_Reminders::requiredDataFailing()
{
    QFETCH(QString, failing);
    ReminderHarness r;
    const Reply refused = Reply::json(500, obj(R"({"error":"Down for maintenance"})"));
    if (failing == u"reports")
        r.h.server.on("GET", "/api/me/reports", refused);
    else if (failing == u"settings")
        r.h.server.on("GET", "/api/settings", Reply::json(403, obj(R"({"error":"No"})")));
    else
        s_failingMonths.insert(u"2025-03"_s);
    auto &c = r.start(r.employee());
    await(c.read(reminderServiceProvider)->init());
    QCOMPARE(r.run(c), -1);
    // The last run's reminders stay: nothing was cancelled.
    QCOMPARE(r.notifications.calls, QStringList{});
}

// Next month's attendance, the holidays and the streak all fail here, and the week is scheduled
// all the same. Only the text suffers: with no streak known, it is the one for a streak of 0.
void tst_Reminders::optionalDataFailing()
{
    ReminderHarness r;
    s_failingMonths.insert(u"2025-04"_s);
    r.h.server.on("GET", "/api/holidays", Reply::json(500, obj(R"({"error":"x"})")));
    r.h.server.on("GET", "/api/me/streak", Reply::dropConnection());
    auto &c = r.start(r.employee());
    QCOMPARE(r.run(c), 6);
    QCOMPARE(r.notifications.lastScheduled().size(), 6);
    QVERIFY(r.notifications.lastScheduled().first().endsWith(u"It takes about two minutes."_s));
}

void tst_Reminders::skippedDays()
{
    ReminderHarness r;
    // Reports of any status, holidays of both sources, EL, PL, A, WO, H: no
    // reminder. Present, work from home and a day whose report only waits in
    // the outbox keep theirs, as does one whose queued report was refused.
    QJsonObject reviewed = reportOn(u"2025-03-11"_s);
    reviewed["status"] = "reviewed";
    r.h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{reviewed}}}));
    r.h.server.on("GET", "/api/holidays",
                  Reply::json(200, obj(R"({"holidays":[{"id":1,"date":"2025-03-14","name":"Holi"}]})")));
    // Day by day: the 10th is earned leave, the 11th has a report, the 14th is a holiday from the
    // server's list, the 15th unpaid leave, and the 16th a holiday in the attendance as well as a
    // Sunday. Only the 12th and 13th remain.
    s_months.insert(u"2025-03"_s, monthOf(u"2025-03"_s,
                                          {marked(u"2025-03-10"_s, AttendanceCode::earnedLeave),
                                           marked(u"2025-03-12"_s, AttendanceCode::present),
                                           marked(u"2025-03-13"_s, AttendanceCode::wfhFull),
                                           marked(u"2025-03-15"_s, AttendanceCode::unpaidLeave)},
                                          {Holiday{0, u"2025-03-16"_s, u"Listed"_s}}));
    // Both entries go into the local store before the container starts, so they are there when its
    // outbox makes the first pass.
    r.h.local->enqueue(r.h.here(u"e1"_s), DprInput{u"2025-03-12"_s, {}, {}, u"x"_s});
    r.h.local->enqueue(r.h.here(u"e1"_s), DprInput{u"2025-03-13"_s, {}, {}, u"x"_s});
    r.h.local->markFailed(r.h.here(u"e1"_s), u"2025-03-13"_s, u"Reports older than 3 days cannot be filed"_s);
    // The outbox's pass at start finds the server down and leaves both as they are.
    r.h.server.on("GET", "/api/me/reports/2025-03-12", Reply::json(503, obj(R"({"error":"Down"})")));
    auto &c = r.start(r.employee());
    QCOMPARE(r.run(c), 2);
    // A call reads like "schedule 7000 2025-03-12 18:30 …". Parted at the spaces and counted from
    // 0, piece 2 is the date.
    QStringList days;
    for (const QString &call : r.notifications.lastScheduled())
        days << call.section(u' ', 2, 2);
    QCOMPARE(days, (QStringList{u"2025-03-12"_s, u"2025-03-13"_s}));

    // The codes that block a day, each alone.
    for (const AttendanceCode code : {AttendanceCode::absent, AttendanceCode::weeklyOff, AttendanceCode::holiday}) {
        // The new harness empties the attendance tables, so the code must be entered after it is
        // built. With Monday blocked, the first call scheduled has to be for a later day.
        ReminderHarness one;
        s_months.insert(u"2025-03"_s, monthOf(u"2025-03"_s, {marked(u"2025-03-10"_s, code)}));
        auto &c1 = one.start(one.employee());
        one.run(c1);
        QVERIFY2(!one.notifications.lastScheduled().first().contains(u"2025-03-10"_s), qPrintable(vuv::code(code)));
    }
}

// Filed offline in the afternoon: the report waits in the outbox, and the
// evening's reminder stays. Its Open brings the program up, and the program
// coming up sends the queue: the reminder is how a queued report gets out.
void tst_Reminders::queuedReportKeepsTodaysReminder()
{
    ReminderHarness r;
    // The outbox's passes find the server gone until the evening.
    r.h.server.on("GET", "/api/me/reports/2025-03-10", Reply::dropConnection());
    auto &c = r.start(r.employee());
    QCOMPARE(r.run(c), 6);
    QVERIFY(r.notifications.lastScheduled().first().contains(u"2025-03-10 18:30"_s));

    auto &outbox = c.notifier(outboxProvider);
    QVERIFY(outbox.enqueue(
        DprInput{u"2025-03-10"_s, {DprTask{u"Audit"_s, u"Stock"_s, TaskStatus::completed}}, {}, u"More"_s}));
    // The attempt to send must be over before the queue is looked at; an entry that is still there
    // then was kept after the failure and not merely unsent so far.
    QTRY_VERIFY(!outbox.isBusy());
    QVERIFY(!c.read(outboxProvider).isEmpty());
    // The program back in front runs the scheduler again.
    c.invalidate(reminderSchedulerProvider);
    // The same six as before: a report that only waits in the queue does not count as filed.
    QCOMPARE(r.run(c), 6);
    QVERIFY(r.notifications.lastScheduled().first().contains(u"2025-03-10 18:30"_s));
}

// Time can pass a slot between working out the times and handing them over. The one a second
// before now is dropped, and 17:01 still gets id 7000: ids count the reminders handed over, not
// the places in the list.
void tst_Reminders::slotPassingDuringHandOver()
{
    FakeClock clock(kNow);
    ScopedClock use(clock);
    RecordingNotifications sink;
    ReminderService handed(&sink);
    const QList<QDateTime> times{kNow.addSecs(-1), kNow.addSecs(60), kNow.addDays(1)};
    await(handed.schedule(times, u"b"_s));
    QCOMPARE(sink.scheduled(),
             (QStringList{u"schedule 7000 2025-03-10 17:01 b"_s, u"schedule 7001 2025-03-11 17:00 b"_s}));
}

// Two runs overlap here, and only the later one may schedule. The first is held up by its report
// list while it still works with the old reminder time.
void tst_Reminders::staleRunNeverReachesTheService()
{
    ReminderHarness r;
    // The first run's report list answers late; a change of preferences
    // starts a second run meanwhile.
    r.h.server.on("GET", "/api/me/reports", [] {
        Reply slow = Reply::json(200, QJsonObject{{"reports", QJsonArray{}}});
        // Long enough for the preferences to change while the first run is waiting for this
        // answer.
        slow.delayMs = 300;
        return slow;
    }());
    auto &c = r.start(r.employee());
    await(c.future(sessionProvider));
    await(c.future(gardenStoreProvider));
    c.watch(&r.root, reminderSchedulerProvider, [](const AsyncValue<int> &) {});
    // The first request must be on its way before the preferences change, or there would be no
    // earlier run to overtake.
    QTRY_VERIFY(r.h.server.count() >= 1);
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.reminder = u"19:00"_s}); });
    await(c.future(reminderSchedulerProvider));
    // The first run waited on the same report list; it has resumed too.
    QCoreApplication::processEvents();
    // This looks at the calls of all runs, not just the last, so a single reminder from the first
    // run would be found by its other time.
    const QStringList scheduled = r.notifications.scheduled();
    QVERIFY(!scheduled.isEmpty());
    for (const QString &call : scheduled)
        QVERIFY2(call.contains(u" 19:00 "_s), qPrintable(call));
}

void tst_Reminders::tapsCarryThePayload()
{
    RecordingNotifications sink;
    ReminderService service(&sink);
    await(service.init());
    QStringList taps;
    connect(&service, &ReminderService::taps, this, [&](const QString &p) { taps << p; });
    emit sink.tapped(u"today"_s);
    // A tap that brings no payload is passed on as "today" as well, so a listener always has a
    // page to open.
    emit sink.tapped(QString());
    QCOMPARE(taps, (QStringList{u"today"_s, u"today"_s}));
    QCOMPARE(service.timeZone(), QByteArray("Asia/Kolkata"));
}

QTEST_MAIN(tst_Reminders)
#include "tst_reminders.moc"
