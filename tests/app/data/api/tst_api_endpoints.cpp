/*
 * Calls ApiClient methods against a local TestServer that records what arrives, and checks what
 * they make of its answers. requests_data() pairs a type-erased Call with a canned answer and the
 * expected request, and requests() makes the call and compares. decoding() works the other way
 * round: it changes the server's answer step by step and looks at the returned values and errors.
 * refusedBeforeSending() passes malformed dates, months and path values and expects a FormatError
 * with nothing reaching the server. The HttpClient is shared by the whole test object, while the
 * table-driven slots start a fresh server for each row.
 */
#include "data/api/ApiClient.h"

#include "ApiFixtures.h"
#include "AsyncTest.h"
#include "TestServer.h"
#include "data/api/HttpClient.h"

#include <QTest>

#include <functional>

using namespace vuv;
using namespace vuv::test;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

using Call = std::function<QCoro::Task<void>(const ApiClient &)>;

// Erases the result type so that methods with different returns fit one Call. The task is a
// by-value parameter, so it is moved into this coroutine's frame and lives until the inner call
// ends. The cast also accepts a Task<void>, and an exception from the inner task passes through
// co_await to whoever awaits the outer one, which the FormatError check relies on.
template<typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    (void)co_await std::move(task);
}

// Wraps a callable that starts one ApiClient method and returns its task, whatever the result type
// of that task is.
template<typename F>
Call call(F f)
{
    // f is captured by copy because the Call is stored in the test table and invoked after the
    // data slot has returned. The client comes in as an argument since it is created per row, once
    // the server's URL is known.
    return [f](const ApiClient &api) { return discard(f(api)); };
}

// Expected body of a request that sends no bytes. Undefined differs from both null and an empty
// object, so a method that posts {} (reviewReport without a note) and one that posts nothing
// (finalisePayroll) cannot be confused in the body column.
QJsonValue noBody()
{
    return QJsonValue(QJsonValue::Undefined);
}

// Wraps the report fixture under the key that the single-report methods read. The myReport row
// needs canEdit beside it and so builds its own answer.
QJsonObject reportAnswer()
{
    return QJsonObject{{"report", report()}};
}

QJsonObject registerAnswer()
{
    return QJsonObject{{"register", payrollRegister()}};
}

// The inner object is empty, yet the settings rows have to complete with it, so they also require
// that absent settings are accepted when decoding.
QJsonObject settingsAnswer()
{
    return QJsonObject{{"settings", QJsonObject()}};
}

// Shared by the two login rows and the first admin set-up, which is answered with a session just
// like a login.
QJsonObject sessionAnswer()
{
    return QJsonObject{{"token", "t"}, {"account", account()}};
}

// The first field is the report's date, which saveMyReport() puts in the path, so its row expects
// /api/me/reports/2025-05-02 as well as toJson() of this same value as the body. If the date
// changes here, that path has to follow.
DprInput reportInput()
{
    return DprInput{u"2025-05-02"_s, {}, u"None"_s, u"Inventory"_s};
}

} // namespace

// Qt Test keeps column values as meta-type data, so addColumn<Call> and QFETCH need the type
// declared. The macro specialises a template in the global namespace and therefore stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class tst_ApiEndpoints : public QObject
{
    Q_OBJECT

    vuv::HttpClient m_http;

private slots:
    // Qt Test pairs X_data() with X() by name: the data slot fills the table, then the test slot
    // runs once for each row. Renaming one without the other breaks the pairing.
    void requests_data();
    void requests();
    void decoding();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
};

