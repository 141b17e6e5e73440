#pragma once

#include "data/api/AccountRecords.h"
#include "data/api/ApiError.h"
#include "data/api/AttendanceRecords.h"
#include "data/api/DashboardSummary.h"
#include "data/api/HttpExchange.h"
#include "data/api/ServerAddress.h"
#include "data/api/StaffRecords.h"

#include "calendar/Holiday.h"
#include "data/api/HttpClient.h"
#include "models/Account.h"
#include "models/DprInput.h"
#include "models/DprReport.h"
#include "models/Employee.h"
#include "payroll/PayrollLine.h"
#include "payroll/PayrollRegister.h"
#include "payroll/Payslip.h"
#include "settings/AppSettings.h"
#include "streak/DprStreak.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace vuv {

// The signed-in account as the server sees it now.
struct CurrentAccount
{
    Account account;
    bool mustChangePassword = false;
};

// A payroll line after an adjustment, with the month's new totals.
struct AdjustedPayrollLine
{
    PayrollLine line;
    PayrollTotals totals;
};

// The typed client of the server's API. Immutable: a new one is made for every
// change of session. It uses the application's shared HTTP client and never
// owns or closes it.
//
// Every call copies what it needs before its first suspension, so a client may
// be destroyed while its calls are still in flight.
//
// Endpoints fail as send() does, with JsonTypeError when the answer lacks what
// the result needs, and with FormatError, before any request, when a day key,
// month key or path value does not parse: text from a link or a route can never
// change which endpoint is called. Values put into a path are percent-encoded
// as one segment each. Bodies passed in as JSON objects are sent as given.
// Limits of one call beyond the client's usual ones.
struct CallLimits
{
    std::chrono::milliseconds responseStart = kResponseStartLimit;
    std::chrono::milliseconds call = kCallLimit;
    qint64 answer = kAnswerSizeLimit;
};

// The server checks every punch of an import against its employees and
// locked months before it answers, and answers one row per record: a large
// file takes it a while and a long answer. Each record adds
// kPunchImportTimePerRow to the silence and call limits, and
// kPunchImportBytesPerRow to the answer's size limit (up to
// kPunchImportMaxAnswer), on top of the limits given.
inline constexpr std::chrono::microseconds kPunchImportTimePerRow{100};
inline constexpr qint64 kPunchImportBytesPerRow = 256;
inline constexpr qint64 kPunchImportMaxAnswer = 512LL * 1024 * 1024;

// The largest backup a download takes: it streams to its file, so the bound
// is the disk's and the wait's, not memory's.
inline constexpr qint64 kBackupSizeLimit = 1LL << 30;
CallLimits punchImportLimits(qsizetype rows, CallLimits base = {});

class ApiClient
{
public:
    ApiClient(QUrl baseUrl, std::optional<QString> token, HttpClient *http,
              std::chrono::milliseconds responseStartLimit = kResponseStartLimit);

    const QUrl &baseUrl() const { return m_baseUrl; }
    const std::optional<QString> &token() const { return m_token; }
    HttpClient *http() const { return m_http; }

    // The one send routine every endpoint goes through. `encodedPath` is an
    // absolute API path whose inserted values went through pathSegment(). A
    // given query replaces the base address's own. Answers with status below
    // 400 give their JSON object; 400 and above throw ApiError with the
    // refusal's fields; transport failures throw NetworkError.
    QCoro::Task<QJsonObject> send(QByteArray method, QString encodedPath,
                                  std::optional<QJsonObject> body = std::nullopt,
                                  std::optional<QueryItems> query = std::nullopt) const;

    // Sign-in and own account.
    QCoro::Task<ServerHealth> health() const;
    QCoro::Task<SessionResult> setupFirstAdmin(QString name, QString username, QString password) const;
    QCoro::Task<SessionResult> employeeLogin(QString code, QString password) const;
    QCoro::Task<SessionResult> staffLogin(QString username, QString password) const;
    QCoro::Task<QJsonObject> logout() const;
    QCoro::Task<CurrentAccount> me() const;
    QCoro::Task<QJsonObject> changePassword(QString currentPassword, QString newPassword) const;

