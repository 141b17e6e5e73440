/*
 * Tests the employee garden model and the providers under it, first with its sources replaced by
 * canned answers and then against a scripted HTTP server. In the first kind a test fills a Sources
 * value, overridesFor turns it into provider overrides, and gardenOf loads gardenProvider in a new
 * container under a fixed clock, so the test compares one finished model. The second kind starts a
 * StateHarness with a signed-in session and judges by the outcome and by the requests the server
 * recorded. The lists of asked months and years are shared by all gardenOf calls, so a test that
 * reads them has to clear them first.
 */
#include "../data/api/ApiFixtures.h"
#include "../state/StateFixture.h"

#include "AsyncTest.h"
#include "EmployeeFixture.h"
#include "FakeClock.h"
#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "state/OutboxController.h"
#include "state/ReportProviders.h"

#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

// A task that finishes with the given value. The value is taken by copy or move, so the
// coroutine's own frame holds it and nothing depends on the caller's variable.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// The throw happens inside the coroutine body, so the error is kept in the task and comes out
// where the task is awaited, not out of the provider callback that made it.
template<typename T>
QCoro::Task<T> failing(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Never reached, but a co_return is what makes this function a coroutine. Without it the
    // rethrow above would leave the call itself.
    co_return T{};
}

// Turns an optional into a loaded or a failed source: a value comes back as it is, and none
// becomes a NetworkError whose text the report list row below expects word for word.
template<typename T>
QCoro::Task<T> answer(const std::optional<T> &value)
{
    if (value)
        return ready(*value);
    return failing<T>(std::make_exception_ptr(NetworkError(u"Can't reach the server. Check your connection."_s)));
}

// The outbox as the test gives it; nothing is sent.
class FixedOutbox : public OutboxController
{
public:
    explicit FixedOutbox(QList<OutboxItem> items) : m_items(std::move(items)) {}
    // The provider's list is just what the test passed in, so an item's lastError stays as the
    // test wrote it.
    QList<OutboxItem> build() override { return m_items; }

private:
    QList<OutboxItem> m_items;
};

// What each of the garden's sources gives; none fails it.
struct Sources
{
    // An empty list rather than none, because a failed report list fails the whole garden and a
    // default Sources has to give a model.
    std::optional<QList<DprReport>> reports = QList<DprReport>();
    std::optional<DprStreak> streak = std::nullopt;
    // Keyed by "yyyy-MM". A month that is not in the map is answered as a failure, so by default
    // attendance fails for all months.
    QHash<QString, MyAttendance> months = {};
    std::optional<QList<Holiday>> holidays = QList<Holiday>();
    // Outer none: a refusal; inner none: the settings provider's offline value.
    std::optional<std::optional<AppSettings>> settings = std::nullopt;
    std::optional<MyProfile> profile = std::nullopt;
    QList<OutboxItem> outbox = {};
};

// Filled by the attendance override in the order asked, duplicates included. Nothing in gardenOf
// empties it.
QStringList s_monthsAsked;
QList<int> s_yearsAsked;

// Each lambda captures its own copy of a source, so the overrides stay valid after the Sources is
// gone, however late a provider is built.
QList<Override> overridesFor(const Sources &s)
{
    return {
        myReportsProvider.overrideWith([r = s.reports](Ref) { return answer(r); }),
        myStreakProvider.overrideWith([v = s.streak](Ref) { return answer(v); }),
        myAttendanceProvider.overrideWith([months = s.months](Ref, QString month) {
            // Noted before the answer is chosen, so a month that then fails counts as asked too.
            s_monthsAsked << month;
            // A month present with empty fields is a loaded month; only an absent one becomes
            // none, and so a network failure.
            return answer(months.contains(month) ? std::optional(months.value(month)) : std::nullopt);
        }),
        holidaysProvider.overrideWith([v = s.holidays](Ref, int year) {
            s_yearsAsked << year;
            return answer(v);
        }),
        appSettingsProvider.overrideWith([v = s.settings](Ref) -> QCoro::Task<std::optional<AppSettings>> {
            // Only the outer optional is tested. An inner none is passed on as a loaded value,
            // which is how the settings provider reports being offline.
            if (v)
                return ready(*v);
            // An ApiError rather than the NetworkError of answer(), since the outer none stands
            // for a server that did reply and refused.
            return failing<std::optional<AppSettings>>(std::make_exception_ptr(ApiError(500, u"Boom"_s)));
        }),
        myProfileProvider.overrideWith([v = s.profile](Ref) { return answer(v); }),
        outboxProvider.overrideWith([items = s.outbox] { return std::make_unique<FixedOutbox>(items); }),
    };
}