// Each endpoint against the recording server: the exact verb, raw path, raw
// query (or none) and JSON body (or none) that reach it.
void tst_ApiEndpoints::requests_data()
{
    // The order of the columns is the order in which row() streams its values. The types have to
    // match exactly too, since Qt Test checks a streamed value against the type of its column.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query"); // "-" when no query is sent
    QTest::addColumn<QJsonValue>("body");

    // A marker rather than an empty array, because a URL that ends in a bare ? has a query, though
    // an empty one. requests() turns a missing query into the same marker before comparing.
    const QByteArray none = "-";
    // Streams one row in column order. verb and path are converted to QByteArray here because
    // streaming a const char * would store a QString, which does not match their columns.
    auto row = [](const char *name, Call c, const QJsonObject &answer, const char *verb, const char *path,
                  const QByteArray &query, const QJsonValue &body) {
        QTest::newRow(name) << c << answer << QByteArray(verb) << QByteArray(path) << query << body;
    };

    // Sign-in and own account.
    row("health", call([](const ApiClient &a) { return a.health(); }), {}, "GET", "/api/health", none, noBody());
    // The first two arguments differ only in case, so swapping them in the client would show: the
    // capitalised text has to arrive as name, the other as username.
    row("setupFirstAdmin",
        call([](const ApiClient &a) { return a.setupFirstAdmin(u"Meera"_s, u"meera"_s, u"pw 1"_s); }), sessionAnswer(),
        "POST", "/api/setup", none, obj(R"({"username":"meera","name":"Meera","password":"pw 1"})"));
    row("employeeLogin", call([](const ApiClient &a) { return a.employeeLogin(u"VUV001"_s, u"secret"_s); }),
        sessionAnswer(), "POST", "/api/auth/employee/login", none, obj(R"({"code":"VUV001","password":"secret"})"));
    row("staffLogin", call([](const ApiClient &a) { return a.staffLogin(u"meera"_s, u"secret"_s); }), sessionAnswer(),
        "POST", "/api/auth/staff/login", none, obj(R"({"username":"meera","password":"secret"})"));
    row("logout", call([](const ApiClient &a) { return a.logout(); }), {}, "POST", "/api/auth/logout", none, noBody());
    row("me", call([](const ApiClient &a) { return a.me(); }), QJsonObject{{"account", account()}}, "GET", "/api/me",
        none, noBody());
    row("changePassword", call([](const ApiClient &a) { return a.changePassword(u"old"_s, u"new"_s); }), {}, "POST",
        "/api/me/password", none, obj(R"({"currentPassword":"old","newPassword":"new"})"));

    // The employee's own data.
    row("myProfile", call([](const ApiClient &a) { return a.myProfile(); }),
        QJsonObject{{"employee", employee()},
                    {"company", obj(R"({"name":"Co"})")},
                    {"validUntil", "2026-03-31"},
                    {"el", elBalance()}},
        "GET", "/api/me/profile", none, noBody());
    row("myStreak", call([](const ApiClient &a) { return a.myStreak(); }), QJsonObject{{"streak", streak()}}, "GET",
        "/api/me/streak", none, noBody());
    row("myAttendance", call([](const ApiClient &a) { return a.myAttendance(u"2025-05"_s); }),
        QJsonObject{{"month", "2025-05"},
                    {"constants", monthConstants()},
                    {"summary", attendanceSummary()},
                    {"today", attendanceDay()},
                    {"el", elBalance()}},
        "GET", "/api/me/attendance", "month=2025-05", noBody());
    row("myReports", call([](const ApiClient &a) { return a.myReports(); }),
        QJsonObject{{"reports", QJsonArray{report()}}}, "GET", "/api/me/reports", none, noBody());
    row("myReport", call([](const ApiClient &a) { return a.myReport(u"2025-05-02"_s); }),
        QJsonObject{{"report", report()}, {"canEdit", false}}, "GET", "/api/me/reports/2025-05-02", none, noBody());
    row("saveMyReport", call([](const ApiClient &a) { return a.saveMyReport(reportInput()); }), reportAnswer(), "PUT",
        "/api/me/reports/2025-05-02", none, reportInput().toJson());
    row("replyOnMyReport", call([](const ApiClient &a) { return a.replyOnMyReport(u"2025-05-02"_s, u"Done"_s); }),
        reportAnswer(), "POST", "/api/me/reports/2025-05-02/comments", none, obj(R"({"body":"Done"})"));
    // The limit goes out in the query, and decoding() shows that the client applies it to the
    // answer as well. An answer with a count but no list has to decode here, unlike one without
    // the employees list.
    row("notifications", call([](const ApiClient &a) { return a.notifications(100); }), obj(R"({"unread":0})"), "GET",
        "/api/me/notifications", "limit=100", noBody());
    row("markNotificationsRead", call([](const ApiClient &a) {
            return a.markNotificationsRead({4, 9});
        }),
        {}, "POST", "/api/me/notifications/read", none, obj(R"({"ids":[4,9]})"));
    // Uses the same address as the row above. The body tells the two apart: a list of ids there,
    // all set to true here.
    row("markAllNotificationsRead", call([](const ApiClient &a) { return a.markAllNotificationsRead(); }), {}, "POST",
        "/api/me/notifications/read", none, obj(R"({"all":true})"));
    row("myPayslips", call([](const ApiClient &a) { return a.myPayslips(); }), obj(R"({"fy":2025,"fyNetPaise":0})"),
        "GET", "/api/me/payslips", none, noBody());
    row("myPayslip", call([](const ApiClient &a) { return a.myPayslip(u"2025-04"_s); }),
        QJsonObject{{"payslip", payslip()}}, "GET", "/api/me/payslips/2025-04", none, noBody());

    // Shared reads.
    row("settings", call([](const ApiClient &a) { return a.settings(); }), settingsAnswer(), "GET", "/api/settings",
        none, noBody());
    row("holidays", call([](const ApiClient &a) { return a.holidays(2025); }),
        QJsonObject{{"holidays", QJsonArray{holiday()}}}, "GET", "/api/holidays", "fy=2025", noBody());

    // Staff: people.
    row("dashboard", call([](const ApiClient &a) { return a.dashboard(); }), dashboard(), "GET", "/api/dashboard", none,
        noBody());
    // employees() takes no argument and adds status=all by itself, so this query is part of the
    // method's contract and not a choice of the caller.
    row("employees", call([](const ApiClient &a) { return a.employees(); }),
        QJsonObject{{"employees", QJsonArray{employee()}}}, "GET", "/api/employees", "status=all", noBody());
    row("employee", call([](const ApiClient &a) { return a.employee(u"e1"_s); }),
        QJsonObject{{"employee", employee()}, {"el", elBalance()}}, "GET", "/api/employees/e1", none, noBody());
    // A slash inside an id is escaped, so a/../b becomes a%2F..%2Fb: one segment with no dot
    // segment to collapse. Escaping cannot protect a bare .., which is refused in
    // refusedBeforeSending_data() instead.
    row("employee id with /../ stays one segment", call([](const ApiClient &a) { return a.employee(u"a/../b"_s); }),
        QJsonObject{{"employee", employee()}, {"el", elBalance()}}, "GET", "/api/employees/a%2F..%2Fb", none, noBody());
    // Left unescaped, ? would start a query and # a fragment, cutting the id down to x. They
    // arrive as %3F and %23, and the = between them as %3D.
    row("employee id with query characters", call([](const ApiClient &a) { return a.employee(u"x?status=all#y"_s); }),
        QJsonObject{{"employee", employee()}, {"el", elBalance()}}, "GET", "/api/employees/x%3Fstatus%3Dall%23y", none,
        noBody());
    row("nextEmployeeCode", call([](const ApiClient &a) { return a.nextEmployeeCode(); }), obj(R"({"code":"VUV013"})"),
        "GET", "/api/employees/next-code", none, noBody());
    row("createEmployeeWithLogin", call([](const ApiClient &a) {
            return a.createEmployeeWithLogin(obj(R"({"name":"Ravi","generatePassword":true})"));
        }),
        QJsonObject{{"employee", employee()}}, "POST", "/api/employees", none,
        obj(R"({"name":"Ravi","generatePassword":true})"));
    row("updateEmployee", call([](const ApiClient &a) { return a.updateEmployee(u"e1"_s, obj(R"({"phone":"98"})")); }),
        QJsonObject{{"employee", employee()}}, "PATCH", "/api/employees/e1", none, obj(R"({"phone":"98"})"));
    row("employeeImpact", call([](const ApiClient &a) { return a.employeeImpact(u"e1"_s); }),
        obj(R"({"reports":1,"attendanceDays":2,"payslips":3})"), "GET", "/api/employees/e1/impact", none, noBody());
    row("deleteEmployee", call([](const ApiClient &a) { return a.deleteEmployee(u"e1"_s); }), {}, "DELETE",
        "/api/employees/e1", none, noBody());
    row("generateEmployeePassword", call([](const ApiClient &a) { return a.generateEmployeePassword(u"e1"_s); }),
        obj(R"({"temporaryPassword":"x"})"), "POST", "/api/employees/e1/password", none, QJsonObject());
    // In a query value the space becomes %20 and & becomes %26, so the id stays one value.
    // Unescaped, it would end after "e 1" and open a second pair named x.
    row("employeePayslips", call([](const ApiClient &a) { return a.employeePayslips(u"e 1&x"_s); }),
        QJsonObject{{"payslips", QJsonArray{payslipSummary()}}}, "GET", "/api/payslips", "employeeId=e%201%26x",
        noBody());

    // Staff: attendance.
    row("attendanceDay", call([](const ApiClient &a) { return a.attendanceDay(u"2025-05-02"_s); }), attendanceSheet(),
        "GET", "/api/attendance/day", "date=2025-05-02", noBody());
    // e2 stands before e1 to pin that entries keep the caller's order, as JSON arrays are compared
    // in order. Unset fields are sent as null rather than left out, and an otMinutes of 0 stays 0
    // instead of turning into null.
    row("saveAttendanceDay", call([](const ApiClient &a) {
            return a.saveAttendanceDay(u"2025-05-02"_s,
                                       {AttendanceInput{u"e2"_s, AttendanceCode::absent, {}, {}, {}},
                                        AttendanceInput{u"e1"_s, AttendanceCode::present, u"09:30"_s, u"18:00"_s, 0}});
        }),
        attendanceSheet(), "PUT", "/api/attendance/day", none, obj(R"({"date":"2025-05-02","entries":[
                 {"employeeId":"e2","code":"A","inTime":null,"outTime":null,"otMinutes":null},
                 {"employeeId":"e1","code":"P","inTime":"09:30","outTime":"18:00","otMinutes":0}]})"));
    row("attendanceMonth", call([](const ApiClient &a) { return a.attendanceMonth(u"2025-05"_s); }), attendanceGrid(),
        "GET", "/api/attendance/month", "month=2025-05", noBody());
    // With an employee given, a second pair follows month. In the row above the key is left out
    // entirely rather than sent with an empty value.
    row("attendanceMonth for one employee",
        call([](const ApiClient &a) { return a.attendanceMonth(u"2025-05"_s, u"e1"_s); }), attendanceGrid(), "GET",
        "/api/attendance/month", "month=2025-05&employeeId=e1", noBody());
    // The dry-run flag travels in the body beside the rows here, whereas restoreBackup() and
    // importLegacyBackup() put it in the query.
    row("importPunches", call([](const ApiClient &a) {
            return a.importPunches(
                QJsonArray{obj(R"({"id":"7","date":"2025-05-02","inTime":"09:01","outTime":"18:10"})")}, true);
        }),
        obj(R"({"dryRun":true,"read":1,"matched":1,"matchedEmployees":1,"unmatched":0,"noOut":0,"skipped":0})"), "POST",
        "/api/attendance/punches", none,
        obj(R"({"dryRun":true,"rows":[{"id":"7","date":"2025-05-02","inTime":"09:01","outTime":"18:10"}]})"));

    // Staff: reports.
    const QJsonObject reportList{{"reports", QJsonArray{report()}}};
    // Filters that are not given add nothing: with none set there is no query at all, not even a
    // bare ?.
    row("reports without filters", call([](const ApiClient &a) { return a.reports(); }), reportList, "GET",
        "/api/reports", none, noBody());
    row("reports by date only", call([](const ApiClient &a) { return a.reports({}, u"2025-05-02"_s); }), reportList,
        "GET", "/api/reports", "date=2025-05-02", noBody());
    // The pairs go out as from, date, employeeId, and the raw query is compared byte for byte, so
    // reordering them in the client breaks this row.
    row("reports with every filter",
        call([](const ApiClient &a) { return a.reports(u"2025-04-01"_s, u"2025-05-02"_s, u"e1"_s); }), reportList,
        "GET", "/api/reports", "from=2025-04-01&date=2025-05-02&employeeId=e1", noBody());
    row("report", call([](const ApiClient &a) { return a.report(41); }), reportAnswer(), "GET", "/api/reports/41", none,
        noBody());
    // Without a note the body is {}: the key is left out rather than sent as null or as empty
    // text, but a body is still posted.
    row("reviewReport without note", call([](const ApiClient &a) { return a.reviewReport(41); }), reportAnswer(),
        "POST", "/api/reports/41/review", none, QJsonObject());
    row("reviewReport with note", call([](const ApiClient &a) { return a.reviewReport(41, u"Good"_s); }),
        reportAnswer(), "POST", "/api/reports/41/review", none, obj(R"({"note":"Good"})"));
    row("approveReport", call([](const ApiClient &a) { return a.approveReport(41); }), reportAnswer(), "POST",
        "/api/reports/41/approve", none, QJsonObject());
    row("sendBackReport", call([](const ApiClient &a) { return a.sendBackReport(41, u"Add detail"_s); }),
        reportAnswer(), "POST", "/api/reports/41/send-back", none, obj(R"({"note":"Add detail"})"));
    row("commentOnReport", call([](const ApiClient &a) { return a.commentOnReport(41, u"Thanks"_s); }), reportAnswer(),
        "POST", "/api/reports/41/comments", none, obj(R"({"body":"Thanks"})"));
    const QJsonObject counts = obj(R"({"date":"2025-05-02","filed":1,"unreviewed":1,"missing":0,"unreviewedAll":4})");
    row("reportCounts", call([](const ApiClient &a) { return a.reportCounts(); }), counts, "GET", "/api/reports/counts",
        none, noBody());
    row("reportCounts for a day", call([](const ApiClient &a) { return a.reportCounts(u"2025-05-02"_s); }), counts,
        "GET", "/api/reports/counts", "date=2025-05-02", noBody());
    row("missingReportRows", call([](const ApiClient &a) { return a.missingReportRows(u"2025-05-02"_s); }),
        QJsonObject{{"rows", QJsonArray{QJsonObject{{"employee", employee()}}}}}, "GET", "/api/reports/missing",
        "date=2025-05-02", noBody());
    row("remind", call([](const ApiClient &a) {
            return a.remind(u"2025-05-02"_s, {u"e1"_s, u"e2"_s});
        }),
        obj(R"({"reminded":2})"), "POST", "/api/reports/remind", none,
        obj(R"({"date":"2025-05-02","employeeIds":["e1","e2"]})"));

    // Staff: payroll.
    row("payroll", call([](const ApiClient &a) { return a.payroll(u"2025-05"_s); }), registerAnswer(), "GET",
        "/api/payroll/2025-05", none, noBody());
    // Finalising and reopening post no body at all, in contrast to approveReport(), which posts
    // {}.
    row("finalisePayroll", call([](const ApiClient &a) { return a.finalisePayroll(u"2025-05"_s); }), registerAnswer(),
        "POST", "/api/payroll/2025-05/finalise", none, noBody());
    row("reopenPayroll", call([](const ApiClient &a) { return a.reopenPayroll(u"2025-05"_s); }), registerAnswer(),
        "POST", "/api/payroll/2025-05/reopen", none, noBody());
    // The adjustment object is passed on as it is. The employee id is escaped as one path segment,
    // so e/1 becomes e%2F1 and does not add a level to the address.
    row("setPayrollAdjustment", call([](const ApiClient &a) {
            return a.setPayrollAdjustment(u"2025-05"_s, u"e/1"_s,
                                          obj(R"({"bonusPaise":50000,"oneTimeDeductionPaise":0,"note":"Diwali"})"));
        }),
        QJsonObject{{"line", payrollLine()}, {"totals", payrollTotals()}}, "PUT",
        "/api/payroll/2025-05/adjustments/e%2F1", none,
        obj(R"({"bonusPaise":50000,"oneTimeDeductionPaise":0,"note":"Diwali"})"));
    row("payslipFor", call([](const ApiClient &a) { return a.payslipFor(u"2025-04"_s, u"e1"_s); }),
        QJsonObject{{"payslip", payslip()}}, "GET", "/api/payroll/2025-04/payslips/e1", none, noBody());
    row("elBalances", call([](const ApiClient &a) { return a.elBalances(u"e1"_s); }),
        QJsonObject{{"balances", QJsonArray{QJsonObject{{"employee", employeeRef()}, {"el", elBalance()}}}}}, "GET",
        "/api/leave/el", "employeeId=e1", noBody());

    // Staff: settings, holidays and backup.
    row("updateSettings", call([](const ApiClient &a) { return a.updateSettings(u"dpr"_s, obj(R"({"maxTasks":8})")); }),
        settingsAnswer(), "PUT", "/api/settings/dpr", none, obj(R"({"maxTasks":8})"));
    // This and the next four rows send a whole default-built section to a fixed address. The
    // expected bodies come from toJson(), so the rows pin the address and that the complete
    // section goes out, not the spelling of its keys.
    row("saveCompanySettings", call([](const ApiClient &a) { return a.saveCompanySettings(CompanySettings()); }),
        settingsAnswer(), "PUT", "/api/settings/company", none, CompanySettings().toJson());
    row("saveAttendanceSettings",
        call([](const ApiClient &a) { return a.saveAttendanceSettings(AttendanceSettings()); }), settingsAnswer(),
        "PUT", "/api/settings/attendance", none, AttendanceSettings().toJson());
    row("saveDprSettings", call([](const ApiClient &a) { return a.saveDprSettings(DprSettings()); }), settingsAnswer(),
        "PUT", "/api/settings/dpr", none, DprSettings().toJson());
    row("savePayrollSettings", call([](const ApiClient &a) { return a.savePayrollSettings(PayrollSettings()); }),
        settingsAnswer(), "PUT", "/api/settings/payroll", none, PayrollSettings().toJson());
    row("saveLeaveSettings", call([](const ApiClient &a) { return a.saveLeaveSettings(LeaveSettings()); }),
        settingsAnswer(), "PUT", "/api/settings/leave", none, LeaveSettings().toJson());
    // An answer without dataUrl has to be accepted, because decoding() treats it as a company
    // without a logo.
    row("companyLogo", call([](const ApiClient &a) { return a.companyLogo(); }), {}, "GET", "/api/settings/logo", none,
        noBody());
    row("setCompanyLogo", call([](const ApiClient &a) { return a.setCompanyLogo(u"data:image/png;base64,AA=="_s); }),
        {}, "PUT", "/api/settings/logo", none, obj(R"({"dataUrl":"data:image/png;base64,AA=="})"));
    row("removeCompanyLogo", call([](const ApiClient &a) { return a.removeCompanyLogo(); }), {}, "DELETE",
        "/api/settings/logo", none, noBody());
    const QJsonObject holidayAnswer{{"holiday", holiday()}};
    row("createHoliday",
        call([](const ApiClient &a) { return a.createHoliday(u"2025-08-15"_s, u"Independence Day"_s); }), holidayAnswer,
        "POST", "/api/holidays", none, obj(R"({"date":"2025-08-15","name":"Independence Day"})"));
    // The unset date is left out of the PATCH body. Sending it as null or as empty text would fail
    // this comparison.
    row("updateHoliday name only", call([](const ApiClient &a) { return a.updateHoliday(3, {}, u"I-Day"_s); }),
        holidayAnswer, "PATCH", "/api/holidays/3", none, obj(R"({"name":"I-Day"})"));
    row("updateHoliday both", call([](const ApiClient &a) { return a.updateHoliday(3, u"2025-08-16"_s, u"I-Day"_s); }),
        holidayAnswer, "PATCH", "/api/holidays/3", none, obj(R"({"date":"2025-08-16","name":"I-Day"})"));
    row("deleteHoliday", call([](const ApiClient &a) { return a.deleteHoliday(3); }), {}, "DELETE", "/api/holidays/3",
        none, noBody());
    row("downloadBackup", call([](const ApiClient &a) { return a.downloadBackup(); }), obj(R"({"version":3})"), "GET",
        "/api/backup", none, noBody());
    // The backup is passed as JSON text and becomes the body. dryRun is spelled out in the query
    // in both cases, so a real restore says dryRun=false instead of dropping the flag.
    row("restoreBackup dry run", call([](const ApiClient &a) { return a.restoreBackup(R"({"version":3})", true); }),
        obj(R"({"diff":{}})"), "POST", "/api/backup/restore", "dryRun=true", obj(R"({"version":3})"));
    row("restoreBackup for real", call([](const ApiClient &a) { return a.restoreBackup(R"({"version":3})", false); }),
        obj(R"({"diff":{}})"), "POST", "/api/backup/restore", "dryRun=false", obj(R"({"version":3})"));
    const QJsonObject summary{
        {"summary", obj(R"({"employeesNew":1,"employeesUpdated":0,"attendanceEntries":5,"companyName":"Old"})")}};
    row("importLegacyBackup", call([](const ApiClient &a) { return a.importLegacyBackup(R"({"staff":[]})", true); }),
        summary, "POST", "/api/backup/import-legacy", "dryRun=true", obj(R"({"staff":[]})"));
}

