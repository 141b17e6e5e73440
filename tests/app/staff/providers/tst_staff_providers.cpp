/*
 * Runs the staff data loaders against a local HTTP server and a stepping clock, both owned by
 * StaffHarness. A test sets the clock and the replies, calls start() for a container, then awaits
 * a provider's future or watches the provider. It judges the loader by the value or error that
 * comes out and by the requests the server recorded. The clock has to be set before a load starts,
 * because several loaders derive their month or start date from it.
 */
#include "StaffFixture.h"

#include "../../data/api/ApiFixtures.h"

#include "AsyncTest.h"
#include "Errors.h"
#include "data/api/ApiError.h"
#include "features/staff/providers/StaffProviders.h"

#include <QJsonArray>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The code is a QJsonValue so that a test can pass null for a day nobody has marked.
QJsonObject day(const char *date, const QJsonValue &code, bool implied = false)
{
    return QJsonObject{{"date", date}, {"code", code}, {"implied", implied}};
}

// The month grid the server answers for one employee.
Reply gridOf(const char *month, QJsonArray days)
{
    // Starts from the shared fixture and replaces just the month and the rows, so the other keys
    // keep a shape the parser accepts.
    QJsonObject grid = fixtures::attendanceGrid();
    grid.insert("month", month);
    grid.insert("rows", QJsonArray{QJsonObject{{"employee", fixtures::employeeRef()},
                                               {"days", days},
                                               {"summary", fixtures::attendanceSummary()}}});
    return Reply::json(200, grid);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
QStringList datesOf(const QList<AttendanceDay> &days)
{
    QStringList out;
    for (const auto &d : days)
        out << d.date;
    return out;
}

// Runs a load to its end, whatever it ends with.
template<typename T>
void settle(QCoro::Task<T> task)
{
    // Whatever the load throws is dropped: the caller has set up no replies and looks at the
    // request alone.
    try {
        await(std::move(task));
    } catch (...) {
    }
}

QStringList monthsAsked(const TestServer &server)
{
    QStringList out;
    // Gives entries such as "2026-01/e1", in the order in which the requests came.
    for (const auto &r : server.requests())
        out << r.query.queryItemValue(u"month"_s) + u'/' + r.query.queryItemValue(u"employeeId"_s);
    return out;
}

} // namespace

class tst_StaffProviders : public QObject
{
    Q_OBJECT

private slots:
    void keysOfTodayAndThisMonth();
    void withoutAServerEveryLoaderFails();
    void eachLoaderReadsItsEndpoint();
    void oneReadPerKey();
    void loaderFailureIsItsErrorState();
    void employeeAttendanceReadsThisMonthThenTheLast();
    void employeeAttendanceFailsAsAWhole_data();
    void employeeAttendanceFailsAsAWhole();
    void employeeReportsFromThreeWeeksBack();
};

void tst_StaffProviders::keysOfTodayAndThisMonth()
{
    // Thirty seconds before midnight on New Year's Eve: one step of 30,000 ms changes day, month
    // and year together, and shows that both keys are worked out anew at each call.
    FakeClock clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 30)));
    ScopedClock use(clock);
    QCOMPARE(todayKey(), u"2025-12-31"_s);
    QCOMPARE(thisMonthKey(), u"2025-12"_s);
    clock.advance(30'000);
    QCOMPARE(todayKey(), u"2026-01-01"_s);
    QCOMPARE(thisMonthKey(), u"2026-01"_s);
}

// Passing false to start() makes the API client null while the token is still given, so the error
// must be about the server and not about signing in.
void tst_StaffProviders::withoutAServerEveryLoaderFails()
{
    StaffHarness h;
    auto &c = h.start(kStaffToken, false);
    // A generic lambda, because each provider's task has a different result type.
    auto expectNotConnected = [](auto task) {
        try {
            await(std::move(task));
            QFAIL("loaded without a server");
        } catch (const StateError &e) {
            QCOMPARE(e.message(), u"Not connected to a server"_s);
        }
    };
    expectNotConnected(c.future(hrDashboardProvider));
    expectNotConnected(c.future(directoryProvider));
    expectNotConnected(c.future(dayReportsProvider(u"2025-03-05"_s)));
    expectNotConnected(c.future(reportDetailProvider(41)));
    expectNotConnected(c.future(holidaysProvider(2025)));
    expectNotConnected(c.future(employeeAttendanceProvider(u"e1"_s)));
    // The loaders must fail before they touch the network.
    QCOMPARE(h.server.count(), 0);
}