// Wednesday.
const QDateTime kNow(QDate(2025, 6, 11), QTime(12, 0));

// Loads the garden once at the given time. The clock is put in place before the container and,
// being declared first, outlives it, so no provider is built or torn down under another time. An
// error of the model leaves through await and reaches the caller.
GardenModel gardenOf(const Sources &sources, const QDateTime &now = kNow)
{
    FakeClock clock(now);
    ScopedClock use(clock);
    ProviderContainer c(overridesFor(sources));
    return await(c.future(gardenProvider));
}

// Attendance with only the fields these tests need. Missing and empty weekly offs both come out as
// an empty list; a month that failed is made by leaving it out of Sources::months, not by passing
// none here.
MyAttendance month(const QString &key, std::optional<QList<qint64>> weeklyOffs = QList<qint64>(),
                   QList<Holiday> holidays = {})
{
    MyAttendance a;
    a.month = key;
    a.weeklyOffs = weeklyOffs.value_or(QList<qint64>());
    a.holidays = std::move(holidays);
    return a;
}

// Weekdays are numbered as QDate::dayOfWeek does, 1 for Monday to 7 for Sunday, so {5} is Friday.
AppSettings settingsWithOffs(const QList<int> &offs)
{
    AppSettings s;
    s.attendance.weeklyOffs = offs;
    return s;
}

// The weekdays drawn as days off in the week before kNow.
QList<int> offWeekdays(const GardenModel &g)
{
    QList<int> days;
    // 2 to 8 June 2025 runs from Monday to Sunday, so the result is in rising order with each
    // weekday at most once, and can be compared with a plain list.
    for (QDate d(2025, 6, 2); d <= QDate(2025, 6, 8); d = d.addDays(1)) {
        if (g.marks.value(formatDay(d), DayMark::none) == DayMark::off)
            days << d.dayOfWeek();
    }
    return days;
}

Holiday holidayOn(const QString &day, const QString &name)
{
    return Holiday{0, day, name};
}

} // namespace

class tst_EmployeeData : public QObject
{
    Q_OBJECT

private slots:
    void weeklyOffs_data();
    void weeklyOffs();
    void holidayNames_data();
    void holidayNames();
    void onlyTheReportListFailsTheGarden_data();
    void onlyTheReportListFailsTheGarden();
    void failedSendsAreNotQueued();
    void januaryReadsThePreviousDecember();
    void settingsOffline_data();
    void settingsOffline();
    void refreshReloadsExactlyItsProviders();
};

// The rows pin down which source wins: this month's attendance if it loaded, even when it names no
// day; then the settings; then Saturday and Sunday. Where settings are loaded they name Friday,
// which no other source gives, so a result shows where it came from.
void tst_EmployeeData::weeklyOffs_data()
{
    QTest::addColumn<std::optional<QList<qint64>>>("attendance"); // this month's weeklyOffs; none: failed
    QTest::addColumn<std::optional<std::optional<AppSettings>>>("settings");
    QTest::addColumn<QList<int>>("offs");

    const std::optional<std::optional<AppSettings>> fridays = std::optional(settingsWithOffs({5}));
    QTest::newRow("attendance names none") << std::optional(QList<qint64>()) << fridays << QList<int>();
    QTest::newRow("attendance names Sunday") << std::optional(QList<qint64>{7}) << fridays << QList<int>{7};
    QTest::newRow("attendance failed: settings") << std::optional<QList<qint64>>() << fridays << QList<int>{5};
    QTest::newRow("both failed: Saturday and Sunday")
        << std::optional<QList<qint64>>() << std::optional<std::optional<AppSettings>>() << QList<int>{6, 7};
    // std::in_place makes an outer optional that holds an empty inner one: the settings loaded and
    // had nothing to give. The outcome is the same as for a refusal.
    QTest::newRow("attendance failed, settings offline")
        << std::optional<QList<qint64>>() << std::optional<std::optional<AppSettings>>(std::in_place)
        << QList<int>{6, 7};
}