// Runs one row. An error thrown by the call fails the row as well, for example a JsonTypeError
// from an answer that cannot be decoded, so the answer column has to carry whatever the method
// insists on.
void tst_ApiEndpoints::requests()
{
    QFETCH(Call, call);
    QFETCH(QJsonObject, answer);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(QJsonValue, body);

    TestServer server;
    // onAny() replies whatever address is asked for, so a wrong path shows up in the comparisons
    // below with both values instead of as an error from the call.
    server.onAny(Reply::json(200, answer));
    const ApiClient api(server.url(), u"tok"_s, &m_http);

    await(call(api));

    // Catches an extra request or a retry, and makes sure that last() has something to return.
    QCOMPARE(server.count(), 1);
    const RecordedRequest r = server.last();
    QCOMPARE(r.method, verb);
    // The path is compared while still escaped. After decoding, a%2F..%2Fb and a/../b would look
    // the same.
    QCOMPARE(r.rawPath, path);
    QCOMPARE(r.hasQuery ? r.rawQuery : QByteArray("-"), query);
    QCOMPARE(r.json(), body);
    // The bytes are checked too, so a body that json() merely reports as undefined does not pass
    // for no body.
    if (body.isUndefined())
        QVERIFY(r.body.isEmpty());
}

// What the methods make of particular answers.
void tst_ApiEndpoints::decoding()
{
    TestServer server;
    const ApiClient api(server.url(), std::nullopt, &m_http);
    // Replaces the reply for the calls that follow, on the one server used throughout this slot.
    // The order of the statements therefore matters: a check belongs to the nearest answer() above
    // it.
    auto answer = [&](const QJsonObject &o) { server.onAny(Reply::json(200, o)); };
    // Tells whether a call ends in a JsonTypeError. The task is taken by value because await()
    // consumes it. No other exception is caught, so an ApiError or NetworkError escapes the lambda
    // instead of being counted as false.
    auto typeError = [&](auto task) {
        try {
            await(std::move(task));
        } catch (const JsonTypeError &) {
            return true;
        }
        return false;
    };

    // With {} as the answer, a missing list, diff or code is an error, so an incomplete answer is
    // not mistaken for an empty one. A missing logo is different and gives nullopt.
    answer({});
    QVERIFY(typeError(api.employees()));
    QVERIFY(typeError(api.myReports()));
    QVERIFY(typeError(api.missingReportRows(u"2025-05-02"_s)));
    QVERIFY(typeError(api.restoreBackup({}, true))); // a restore must say what it changes
    QVERIFY(typeError(api.nextEmployeeCode()));
    QCOMPARE(await(api.companyLogo()), std::nullopt);

    // An explicit null means the same as a missing dataUrl.
    answer(obj(R"({"dataUrl":null})"));
    QCOMPARE(await(api.companyLogo()), std::nullopt);
    answer(obj(R"({"dataUrl":"data:image/svg+xml;base64,PHN2Zz4="})"));
    QCOMPARE(await(api.companyLogo()), std::optional(u"data:image/svg+xml;base64,PHN2Zz4="_s));

    // mustChangePassword is optional: missing and null both read as false, so only an explicit
    // true sets it here.
    answer(QJsonObject{{"account", account()}});
    QCOMPARE(await(api.me()).mustChangePassword, false);
    answer(QJsonObject{{"account", account()}, {"mustChangePassword", QJsonValue::Null}});
    QCOMPARE(await(api.me()).mustChangePassword, false);
    answer(QJsonObject{{"account", account()}, {"mustChangePassword", true}});
    const CurrentAccount current = await(api.me());
    QVERIFY(current.mustChangePassword);
    QCOMPARE(current.account.name, u"Asha Rao"_s);

    // What comes back is the content of diff, without the wrapper around it.
    answer(obj(R"({"diff":{"employees":{"added":2}}})"));
    QCOMPARE(await(api.restoreBackup({}, false)), obj(R"({"employees":{"added":2}})"));
    // One id goes out and 3 comes back, so the result has to come from the answer and not from the
    // length of the list passed in.
    answer(obj(R"({"reminded":3})"));
    QCOMPARE(await(api.remind(u"2025-05-02"_s, {u"e1"_s})), 3);
    answer(obj(R"({"temporaryPassword":"k7-Qm2"})"));
    QCOMPARE(await(api.generateEmployeePassword(u"e1"_s)), u"k7-Qm2"_s);
    answer(obj(R"({"code":"VUV013"})"));
    QCOMPARE(await(api.nextEmployeeCode()), u"VUV013"_s);

    // The two checked values are set here, so the comparisons below do not depend on the fixtures,
    // and they show that line and totals are decoded from their own keys.
    QJsonObject line = payrollLine();
    line.insert(u"bonusPaise"_s, 50000);
    QJsonObject totals = payrollTotals();
    totals.insert(u"adjustedRows"_s, 1);
    answer(QJsonObject{{"line", line}, {"totals", totals}});
    const AdjustedPayrollLine adjusted = await(api.setPayrollAdjustment(u"2025-05"_s, u"e1"_s, {}));
    QCOMPARE(adjusted.line.bonusPaise, 50000);
    QCOMPARE(adjusted.totals.adjustedRows, 1);

    // Asked for at most two, the list keeps at most two whatever is sent.
    answer(QJsonObject{{"unread", 9},
                       {"notifications", QJsonArray{notification(), with(notification(), u"id"_s, 2),
                                                    with(notification(), u"id"_s, 3)}}});
    // Three entries are sent: a limit of 2 keeps two of them and a limit of 0 keeps none, so 0
    // does not mean unlimited.
    QCOMPARE(await(api.notifications(2)).notifications.size(), 2);
    QCOMPARE(await(api.notifications(0)).notifications.size(), 0);

    // The second element gets its own id, so the check on at(1) shows that the order is kept. The
    // size is compared first because at() needs a valid index.
    answer(QJsonObject{{"reports", QJsonArray{report(), with(report(), u"id"_s, 42)}}});
    const QList<DprReport> list = await(api.reports());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).id, 42);

    // A refused finalise hands the employees without attendance to the screen.
    server.onAny(Reply::json(409, obj(R"({"error":"Attendance is not complete","code":"unmarked_days",
        "unmarked":[{"employeeId":"e1","code":"VUV001","name":"Asha Rao","days":["2025-05-02"]}]})")));
    try {
        await(api.finalisePayroll(u"2025-05"_s));
        // Reached only when the call returns normally, so a refusal that gets lost cannot pass as
        // success.
        QFAIL("finalising should have been refused");
    } catch (const ApiError &e) {
        QCOMPARE(e.code(), std::optional(u"unmarked_days"_s));
        // Has to come before first(), which must not be called on an empty list.
        QCOMPARE(e.unmarked().size(), 1);
        QCOMPARE(e.unmarked().first().employeeId, u"e1"_s);
    }
}