void tst_StaffProviders::eachLoaderReadsItsEndpoint()
{
    StaffHarness h;
    // Fixes the start date that the employee reports loader derives: 22 March less 21 days is
    // 2025-03-01.
    h.clock.setNow(QDateTime(QDate(2025, 3, 22), QTime(10, 0)));
    auto &c = h.start();
    const QString day = u"2025-03-05"_s;
    const QString month = u"2025-03"_s;
    // The slash must arrive as %2F both in a path and in a query; unescaped, it would split the id
    // into two path segments.
    const QString id = u"e/1"_s;
    // The loads are wrapped in functions so that they start inside the loop, after the record of
    // the previous case has been cleared.
    const QList<std::pair<std::function<void()>, QString>> cases{
        {[&] { settle(c.future(hrDashboardProvider)); }, u"/api/dashboard"_s},
        {[&] { settle(c.future(hrSettingsProvider)); }, u"/api/settings"_s},
        {[&] { settle(c.future(companyLogoProvider)); }, u"/api/settings/logo"_s},
        {[&] { settle(c.future(directoryProvider)); }, u"/api/employees?status=all"_s},
        {[&] { settle(c.future(nextEmployeeCodeProvider)); }, u"/api/employees/next-code"_s},
        {[&] { settle(c.future(dayReportsProvider(day))); }, u"/api/reports?date=2025-03-05"_s},
        {[&] { settle(c.future(reportCountsProvider(day))); }, u"/api/reports/counts?date=2025-03-05"_s},
        {[&] { settle(c.future(missingRowsProvider(day))); }, u"/api/reports/missing?date=2025-03-05"_s},
        {[&] { settle(c.future(reportDetailProvider(41))); }, u"/api/reports/41"_s},
        {[&] { settle(c.future(attendanceSheetProvider(day))); }, u"/api/attendance/day?date=2025-03-05"_s},
        {[&] { settle(c.future(attendanceGridProvider(month))); }, u"/api/attendance/month?month=2025-03"_s},
        {[&] { settle(c.future(payrollProvider(month))); }, u"/api/payroll/2025-03"_s},
        {[&] { settle(c.future(holidaysProvider(2024))); }, u"/api/holidays?fy=2024"_s},
        {[&] { settle(c.future(employeeDetailProvider(id))); }, u"/api/employees/e%2F1"_s},
        {[&] { settle(c.future(employeeReportsProvider(id))); }, u"/api/reports?from=2025-03-01&employeeId=e%2F1"_s},
        {[&] { settle(c.future(employeePayslipsProvider(id))); }, u"/api/payslips?employeeId=e%2F1"_s},
    };
    for (const auto &[load, target] : cases) {
        h.server.clear();
        load();
        QCOMPARE(h.server.count(), 1);
        const RecordedRequest r = h.server.last();
        QCOMPARE(r.method, "GET");
        // Compares the raw bytes, since decoding would hide a missing escape. The "?" is added
        // only when the request had a query, so an endpoint without parameters must be asked for
        // by its bare path.
        QCOMPARE(QString::fromLatin1(r.rawPath + (r.hasQuery ? "?" + r.rawQuery : QByteArray())), target);
    }
}