void tst_EmployeeData::weeklyOffs()
{
    QFETCH(std::optional<QList<qint64>>, attendance);
    QFETCH(std::optional<std::optional<AppSettings>>, settings);
    QFETCH(QList<int>, offs);

    Sources s;
    // Only June is ever given. May's attendance, which the garden also reads, fails in every row,
    // so the days off cannot come from it.
    if (attendance)
        s.months.insert(u"2025-06"_s, month(u"2025-06"_s, *attendance));
    s.settings = settings;
    QCOMPARE(offWeekdays(gardenOf(s)), offs);
}

// All the lists name the same day, 11 June, under different names, so the name shown tells which
// list won: June's attendance, then May's, then the year's.
void tst_EmployeeData::holidayNames_data()
{
    QTest::addColumn<bool>("mayLoaded");
    QTest::addColumn<bool>("juneLoaded");
    QTest::addColumn<QString>("name");

    QTest::newRow("this month's name wins") << true << true << "June list";
    QTest::newRow("previous month's over the year's") << true << false << "May list";
    QTest::newRow("the year's list alone") << false << false << "Year list";
}

void tst_EmployeeData::holidayNames()
{
    QFETCH(bool, mayLoaded);
    QFETCH(bool, juneLoaded);
    QFETCH(QString, name);

    Sources s;
    // Loaded in every row, since it is the fallback when neither month has answered.
    s.holidays = QList<Holiday>{holidayOn(u"2025-06-11"_s, u"Year list"_s)};
    if (mayLoaded)
        s.months.insert(u"2025-05"_s, month(u"2025-05"_s, {}, {holidayOn(u"2025-06-11"_s, u"May list"_s)}));
    if (juneLoaded)
        s.months.insert(u"2025-06"_s, month(u"2025-06"_s, {}, {holidayOn(u"2025-06-11"_s, u"June list"_s)}));
    const GardenModel g = gardenOf(s);
    // Today is a holiday in every row, so the context must be a day off whichever list supplied
    // it.
    QCOMPARE(g.context, TodayContext::off);
    QCOMPARE(g.holidayName, std::optional(name));
}

// Each row gives the source to take away and what should come of it: the error's text, or "garden"
// when a model still loads.
void tst_EmployeeData::onlyTheReportListFailsTheGarden_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("report list") << "reports"
                                 << "Can't reach the server. Check your connection.";
    // Each name here has to match a branch in the test below. A name that matched none would take
    // nothing away and still end as "garden".
    for (const char *source : {"streak", "attendance", "holidays", "settings", "profile"})
        QTest::newRow(source) << source << "garden";
}

