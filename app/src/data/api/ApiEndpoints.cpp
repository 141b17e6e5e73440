// One method per server endpoint. Each validates what goes into its path or
// query, hands verb, path, query and body to send(), and decodes the answer.
// Nothing here touches the client after the first co_await.

#include "data/api/ApiClient.h"

#include <algorithm>

#include "Json.h"
#include "dates/Dates.h"

namespace vuv {

namespace {

using json::requireList;
using json::requireObject;

// Gives the text back unchanged if parseDay accepts it and throws FormatError if not. Paths take
// the result without pathSegment(), so this check is all that stands between the caller's text and
// the address.
QString dayKey(const QString &text)
{
    if (!parseDay(text))
        throw FormatError(QStringLiteral("Not a valid day: \"%1\"").arg(text));
    return text;
}

// The same gate for months: the payroll and payslip paths insert its result unencoded.
QString monthKey(const QString &text)
{
    if (!parseMonth(text))
        throw FormatError(QStringLiteral("Not a valid month: \"%1\"").arg(text));
    return text;
}

// None stays none, but a day that is given and malformed still throws. Dropping it instead would
// quietly widen the filtered list.
std::optional<QString> maybeDayKey(const std::optional<QString> &text)
{
    return text ? std::optional(dayKey(*text)) : std::nullopt;
}

// QString::number ignores the locale, so 1234567 is written without group separators.
QString decimal(qint64 value)
{
    return QString::number(value);
}

// A query that ends up empty is not sent at all.
std::optional<QueryItems> queryOf(const QueryItems &items)
{
    return items.isEmpty() ? std::nullopt : std::optional(items);
}

// Unwraps an answer that carries its record under one key, as in {"report": {...}}. T needs a
// static fromJson that takes a QJsonObject; a missing key throws.
template<typename T>
T recordAt(const QJsonObject &answer, const QString &key)
{
    return T::fromJson(requireObject(answer, key));
}

// The list is required: an answer without the key throws and is not taken for an empty list,
// unlike the optList reads in AccountRecords.cpp.
template<typename T>
QList<T> listAt(const QJsonObject &answer, const QString &key)
{
    return requireList<T>(answer, key, &T::fromJson);
}

// Reading, saving, reviewing, approving, sending back and commenting all answer with the report
// under this key, so a caller gets its new state without a second request. myReport() does not
// come through here, since it also needs canEdit from beside the report.
DprReport reportOf(const QJsonObject &answer)
{
    return recordAt<DprReport>(answer, QStringLiteral("report"));
}

QList<DprReport> reportsOf(const QJsonObject &answer)
{
    return listAt<DprReport>(answer, QStringLiteral("reports"));
}

// Finalising and reopening answer with the register just as reading it does, so one decoder serves
// all three.
PayrollRegister registerOf(const QJsonObject &answer)
{
    return recordAt<PayrollRegister>(answer, QStringLiteral("register"));
}

// The read and the section saves alike answer with the whole settings, not just the section that
// was sent.
AppSettings settingsOf(const QJsonObject &answer)
{
    return recordAt<AppSettings>(answer, QStringLiteral("settings"));
}

Holiday holidayOf(const QJsonObject &answer)
{
    return recordAt<Holiday>(answer, QStringLiteral("holiday"));
}

// These prefixes end in a slash because a key or id is appended directly. The collection paths
// without it, such as /api/employees, are written out where they are used.
const QString kEmployees = QStringLiteral("/api/employees/");
const QString kReports = QStringLiteral("/api/reports/");
const QString kPayroll = QStringLiteral("/api/payroll/");
const QString kMyReports = QStringLiteral("/api/me/reports/");

} // namespace

// --- Sign-in and own account -------------------------------------------------

QCoro::Task<ServerHealth> ApiClient::health() const
{
    // The fields lie at the top level of the answer, so the whole object is decoded and nothing is
    // unwrapped first.
    co_return ServerHealth::fromJson(co_await send("GET", QStringLiteral("/api/health")));
}

// Answers with a session, as the sign-ins do. The token in it is only returned: this client keeps
// the one it was made with, so later calls need a new client built from the result.
QCoro::Task<SessionResult> ApiClient::setupFirstAdmin(QString name, QString username, QString password) const
{
    const QJsonObject body{{"username", username}, {"name", name}, {"password", password}};
    co_return SessionResult::fromJson(co_await send("POST", QStringLiteral("/api/setup"), body));
}

// Employees are identified by code and staff by username, each at an endpoint of its own, but both
// answers decode to the same SessionResult.
QCoro::Task<SessionResult> ApiClient::employeeLogin(QString code, QString password) const
{
    const QJsonObject body{{"code", code}, {"password", password}};
    co_return SessionResult::fromJson(co_await send("POST", QStringLiteral("/api/auth/employee/login"), body));
}

QCoro::Task<SessionResult> ApiClient::staffLogin(QString username, QString password) const
{
    const QJsonObject body{{"username", username}, {"password", password}};
    co_return SessionResult::fromJson(co_await send("POST", QStringLiteral("/api/auth/staff/login"), body));
}

// Sends no body; the client's token is all that tells the server which session to end. The client
// still holds that token afterwards and should be dropped by its owner.
QCoro::Task<QJsonObject> ApiClient::logout() const
{
    co_return co_await send("POST", QStringLiteral("/api/auth/logout"));
}

QCoro::Task<CurrentAccount> ApiClient::me() const
{
    const QJsonObject answer = co_await send("GET", QStringLiteral("/api/me"));
    // The account is required, while an answer without mustChangePassword is still accepted.
    co_return CurrentAccount{recordAt<Account>(answer, QStringLiteral("account")),
                             json::optBool(answer, QStringLiteral("mustChangePassword"))};
}

QCoro::Task<QJsonObject> ApiClient::changePassword(QString currentPassword, QString newPassword) const
{
    const QJsonObject body{{"currentPassword", currentPassword}, {"newPassword", newPassword}};
    co_return co_await send("POST", QStringLiteral("/api/me/password"), body);
}

// --- The employee's own data --------------------------------------------------

QCoro::Task<MyProfile> ApiClient::myProfile() const
{
    co_return MyProfile::fromJson(co_await send("GET", QStringLiteral("/api/me/profile")));
}

QCoro::Task<DprStreak> ApiClient::myStreak() const
{
    co_return recordAt<DprStreak>(co_await send("GET", QStringLiteral("/api/me/streak")), QStringLiteral("streak"));
}

// A malformed month throws while the query is being built, so nothing is sent. As this is a
// coroutine, the FormatError reaches the caller when the task is awaited, not at the call itself.
QCoro::Task<MyAttendance> ApiClient::myAttendance(QString month) const
{
    const QueryItems query{{QStringLiteral("month"), monthKey(month)}};
    co_return MyAttendance::fromJson(co_await send("GET", QStringLiteral("/api/me/attendance"), std::nullopt, query));
}

QCoro::Task<QList<DprReport>> ApiClient::myReports() const
{
    co_return reportsOf(co_await send("GET", QStringLiteral("/api/me/reports")));
}

QCoro::Task<ReportWithEditState> ApiClient::myReport(QString date) const
{
    co_return ReportWithEditState::fromJson(co_await send("GET", kMyReports + dayKey(date)));
}

QCoro::Task<DprReport> ApiClient::saveMyReport(DprInput input) const
{
    // Built before the body, so an input with an unreadable date fails before toJson() runs.
    const QString path = kMyReports + dayKey(input.reportDate);
    co_return reportOf(co_await send("PUT", path, input.toJson()));
}

// The parameter body is the text of the reply; payload is the JSON object that carries it under
// the key "body".
QCoro::Task<DprReport> ApiClient::replyOnMyReport(QString date, QString body) const
{
    const QString path = kMyReports + dayKey(date) + QStringLiteral("/comments");
    const QJsonObject payload{{"body", body}};
    co_return reportOf(co_await send("POST", path, payload));
}

// The limit goes to the server as given and is applied again to the answer. With a limit of 20 and
// 25 notifications received, the first 20 stay; a limit of zero or less leaves none, as resize()
// must not get a negative size.
QCoro::Task<NotificationFeed> ApiClient::notifications(int limit) const
{
    const QueryItems query{{QStringLiteral("limit"), decimal(limit)}};
    NotificationFeed feed =
        NotificationFeed::fromJson(co_await send("GET", QStringLiteral("/api/me/notifications"), std::nullopt, query));
    // Asked for at most `limit`: a server that sends more does not get them kept.
    if (feed.notifications.size() > limit)
        feed.notifications.resize(std::max(limit, 0));
    // Only the list was cut. The unread count is still the server's and can be larger than the
    // number of notifications kept.
    co_return feed;
}

// An empty list is sent as an empty array. It does not turn into "mark everything", which has its
// own key in markAllNotificationsRead().
QCoro::Task<QJsonObject> ApiClient::markNotificationsRead(QList<qint64> ids) const
{
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    const QJsonObject body{{"ids", list}};
    co_return co_await send("POST", QStringLiteral("/api/me/notifications/read"), body);
}

// Posts to the same path as markNotificationsRead(); the key "all" in place of "ids" is what tells
// the two requests apart.
QCoro::Task<QJsonObject> ApiClient::markAllNotificationsRead() const
{
    const QJsonObject body{{"all", true}};
    co_return co_await send("POST", QStringLiteral("/api/me/notifications/read"), body);
}

QCoro::Task<MyPayslips> ApiClient::myPayslips() const
{
    co_return MyPayslips::fromJson(co_await send("GET", QStringLiteral("/api/me/payslips")));
}

// Takes only a month, as the employee follows from the session. payslipFor() is the call that
// names an employee.
QCoro::Task<Payslip> ApiClient::myPayslip(QString month) const
{
    const QString path = QStringLiteral("/api/me/payslips/") + monthKey(month);
    co_return recordAt<Payslip>(co_await send("GET", path), QStringLiteral("payslip"));
}

// --- Shared reads --------------------------------------------------------------

QCoro::Task<AppSettings> ApiClient::settings() const
{
    co_return settingsOf(co_await send("GET", QStringLiteral("/api/settings")));
}

// The year is an int, so its decimal text needs no check of the kind dayKey() and monthKey() make.
QCoro::Task<QList<Holiday>> ApiClient::holidays(int fy) const
{
    const QueryItems query{{QStringLiteral("fy"), decimal(fy)}};
    co_return listAt<Holiday>(co_await send("GET", QStringLiteral("/api/holidays"), std::nullopt, query),
                              QStringLiteral("holidays"));
}

// --- Staff: people ---------------------------------------------------------------

QCoro::Task<DashboardSummary> ApiClient::dashboard() const
{
    co_return DashboardSummary::fromJson(co_await send("GET", QStringLiteral("/api/dashboard")));
}

QCoro::Task<QList<Employee>> ApiClient::employees() const
{
    // The status is always spelled out, so the choice of employees is not left to a default of the
    // server.
    const QueryItems query{{QStringLiteral("status"), QStringLiteral("all")}};
    co_return listAt<Employee>(co_await send("GET", QStringLiteral("/api/employees"), std::nullopt, query),
                               QStringLiteral("employees"));
}

// An id is free text, not a checked key, so it must be encoded. A slash would otherwise start a
// new path segment: "A/1" has to travel as "A%2F1".
QCoro::Task<EmployeeDetail> ApiClient::employee(QString id) const
{
    co_return EmployeeDetail::fromJson(co_await send("GET", kEmployees + pathSegment(id)));
}

QCoro::Task<QString> ApiClient::nextEmployeeCode() const
{
    // The code must be a JSON string; one sent as a number throws.
    co_return json::requireString(co_await send("GET", QStringLiteral("/api/employees/next-code")),
                                  QStringLiteral("code"));
}

// The answer is decoded from its top level, whereas updateEmployee() finds its record under
// "employee".
QCoro::Task<CreatedEmployee> ApiClient::createEmployeeWithLogin(QJsonObject fields) const
{
    co_return CreatedEmployee::fromJson(co_await send("POST", QStringLiteral("/api/employees"), fields));
}

// The names and values in fields are not checked here, so a wrong one shows only in how the server
// answers.
QCoro::Task<Employee> ApiClient::updateEmployee(QString id, QJsonObject fields) const
{
    co_return recordAt<Employee>(co_await send("PATCH", kEmployees + pathSegment(id), fields),
                                 QStringLiteral("employee"));
}

// Nothing ties this to deleteEmployee(), which does not ask first. A caller that wants to show the
// impact before deleting must make this call itself.
QCoro::Task<EmployeeImpact> ApiClient::employeeImpact(QString id) const
{
    co_return EmployeeImpact::fromJson(co_await send("GET", kEmployees + pathSegment(id) + QStringLiteral("/impact")));
}

QCoro::Task<QJsonObject> ApiClient::deleteEmployee(QString id) const
{
    co_return co_await send("DELETE", kEmployees + pathSegment(id));
}

QCoro::Task<QString> ApiClient::generateEmployeePassword(QString id) const
{
    const QString path = kEmployees + pathSegment(id) + QStringLiteral("/password");
    // QJsonObject() gives the request an empty object as its body; leaving the argument out would
    // give it none, as in logout(). The password is only passed on to the caller and not kept
    // here.
    co_return json::requireString(co_await send("POST", path, QJsonObject()), QStringLiteral("temporaryPassword"));
}

// The id travels as a query value and not in the path, so pathSegment() is not used.
QCoro::Task<QList<PayslipSummary>> ApiClient::employeePayslips(QString employeeId) const
{
    const QueryItems query{{QStringLiteral("employeeId"), employeeId}};
    co_return listAt<PayslipSummary>(co_await send("GET", QStringLiteral("/api/payslips"), std::nullopt, query),
                                     QStringLiteral("payslips"));
}

// --- Staff: attendance -------------------------------------------------------------

QCoro::Task<AttendanceSheet> ApiClient::attendanceDay(QString date) const
{
    const QueryItems query{{QStringLiteral("date"), dayKey(date)}};
    co_return AttendanceSheet::fromJson(
        co_await send("GET", QStringLiteral("/api/attendance/day"), std::nullopt, query));
}

// The day stands once, beside the list of entries, and the answer is decoded as a full sheet that
// can replace the caller's.
QCoro::Task<AttendanceSheet> ApiClient::saveAttendanceDay(QString date, QList<AttendanceInput> entries) const
{
    QJsonArray list;
    for (const AttendanceInput &entry : entries)
        list.append(entry.toJson());
    // dayKey() runs while the body is put together, so a bad day throws before the request is
    // made.
    const QJsonObject body{{"date", dayKey(date)}, {"entries", list}};
    co_return AttendanceSheet::fromJson(co_await send("PUT", QStringLiteral("/api/attendance/day"), body));
}

QCoro::Task<AttendanceGrid> ApiClient::attendanceMonth(QString month, std::optional<QString> employeeId) const
{
    QueryItems query{{QStringLiteral("month"), monthKey(month)}};
    // Without an employee the key is left out altogether. A given but empty id is still sent, as
    // an empty value.
    if (employeeId)
        query.append({QStringLiteral("employeeId"), *employeeId});
    co_return AttendanceGrid::fromJson(
        co_await send("GET", QStringLiteral("/api/attendance/month"), std::nullopt, query));
}

// Takes the answer whole and decodes it, so both the rows and their results are in memory at once;
// importPunchesEncoded() is the streaming way. Here dryRun is part of the body, unlike in the
// backup calls.
QCoro::Task<PunchImportResult> ApiClient::importPunches(QJsonArray rows, bool dryRun) const
{
    // The client's own silence limit has to be passed in, because the send() overload with limits
    // does not add it. 1,000 rows lengthen it by 100 ms.
    const CallLimits limits = punchImportLimits(rows.size(), {.responseStart = m_responseStartLimit});
    const QJsonObject body{{"dryRun", dryRun}, {"rows", rows}};
    co_return PunchImportResult::fromJson(
        co_await send("POST", QStringLiteral("/api/attendance/punches"), body, std::nullopt, limits));
}

// --- Staff: reports -------------------------------------------------------------------

QCoro::Task<QList<DprReport>> ApiClient::reports(std::optional<QString> from, std::optional<QString> date,
                                                 std::optional<QString> employeeId) const
{
    // Each filter is added only when it is given, and they combine. Both days are checked before
    // anything is sent, so one malformed day stops the whole call.
    QueryItems query;
    if (const auto key = maybeDayKey(from))
        query.append({QStringLiteral("from"), *key});
    if (const auto key = maybeDayKey(date))
        query.append({QStringLiteral("date"), *key});
    if (employeeId)
        query.append({QStringLiteral("employeeId"), *employeeId});
    co_return reportsOf(co_await send("GET", QStringLiteral("/api/reports"), std::nullopt, queryOf(query)));
}

QCoro::Task<DprReport> ApiClient::report(qint64 id) const
{
    // A number can hold nothing but digits and a sign, so it goes into the path without
    // pathSegment().
    co_return reportOf(co_await send("GET", kReports + decimal(id)));
}

// Without a note the key is missing and the body is an empty object; an empty note is sent as an
// empty string. The server can therefore tell the two apart.
QCoro::Task<DprReport> ApiClient::reviewReport(qint64 id, std::optional<QString> note) const
{
    QJsonObject body;
    if (note)
        body.insert(QStringLiteral("note"), *note);
    co_return reportOf(co_await send("POST", kReports + decimal(id) + QStringLiteral("/review"), body));
}

QCoro::Task<DprReport> ApiClient::approveReport(qint64 id) const
{
    co_return reportOf(co_await send("POST", kReports + decimal(id) + QStringLiteral("/approve"), QJsonObject()));
}

// The note is a plain QString here, so unlike in reviewReport() the key is always sent. An empty
// text is not caught on this side.
QCoro::Task<DprReport> ApiClient::sendBackReport(qint64 id, QString note) const
{
    const QJsonObject body{{"note", note}};
    co_return reportOf(co_await send("POST", kReports + decimal(id) + QStringLiteral("/send-back"), body));
}

// The staff counterpart of replyOnMyReport(): same payload, but the report is addressed by its id
// and not by its day.
QCoro::Task<DprReport> ApiClient::commentOnReport(qint64 id, QString body) const
{
    const QJsonObject payload{{"body", body}};
    co_return reportOf(co_await send("POST", kReports + decimal(id) + QStringLiteral("/comments"), payload));
}

QCoro::Task<ReportCounts> ApiClient::reportCounts(std::optional<QString> date) const
{
    QueryItems query;
    // A missing day leaves the query empty, and queryOf() then turns it into none.
    if (const auto key = maybeDayKey(date))
        query.append({QStringLiteral("date"), *key});
    co_return ReportCounts::fromJson(
        co_await send("GET", QStringLiteral("/api/reports/counts"), std::nullopt, queryOf(query)));
}

// The day is mandatory here, unlike in reportCounts(), and the list is found under "rows".
QCoro::Task<QList<MissingReport>> ApiClient::missingReportRows(QString date) const
{
    const QueryItems query{{QStringLiteral("date"), dayKey(date)}};
    co_return listAt<MissingReport>(co_await send("GET", QStringLiteral("/api/reports/missing"), std::nullopt, query),
                                    QStringLiteral("rows"));
}

// The result is the server's own count and not the length of employeeIds, so the two may differ.
QCoro::Task<qint64> ApiClient::remind(QString date, QStringList employeeIds) const
{
    const QJsonObject body{{"date", dayKey(date)}, {"employeeIds", QJsonArray::fromStringList(employeeIds)}};
    co_return json::requireInt(co_await send("POST", QStringLiteral("/api/reports/remind"), body),
                               QStringLiteral("reminded"));
}

// --- Staff: payroll -------------------------------------------------------------------------

QCoro::Task<PayrollRegister> ApiClient::payroll(QString month) const
{
    co_return registerOf(co_await send("GET", kPayroll + monthKey(month)));
}

QCoro::Task<PayrollRegister> ApiClient::finalisePayroll(QString month) const
{
    // Goes out without a body. A refusal throws inside send(), so registerOf() only ever sees an
    // accepted answer.
    co_return registerOf(co_await send("POST", kPayroll + monthKey(month) + QStringLiteral("/finalise")));
}

QCoro::Task<PayrollRegister> ApiClient::reopenPayroll(QString month) const
{
    co_return registerOf(co_await send("POST", kPayroll + monthKey(month) + QStringLiteral("/reopen")));
}

QCoro::Task<AdjustedPayrollLine> ApiClient::setPayrollAdjustment(QString month, QString employeeId,
                                                                 QJsonObject adjustment) const
{
    // The month is checked and the employee id encoded, each in its own way, to give
    // /api/payroll/, the month, /adjustments/ and the id as a single segment.
    const QString path = kPayroll + monthKey(month) + QStringLiteral("/adjustments/") + pathSegment(employeeId);
    const QJsonObject answer = co_await send("PUT", path, adjustment);
    // Both parts are required. A JsonTypeError here comes after the PUT was answered, so it does
    // not mean that the adjustment was refused; read the register again before repeating it.
    co_return AdjustedPayrollLine{recordAt<PayrollLine>(answer, QStringLiteral("line")),
                                  recordAt<PayrollTotals>(answer, QStringLiteral("totals"))};
}

QCoro::Task<Payslip> ApiClient::payslipFor(QString month, QString employeeId) const
{
    const QString path = kPayroll + monthKey(month) + QStringLiteral("/payslips/") + pathSegment(employeeId);
    co_return recordAt<Payslip>(co_await send("GET", path), QStringLiteral("payslip"));
}

// Asks about one employee but gives the list as the server sent it, so a caller must be ready for
// an empty one.
QCoro::Task<QList<EmployeeEl>> ApiClient::elBalances(QString employeeId) const
{
    const QueryItems query{{QStringLiteral("employeeId"), employeeId}};
    co_return listAt<EmployeeEl>(co_await send("GET", QStringLiteral("/api/leave/el"), std::nullopt, query),
                                 QStringLiteral("balances"));
}

// --- Staff: settings, holidays and backup ------------------------------------------------------

QCoro::Task<AppSettings> ApiClient::updateSettings(QString section, QJsonObject json) const
{
    // The one route by which the five typed savers below write. The section name is encoded as a
    // path segment because this method is public and takes any text.
    co_return settingsOf(co_await send("PUT", QStringLiteral("/api/settings/") + pathSegment(section), json));
}

// Not a coroutine: it hands on the task of updateSettings(), which owns its copies of the name and
// the JSON. Nothing in that task refers to section once this returns. The other savers work the
// same way.
QCoro::Task<AppSettings> ApiClient::saveCompanySettings(CompanySettings section) const
{
    return updateSettings(QStringLiteral("company"), section.toJson());
}

QCoro::Task<AppSettings> ApiClient::saveAttendanceSettings(AttendanceSettings section) const
{
    return updateSettings(QStringLiteral("attendance"), section.toJson());
}

QCoro::Task<AppSettings> ApiClient::saveDprSettings(DprSettings section) const
{
    return updateSettings(QStringLiteral("dpr"), section.toJson());
}

QCoro::Task<AppSettings> ApiClient::savePayrollSettings(PayrollSettings section) const
{
    return updateSettings(QStringLiteral("payroll"), section.toJson());
}

QCoro::Task<AppSettings> ApiClient::saveLeaveSettings(LeaveSettings section) const
{
    return updateSettings(QStringLiteral("leave"), section.toJson());
}

QCoro::Task<std::optional<QString>> ApiClient::companyLogo() const
{
    // A missing or null value is an ordinary result here and gives none, so it must not be read
    // with requireString.
    co_return json::maybeString(co_await send("GET", QStringLiteral("/api/settings/logo")), QStringLiteral("dataUrl"));
}

QCoro::Task<QJsonObject> ApiClient::setCompanyLogo(QString dataUri) const
{
    // The key is "dataUrl", the same one companyLogo() reads, although the parameter is called
    // dataUri.
    const QJsonObject body{{"dataUrl", dataUri}};
    co_return co_await send("PUT", QStringLiteral("/api/settings/logo"), body);
}

QCoro::Task<QJsonObject> ApiClient::removeCompanyLogo() const
{
    co_return co_await send("DELETE", QStringLiteral("/api/settings/logo"));
}

// Gives back the holiday as the server answers it, so the caller gets the id that updateHoliday()
// and deleteHoliday() ask for.
QCoro::Task<Holiday> ApiClient::createHoliday(QString date, QString name) const
{
    const QJsonObject body{{"date", date}, {"name", name}};
    co_return holidayOf(co_await send("POST", QStringLiteral("/api/holidays"), body));
}

// Only the fields that are given enter the body, so a rename does not send the date. With neither,
// an empty object is still sent.
QCoro::Task<Holiday> ApiClient::updateHoliday(qint64 id, std::optional<QString> date, std::optional<QString> name) const
{
    QJsonObject body;
    if (date)
        body.insert(QStringLiteral("date"), *date);
    if (name)
        body.insert(QStringLiteral("name"), *name);
    co_return holidayOf(co_await send("PATCH", QStringLiteral("/api/holidays/") + decimal(id), body));
}

QCoro::Task<QJsonObject> ApiClient::deleteHoliday(qint64 id) const
{
    co_return co_await send("DELETE", QStringLiteral("/api/holidays/") + decimal(id));
}

// Holds the whole backup in memory, under the limits of an ordinary call. downloadBackupTo() is
// the one for a backup that should go to a file in pieces.
QCoro::Task<QJsonObject> ApiClient::downloadBackup() const
{
    co_return co_await send("GET", QStringLiteral("/api/backup"));
}

QCoro::Task<QJsonObject> ApiClient::restoreBackup(QByteArray backup, bool dryRun,
                                                  std::optional<QPointer<QObject>> scope) const
{
    // The flag travels in the query because the body is the file's own bytes, with no room for a
    // field of ours.
    const QueryItems query{{QStringLiteral("dryRun"), dryRun ? QStringLiteral("true") : QStringLiteral("false")}};
    // Both runs must say what changes: a restore whose effect is unknown is
    // never confirmed blindly.
    auto sending = sendEncoded(QStringLiteral("/api/backup/restore"), std::move(backup), query, std::move(scope));
    // A missing diff throws only after the server has answered. In a real run that error therefore
    // does not show that nothing was restored.
    co_return requireObject(co_await std::move(sending), QStringLiteral("diff"));
}

// Works like restoreBackup() with another path and a typed result, read from under "summary". The
// flag must reach the query as the words true or false.
QCoro::Task<LegacyImportSummary> ApiClient::importLegacyBackup(QByteArray backup, bool dryRun,
                                                               std::optional<QPointer<QObject>> scope) const
{
    const QueryItems query{{QStringLiteral("dryRun"), dryRun ? QStringLiteral("true") : QStringLiteral("false")}};
    // The backup and the scope are moved into the call, so neither may be used after this line.
    auto sending = sendEncoded(QStringLiteral("/api/backup/import-legacy"), std::move(backup), query, std::move(scope));
    co_return recordAt<LegacyImportSummary>(co_await std::move(sending), QStringLiteral("summary"));
}

} // namespace vuv