// Two watchers of one date share a read, while another date is a key of its own and is read
// separately.
void tst_StaffProviders::oneReadPerKey()
{
    StaffHarness h;
    h.server.on("GET", "/api/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{fixtures::report()}}}));
    auto &c = h.start();

    QObject first, second;
    int firstLoads = 0, secondLoads = 0;
    // Adding hasValue() counts the states that carry a value; a loading state adds 0.
    c.watch(&first, dayReportsProvider(u"2025-05-02"_s),
            [&](const AsyncValue<QList<DprReport>> &v) { firstLoads += v.hasValue(); });
    c.watch(&second, dayReportsProvider(u"2025-05-02"_s),
            [&](const AsyncValue<QList<DprReport>> &v) { secondLoads += v.hasValue(); });
    QTRY_COMPARE(firstLoads, 1);
    QTRY_COMPARE(secondLoads, 1);
    QCOMPARE(h.server.count(), 1);
    const RecordedRequest read = h.server.last();
    // The whole query is compared, so an extra parameter would fail here.
    QCOMPARE(read.query.queryItems(), (QList<QPair<QString, QString>>{{u"date"_s, u"2025-05-02"_s}}));
    QCOMPARE(read.header("authorization"), "Bearer " + kStaffToken.toUtf8());

    QObject third;
    c.watch(&third, dayReportsProvider(u"2025-05-03"_s), [](const AsyncValue<QList<DprReport>> &) {});
    // The number is the total since the server started, not the number of new requests.
    QVERIFY(h.server.waitForRequests(2));
    QCOMPARE(h.server.last().query.queryItemValue(u"date"_s), u"2025-05-03"_s);
    // The watch above has already asked for this date, so awaiting the future joins that read and
    // the count stays at 2. The reply is set for the path, whatever the date, hence one report
    // here too.
    QCOMPARE(await(c.future(dayReportsProvider(u"2025-05-03"_s))).size(), 1);
    QCOMPARE(h.server.count(), 2);

    // Invalidating a watched key reads it again.
    c.invalidate(dayReportsProvider(u"2025-05-02"_s));
    QVERIFY(h.server.waitForRequests(3));
}

void tst_StaffProviders::loaderFailureIsItsErrorState()
{
    StaffHarness h;
    h.server.on("GET", "/api/payroll/2025-03", jsonText(403, R"({"error":"Admins only."})"));
    auto &c = h.start();
    QObject page;
    // Empty until the first callback, which is why the wait below tests it before asking for the
    // error.
    std::optional<AsyncValue<PayrollRegister>> seen;
    c.watch(&page, payrollProvider(u"2025-03"_s), [&](const AsyncValue<PayrollRegister> &v) { seen = v; });
    QTRY_VERIFY(seen && seen->hasError());
    try {
        // The state holds an exception pointer; throwing it again is the way to get at its type,
        // status and message.
        std::rethrow_exception(seen->error());
    } catch (const ApiError &e) {
        QCOMPARE(e.status(), 403);
        QCOMPARE(e.message(), u"Admins only."_s);
    }
    // No retry by itself.
    QCOMPARE(h.server.count(), 1);
}

void tst_StaffProviders::employeeAttendanceReadsThisMonthThenTheLast()
{
    StaffHarness h;
    // On 1 January the month before lies in another year, so stepping back must change 2026-01 to
    // 2025-12.
    h.clock.setNow(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    // Each month's read gets that month's answer.
    connect(&h.server, &TestServer::requestReceived, this, [&](const RecordedRequest &r) {
        const QString month = r.query.queryItemValue(u"month"_s);
        if (month == u"2026-01")
            h.server.on(
                "GET", "/api/attendance/month",
                gridOf("2026-01", {day("2026-01-01", "P"), day("2026-01-02", "P"), day("2026-01-03", "WO", true)}));
        else
            h.server.on("GET", "/api/attendance/month",
                        gridOf("2025-12", {day("2025-12-15", "A"), day("2025-12-29", QJsonValue::Null),
                                           day("2025-12-30", "WO", true), day("2025-12-31", "WFH")}));
    });
    auto &c = h.start();

    // Three of the seven served days stay: 2026-01-02 goes as tomorrow, 2026-01-03 as both future
    // and implied, 2025-12-29 as unmarked and 2025-12-30 as implied.
    const QList<AttendanceDay> days = await(c.future(employeeAttendanceProvider(u"e1"_s)));
    // Today is in; tomorrow (marked or not), unmarked and implied days are out; newest first.
    QCOMPARE(datesOf(days), (QStringList{u"2026-01-01"_s, u"2025-12-31"_s, u"2025-12-15"_s}));
    QCOMPARE(monthsAsked(h.server), (QStringList{u"2026-01/e1"_s, u"2025-12/e1"_s}));
}

void tst_StaffProviders::employeeAttendanceFailsAsAWhole_data()
{
    // Counted from 1. The reads column is the number of requests expected in all, so 1 and 1 means
    // that the loader stopped after the first failure.
    QTest::addColumn<int>("failingRead");
    QTest::addColumn<int>("reads");
    QTest::newRow("first read fails, no second is sent") << 1 << 1;
    QTest::newRow("second read fails, the first's days are dropped") << 2 << 2;
}

void tst_StaffProviders::employeeAttendanceFailsAsAWhole()
{
    QFETCH(int, failingRead);
    QFETCH(int, reads);
    StaffHarness h;
    h.clock.setNow(QDateTime(QDate(2025, 3, 22), QTime(10, 0)));
    connect(&h.server, &TestServer::requestReceived, this, [&](const RecordedRequest &) {
        // The count already includes the request being announced. With failingRead 2, the first
        // request sees 1 and gets the grid, the second sees 2 and gets the 500.
        if (h.server.count() == failingRead)
            h.server.on("GET", "/api/attendance/month", jsonText(500, R"({"error":"Database unavailable"})"));
        else
            h.server.on("GET", "/api/attendance/month", gridOf("2025-03", {day("2025-03-03", "P")}));
    });
    auto &c = h.start();
    // One good month isn't enough: the future must throw and not hand over a partial list.
    QVERIFY_THROWS_EXCEPTION(ApiError, await(c.future(employeeAttendanceProvider(u"e1"_s))));
    QCOMPARE(h.server.count(), reads);
    QCOMPARE(monthsAsked(h.server).first(), u"2025-03/e1"_s);
}

void tst_StaffProviders::employeeReportsFromThreeWeeksBack()
{
    StaffHarness h;
    // Half past midnight, so the local date matters. Taken from UTC in a zone ahead of it, today
    // would be 21 March and the start 28 February instead of 1 March.
    h.clock.setNow(QDateTime(QDate(2025, 3, 22), QTime(0, 30)));
    h.server.on("GET", "/api/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{}}}));
    auto &c = h.start();
    QVERIFY(await(c.future(employeeReportsProvider(u"e 1"_s))).isEmpty());
    const RecordedRequest r = h.server.last();
    QCOMPARE(r.query.queryItemValue(u"from"_s), u"2025-03-01"_s);
    // Fully decoded, so that the id with its space compares as it was passed in.
    QCOMPARE(r.query.queryItemValue(u"employeeId"_s, QUrl::FullyDecoded), u"e 1"_s);
    // The day loader uses the same endpoint with a date; this one must ask for an open range
    // instead.
    QVERIFY(!r.query.hasQueryItem(u"date"_s));
}

// No GUI application is needed here, but the network and the awaited tasks do need the event loop
// this main provides.
QTEST_GUILESS_MAIN(tst_StaffProviders)
#include "tst_staff_providers.moc"