void tst_EmployeeData::onlyTheReportListFailsTheGarden()
{
    QFETCH(QString, failing);
    QFETCH(QString, outcome);

    // Everything loaded, then one source taken away.
    Sources s;
    // A report for the day before kNow gives the model a mark to look for, so the surviving rows
    // prove that the reports were used and not just that something loaded.
    DprReport filed;
    filed.id = 1;
    filed.reportDate = u"2025-06-10"_s;
    s.reports = QList<DprReport>{filed};
    s.streak = DprStreak{};
    s.streak->current = 9;
    // Both months the garden reads are present, so clearing the map makes both fail together.
    s.months = {{u"2025-06"_s, month(u"2025-06"_s, QList<qint64>{6, 7})}, {u"2025-05"_s, month(u"2025-05"_s)}};
    s.settings = std::optional(AppSettings());
    s.profile = MyProfile{};
    if (failing == "reports")
        s.reports.reset();
    else if (failing == "streak")
        s.streak.reset();
    else if (failing == "attendance")
        s.months.clear();
    else if (failing == "holidays")
        s.holidays.reset();
    else if (failing == "settings")
        s.settings.reset();
    else if (failing == "profile")
        s.profile.reset();

    try {
        const GardenModel g = gardenOf(s);
        // Reached only when the model loaded. In the report list row the outcome is the error's
        // text, so a garden that loads there fails here.
        QCOMPARE(u"garden"_s, outcome);
        QCOMPARE(g.today, kNow.date());
        QCOMPARE(g.marks.value(u"2025-06-10"_s), DayMark::filed);
    } catch (...) {
        QCOMPARE(failureText(std::current_exception()), outcome);
    }
}

// An outbox item dated today counts as queued only while it has no last error. With one it is
// still in the outbox, but the garden must not show the day as on its way.
void tst_EmployeeData::failedSendsAreNotQueued()
{
    const auto queuedToday = [](std::optional<QString> lastError) {
        Sources s;
        DprInput input;
        input.reportDate = u"2025-06-11"_s;
        s.outbox = {OutboxItem{input, lastError, std::nullopt}};
        return gardenOf(s).queuedToday;
    };
    QVERIFY(queuedToday(std::nullopt));
    QVERIFY(!queuedToday(u"Task names are required"_s));
}

// On 14 January 2026 the garden reads attendance across the turn of the year, 2025-12 and 2026-01,
// but asks for holidays of one year only, 2025: both months belong to the year that the holidays
// request sends as fy=2025.
void tst_EmployeeData::januaryReadsThePreviousDecember()
{
    // Gardens loaded by earlier tests have added to these lists.
    s_monthsAsked.clear();
    s_yearsAsked.clear();
    Sources s;
    // January is left out and therefore fails, so December's attendance alone has to supply the
    // holiday.
    s.months.insert(u"2025-12"_s, month(u"2025-12"_s, {}, {holidayOn(u"2025-12-25"_s, u"Christmas"_s)}));
    const GardenModel g = gardenOf(s, QDateTime(QDate(2026, 1, 14), QTime(9, 0)));
    // The order of asking does not matter here. Sorting keeps duplicates, so a month asked for
    // twice would still fail the comparison.
    s_monthsAsked.sort();
    QCOMPARE(s_monthsAsked, (QStringList{u"2025-12"_s, u"2026-01"_s}));
    QCOMPARE(s_yearsAsked, QList<int>{2025});
    // December's attendance told the calendar about its holiday.
    QCOMPARE(g.marks.value(u"2025-12-25"_s), DayMark::off);
}

// The real settings provider treats two failures differently: a dropped connection gives an empty
// value, while an error reply from the server stays an error.
void tst_EmployeeData::settingsOffline_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("loaded") << Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}) << "settings";
    QTest::newRow("network failure") << Reply::dropConnection() << "none";
    // The outcome is the error as failureText writes it, the status followed by the body's error
    // text.
    QTest::newRow("server error") << Reply::json(500, QJsonObject{{"error", "Boom"}}) << "500 Boom";
}

void tst_EmployeeData::settingsOffline()
{
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);

    StateHarness h;
    h.server.on("GET", "/api/settings", reply);
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    // The session is settled first, so the settings are asked for as the signed-in employee.
    await(c.future(sessionProvider));
    try {
        const std::optional<AppSettings> settings = await(c.future(appSettingsProvider));
        // What counts is whether there is a value, not what is in it: the empty settings object of
        // the first row is still loaded.
        QCOMPARE(settings ? u"settings"_s : u"none"_s, outcome);
    } catch (...) {
        QCOMPARE(failureText(std::current_exception()), outcome);
    }
    // Qt re-sends a GET once when the connection closes before any answer; at
    // most that, and only to the settings.
    QVERIFY(h.server.count() >= 1 && h.server.count() <= (outcome == u"none" ? 2 : 1));
    for (const RecordedRequest &r : h.server.requests())
        QCOMPARE(r.path, u"/api/settings"_s);
}