    // The signed-in employee's own data.
    QCoro::Task<MyProfile> myProfile() const;
    QCoro::Task<DprStreak> myStreak() const;
    QCoro::Task<MyAttendance> myAttendance(QString month) const;
    QCoro::Task<QList<DprReport>> myReports() const;
    // A 404 refusal means there is no report for that day.
    QCoro::Task<ReportWithEditState> myReport(QString date) const;
    // Addressed by the input's own report date, so path and body always agree.
    QCoro::Task<DprReport> saveMyReport(DprInput input) const;
    QCoro::Task<DprReport> replyOnMyReport(QString date, QString body) const;
    QCoro::Task<NotificationFeed> notifications(int limit) const;
    QCoro::Task<QJsonObject> markNotificationsRead(QList<qint64> ids) const;
    QCoro::Task<QJsonObject> markAllNotificationsRead() const;
    QCoro::Task<MyPayslips> myPayslips() const;
    QCoro::Task<Payslip> myPayslip(QString month) const;

    // Reads shared by both roles.
    QCoro::Task<AppSettings> settings() const;
    // `fy`: the start year of the financial year.
    QCoro::Task<QList<Holiday>> holidays(int fy) const;

    // Staff: people.
    QCoro::Task<DashboardSummary> dashboard() const;
    QCoro::Task<QList<Employee>> employees() const;
    QCoro::Task<EmployeeDetail> employee(QString id) const;
    QCoro::Task<QString> nextEmployeeCode() const;
    QCoro::Task<CreatedEmployee> createEmployeeWithLogin(QJsonObject fields) const;
    QCoro::Task<Employee> updateEmployee(QString id, QJsonObject fields) const;
    QCoro::Task<EmployeeImpact> employeeImpact(QString id) const;
    QCoro::Task<QJsonObject> deleteEmployee(QString id) const;
    QCoro::Task<QString> generateEmployeePassword(QString id) const;
    QCoro::Task<QList<PayslipSummary>> employeePayslips(QString employeeId) const;

    // Staff: attendance.
    QCoro::Task<AttendanceSheet> attendanceDay(QString date) const;
    QCoro::Task<AttendanceSheet> saveAttendanceDay(QString date, QList<AttendanceInput> entries) const;
    QCoro::Task<AttendanceGrid> attendanceMonth(QString month, std::optional<QString> employeeId = std::nullopt) const;
    // `rows`: objects of "id", "date", "inTime" and "outTime". The call's
    // limits grow with the rows (punchImportLimits).
    QCoro::Task<PunchImportResult> importPunches(QJsonArray rows, bool dryRun) const;
    // The same call for a body already written as JSON (the punch records of
    // a large file, built off the interface thread through JsonText) with
    // `rows` records in it. A 2xx answer goes to `sink` piece by piece as it
    // arrives, never held whole, at the pace the sink takes it (PacedSink);
    // the answer's status is given back. A refusal throws ApiError as send()
    // does. The call ends when `scope` goes (HttpCall::scope), and is never
    // sent when it is gone already.
    QCoro::Task<int> importPunchesEncoded(QByteArray body, qsizetype rows, PacedSink sink,
                                          QPointer<QObject> scope) const;
    // The call importPunchesEncoded makes, but for its scope: its limits
    // follow the rows.
    HttpCall punchImportCall(QByteArray body, qsizetype rows, PacedSink sink) const;

    // Staff: reports.
    QCoro::Task<QList<DprReport>> reports(std::optional<QString> from = std::nullopt,
                                          std::optional<QString> date = std::nullopt,
                                          std::optional<QString> employeeId = std::nullopt) const;
    QCoro::Task<DprReport> report(qint64 id) const;
    QCoro::Task<DprReport> reviewReport(qint64 id, std::optional<QString> note = std::nullopt) const;
    QCoro::Task<DprReport> approveReport(qint64 id) const;
    QCoro::Task<DprReport> sendBackReport(qint64 id, QString note) const;
    QCoro::Task<DprReport> commentOnReport(qint64 id, QString body) const;
    QCoro::Task<ReportCounts> reportCounts(std::optional<QString> date = std::nullopt) const;
    QCoro::Task<QList<MissingReport>> missingReportRows(QString date) const;
    // How many employees were reminded.
    QCoro::Task<qint64> remind(QString date, QStringList employeeIds) const;

