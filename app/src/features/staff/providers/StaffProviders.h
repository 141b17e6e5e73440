#pragma once

// The staff console's loaders: one provider per server read, each calling one
// method of the session's API client (through requireApi, so that every
// loader is rebuilt when the session changes and fails with "Not connected to
// a server" without one). All are disposed when nothing watches them; a
// family loads once per key. After an action, a page invalidates the loaders
// whose data changed.
//
// Keys reach the client as given: day keys "YYYY-MM-DD", month keys
// "YYYY-MM" (build them with formatDay/formatMonth); the client refuses a
// malformed key before any request.

#include "data/api/ApiClient.h"
#include "platform/providers/Providers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vuv::staff {

namespace detail {
QCoro::Task<DashboardSummary> loadDashboard(Ref ref);
QCoro::Task<AppSettings> loadSettings(Ref ref);
QCoro::Task<std::optional<QString>> loadCompanyLogo(Ref ref);
QCoro::Task<QList<Employee>> loadDirectory(Ref ref);
QCoro::Task<QString> loadNextEmployeeCode(Ref ref);
QCoro::Task<QList<DprReport>> loadDayReports(Ref ref, QString day);
QCoro::Task<ReportCounts> loadReportCounts(Ref ref, QString day);
QCoro::Task<QList<MissingReport>> loadMissingRows(Ref ref, QString day);
QCoro::Task<DprReport> loadReportDetail(Ref ref, qint64 id);
QCoro::Task<AttendanceSheet> loadAttendanceSheet(Ref ref, QString day);
QCoro::Task<AttendanceGrid> loadAttendanceGrid(Ref ref, QString month);
QCoro::Task<PayrollRegister> loadPayroll(Ref ref, QString month);
QCoro::Task<QList<Holiday>> loadHolidays(Ref ref, int fyStart);
QCoro::Task<EmployeeDetail> loadEmployeeDetail(Ref ref, QString employeeId);
QCoro::Task<QList<AttendanceDay>> loadEmployeeAttendance(Ref ref, QString employeeId);
QCoro::Task<QList<DprReport>> loadEmployeeReports(Ref ref, QString employeeId);
QCoro::Task<QList<PayslipSummary>> loadEmployeePayslips(Ref ref, QString employeeId);
} // namespace detail

// Today's summary for the dashboard (GET "/api/dashboard").
inline const FutureProvider<DashboardSummary> hrDashboardProvider{&detail::loadDashboard};
// The company settings (GET "/api/settings").
inline const FutureProvider<AppSettings> hrSettingsProvider{&detail::loadSettings};
// The company logo as a data URI; none without a logo.
inline const FutureProvider<std::optional<QString>> companyLogoProvider{&detail::loadCompanyLogo};
// Every employee, of every status, in the server's order.
inline const FutureProvider<QList<Employee>> directoryProvider{&detail::loadDirectory};
// The next free employee code, for a new profile.
inline const FutureProvider<QString> nextEmployeeCodeProvider{&detail::loadNextEmployeeCode};

// By day key: the reports filed that day, their counts, and who has not filed.
inline const FutureProviderFamily<QList<DprReport>, QString> dayReportsProvider{&detail::loadDayReports};
inline const FutureProviderFamily<ReportCounts, QString> reportCountsProvider{&detail::loadReportCounts};
inline const FutureProviderFamily<QList<MissingReport>, QString> missingRowsProvider{&detail::loadMissingRows};
// By report id.
inline const FutureProviderFamily<DprReport, qint64> reportDetailProvider{&detail::loadReportDetail};
// By day key: the daily attendance sheet.
inline const FutureProviderFamily<AttendanceSheet, QString> attendanceSheetProvider{&detail::loadAttendanceSheet};
// By month key: the month grid of every employee, and the payroll register.
inline const FutureProviderFamily<AttendanceGrid, QString> attendanceGridProvider{&detail::loadAttendanceGrid};
inline const FutureProviderFamily<PayrollRegister, QString> payrollProvider{&detail::loadPayroll};
// By the start year of a financial year. Separate from the employee area's
// provider of the same name: the two keep separate states.
inline const FutureProviderFamily<QList<Holiday>, int> holidaysProvider{&detail::loadHolidays};

// By employee id.
inline const FutureProviderFamily<EmployeeDetail, QString> employeeDetailProvider{&detail::loadEmployeeDetail};
// The employee's marked days of this month and the last (December of the
// year before in January), none after today, newest first. Two reads, one
// after the other, this month first; a failure of either fails the whole.
inline const FutureProviderFamily<QList<AttendanceDay>, QString> employeeAttendanceProvider{
    &detail::loadEmployeeAttendance};
// The employee's reports from the day 21 × 24 hours before now.
inline const FutureProviderFamily<QList<DprReport>, QString> employeeReportsProvider{&detail::loadEmployeeReports};
inline const FutureProviderFamily<QList<PayslipSummary>, QString> employeePayslipsProvider{
    &detail::loadEmployeePayslips};

// Today's day key and this month's month key, by the clock service's local time.
QString todayKey();
QString thisMonthKey();

} // namespace vuv::staff