// Loads each watched provider once, empties the server's record, refreshes, and compares the
// second round of requests as a whole list, so a reload that is missing and one too many both
// fail.
void tst_EmployeeData::refreshReloadsExactlyItsProviders()
{
    StateHarness h;
    h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{report()}}}));
    h.server.on("GET", "/api/me/reports/2025-05-02",
                Reply::json(200, QJsonObject{{"report", report()}, {"canEdit", false}}));
    h.server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", streak()}}));
    h.server.on("GET", "/api/me/notifications", Reply::json(200, obj(R"({"unread":0})")));
    const QJsonObject attendance{{"month", "2025-05"},
                                 {"constants", monthConstants()},
                                 {"summary", attendanceSummary()},
                                 {"today", attendanceDay()},
                                 {"el", elBalance()}};
    // One reply is set for the path; the two months watched below differ only in their query.
    h.server.on("GET", "/api/me/attendance", Reply::json(200, attendance));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", QJsonArray{holiday()}}}));
    h.server.on("GET", "/api/me/profile",
                Reply::json(200, QJsonObject{{"employee", fixtures::employee()},
                                             {"company", obj(R"({"name":"Co"})")},
                                             {"validUntil", "2026-03-31"},
                                             {"el", elBalance()}}));
    h.server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
    h.server.on("GET", "/api/me/payslips", Reply::json(200, obj(R"({"fy":2025,"fyNetPaise":0})")));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));

    // A screen that watches every employee provider, two months and two years
    // included, and the ones the refresh leaves alone.
    QObject screen;
    // Counts each value that is not a loading one, so a provider adds one for each load it
    // completes.
    int settled = 0;
    const auto watch = [&](const auto &provider) {
        c.watch(&screen, provider, [&](const auto &v) {
            if (!v.isLoading())
                ++settled;
        });
    };
    watch(myReportsProvider);
    watch(myStreakProvider);
    watch(notificationsProvider);
    watch(myAttendanceProvider(u"2025-05"_s));
    watch(myAttendanceProvider(u"2025-04"_s));
    watch(holidaysProvider(2025));
    watch(holidaysProvider(2024));
    watch(myProfileProvider);
    watch(appSettingsProvider);
    watch(myPayslipsProvider);
    watch(myReportProvider(u"2025-05-02"_s));
    QTRY_COMPARE(settled, 11);
    // Eleven providers and eleven requests: no load is shared and none is repeated.
    QCOMPARE(h.server.count(), 11);
    h.server.clear();

    // The payslips are left alone; a report page on show reads its day again,
    // since the list may show a change the page has not.
    refreshEmployeeData(c);
    // Ten of the eleven load again, 11 + 10 = 21; the payslips are the one left out.
    QTRY_COMPARE(settled, 21);
    QStringList asked;
    // The query is kept because the two months, and the two years, share a path and differ only
    // there.
    for (const RecordedRequest &r : h.server.requests())
        asked << r.path + (r.hasQuery ? u"?"_s + QString::fromUtf8(r.rawQuery) : QString());
    // Reloads may reach the server in any order.
    asked.sort();
    QCOMPARE(asked, (QStringList{u"/api/holidays?fy=2024"_s, u"/api/holidays?fy=2025"_s,
                                 u"/api/me/attendance?month=2025-04"_s, u"/api/me/attendance?month=2025-05"_s,
                                 u"/api/me/notifications?limit=100"_s, u"/api/me/profile"_s, u"/api/me/reports"_s,
                                 u"/api/me/reports/2025-05-02"_s, u"/api/me/streak"_s, u"/api/settings"_s}));
}

// No widget is made here, so a QCoreApplication is enough. The .moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_EmployeeData)
#include "tst_employee_data.moc"