    // Staff: payroll. A refused finalise carries the employees without
    // attendance in ApiError::unmarked().
    QCoro::Task<PayrollRegister> payroll(QString month) const;
    QCoro::Task<PayrollRegister> finalisePayroll(QString month) const;
    QCoro::Task<PayrollRegister> reopenPayroll(QString month) const;
    // `adjustment`: "bonusPaise", "oneTimeDeductionPaise" and "note".
    QCoro::Task<AdjustedPayrollLine> setPayrollAdjustment(QString month, QString employeeId,
                                                          QJsonObject adjustment) const;
    QCoro::Task<Payslip> payslipFor(QString month, QString employeeId) const;
    QCoro::Task<QList<EmployeeEl>> elBalances(QString employeeId) const;

    // Staff: settings, holidays and backup.
    QCoro::Task<AppSettings> updateSettings(QString section, QJsonObject json) const;
    QCoro::Task<AppSettings> saveCompanySettings(CompanySettings section) const;
    QCoro::Task<AppSettings> saveAttendanceSettings(AttendanceSettings section) const;
    QCoro::Task<AppSettings> saveDprSettings(DprSettings section) const;
    QCoro::Task<AppSettings> savePayrollSettings(PayrollSettings section) const;
    QCoro::Task<AppSettings> saveLeaveSettings(LeaveSettings section) const;
    // The logo as a data URI; none when the company has no logo.
    QCoro::Task<std::optional<QString>> companyLogo() const;
    QCoro::Task<QJsonObject> setCompanyLogo(QString dataUri) const;
    QCoro::Task<QJsonObject> removeCompanyLogo() const;
    QCoro::Task<Holiday> createHoliday(QString date, QString name) const;
    QCoro::Task<Holiday> updateHoliday(qint64 id, std::optional<QString> date = std::nullopt,
                                       std::optional<QString> name = std::nullopt) const;
    QCoro::Task<QJsonObject> deleteHoliday(qint64 id) const;
    // The whole answer is the backup.
    QCoro::Task<QJsonObject> downloadBackup() const;
    // The same backup handed to `sink` piece by piece as it arrives, never
    // held whole: up to `limit` bytes, with the silence and rate limits of
    // every call. Answers the number of bytes. A refusal throws ApiError as
    // send() does; a 2xx answer that does not begin with "{" and end with "}"
    // (white space aside) throws ApiError::unexpectedResponse; a sink that
    // answers false ends the call with StateError. With a `scope`, the call
    // ends when that object goes (HttpCall::scope). `total` is told the
    // backup's size before its first piece, when the server says it.
    QCoro::Task<qint64> downloadBackupTo(std::function<bool(QByteArrayView)> sink, qint64 limit = kBackupSizeLimit,
                                         std::optional<QPointer<QObject>> scope = std::nullopt,
                                         std::function<void(qint64)> total = {}) const;
    // The same into a sink that takes the backup at its own pace (a file
    // written on a thread of its own): the download waits while it is full.
    QCoro::Task<qint64> downloadBackupTo(PacedSink sink, qint64 limit = kBackupSizeLimit,
                                         std::optional<QPointer<QObject>> scope = std::nullopt,
                                         std::function<void(qint64)> total = {}) const;
    // What the restore changes (or would change, in a dry run), as the server
    // says it. `backup` is sent as it is: the bytes of a file checked to be
    // one JSON object in UTF-8, with well-formed text (a large one is not
    // parsed and written again on the interface thread). `scope` as above.
    QCoro::Task<QJsonObject> restoreBackup(QByteArray backup, bool dryRun,
                                           std::optional<QPointer<QObject>> scope = std::nullopt) const;
    QCoro::Task<LegacyImportSummary> importLegacyBackup(QByteArray backup, bool dryRun,
                                                        std::optional<QPointer<QObject>> scope = std::nullopt) const;

private:
    QCoro::Task<QJsonObject> send(QByteArray method, QString encodedPath, std::optional<QJsonObject> body,
                                  std::optional<QueryItems> query, CallLimits limits) const;
    // send() for a body already written as JSON bytes.
    QCoro::Task<QJsonObject> sendEncoded(QString encodedPath, QByteArray body, QueryItems query,
                                         std::optional<QPointer<QObject>> scope) const;

    QUrl m_baseUrl;
    std::optional<QString> m_token;
    QPointer<HttpClient> m_http;
    std::chrono::milliseconds m_responseStartLimit;
};

} // namespace vuv