// Keys and path values that do not parse never reach the server.
void tst_ApiEndpoints::refusedBeforeSending_data()
{
    // The call is the only column, because the expected outcome is the same for all rows.
    QTest::addColumn<Call>("call");

    QTest::newRow("report day from a link") << call([](const ApiClient &a) { return a.myReport(u"../admin"_s); });
    // The shape is right but the day does not exist, as February 2025 ends on the 28th. Matching a
    // pattern of digits would not be enough.
    QTest::newRow("day not in the calendar") << call([](const ApiClient &a) { return a.myReport(u"2025-02-30"_s); });
    QTest::newRow("input date with a path") << call([](const ApiClient &a) {
        return a.saveMyReport(DprInput{u"2025-05-02/comments"_s, {}, {}, {}});
    });
    // Likewise for months: two digits are there, but 13 is out of range.
    QTest::newRow("payslip month") << call([](const ApiClient &a) { return a.myPayslip(u"2025-13"_s); });
    QTest::newRow("payroll month with a path")
        << call([](const ApiClient &a) { return a.payroll(u"2025-05/reopen"_s); });
    QTest::newRow("attendance month") << call([](const ApiClient &a) { return a.myAttendance(u"May"_s); });
    QTest::newRow("attendance day query") << call([](const ApiClient &a) { return a.attendanceDay(u"today"_s); });
    // Parts have to be padded with zeros: 2025-5-1 is refused although it names a real day. Values
    // meant for the query are held to the same format as those in a path.
    QTest::newRow("reports from") << call([](const ApiClient &a) { return a.reports(u"2025-5-1"_s); });
    // remind() sends its date in the body, and an empty one still has to be refused before
    // anything goes out.
    QTest::newRow("remind date") << call([](const ApiClient &a) { return a.remind(QString(), {}); });
    // In a URL path . and .. are steps between levels, and escaping does not help because %2E is
    // equivalent to a dot. /api/employees/.. would resolve to /api/, so such values are refused
    // outright.
    QTest::newRow("employee id ..") << call([](const ApiClient &a) { return a.employee(u".."_s); });
    QTest::newRow("employee id .") << call([](const ApiClient &a) { return a.deleteEmployee(u"."_s); });
    // An empty id would leave /api/employees/, which no longer names one employee; that matters
    // most for a DELETE.
    QTest::newRow("empty employee id") << call([](const ApiClient &a) { return a.deleteEmployee(QString()); });
    QTest::newRow("settings section ..") << call([](const ApiClient &a) { return a.updateSettings(u".."_s, {}); });
}

void tst_ApiEndpoints::refusedBeforeSending()
{
    QFETCH(Call, call);

    TestServer server;
    // A reply is ready so that a request that does go out gets a normal answer; the call then ends
    // without an exception and fails the check below.
    server.onAny(Reply::json(200, QJsonObject()));
    const ApiClient api(server.url(), u"tok"_s, &m_http);

    QVERIFY_THROWS_EXCEPTION(FormatError, await(call(api)));
    // Runs the event loop for a moment, so that a request started before the error was raised has
    // time to arrive and be counted. Without it the count could be 0 simply because nothing had
    // been delivered yet.
    QTest::qWait(50);
    QCOMPARE(server.count(), 0);
}

// Supplies main() with an application object, which the event loop behind the network calls needs.
// The moc file is included below because the Q_OBJECT class is defined in this .cpp, and its name
// follows that of the source file.
QTEST_MAIN(tst_ApiEndpoints)
#include "tst_api_endpoints.moc"
