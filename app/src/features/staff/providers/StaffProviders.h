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
#include "state/ApiProviders.h"

#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

namespace vuv::staff {

namespace detail {
// The body of a loader that is one call of the session's API client with the
// family's key (if any).
template<auto Method, typename... Key>
auto loadBy(Ref ref, Key... key) -> std::invoke_result_t<decltype(Method), const ApiClient &, Key...>
{
    const auto api = requireApi(ref);
    co_return co_await ((*api).*Method)(std::move(key)...);
}

QCoro::Task<QList<DprReport>> loadDayReports(Ref ref, QString day);
QCoro::Task<AttendanceGrid> loadAttendanceGrid(Ref ref, QString month);
QCoro::Task<QList<AttendanceDay>> loadEmployeeAttendance(Ref ref, QString employeeId);
QCoro::Task<QList<DprReport>> loadEmployeeReports(Ref ref, QString employeeId);
} // namespace detail

// Today's summary for the dashboard (GET "/api/dashboard").
inline const FutureProvider<DashboardSummary> hrDashboardProvider{&detail::loadBy<&ApiClient::dashboard>};
// The company settings (GET "/api/settings").
inline const FutureProvider<AppSettings> hrSettingsProvider{&detail::loadBy<&ApiClient::settings>};
// The company logo as a data URI; none without a logo.
inline const FutureProvider<std::optional<QString>> companyLogoProvider{&detail::loadBy<&ApiClient::companyLogo>};
// Every employee, of every status, in the server's order.
inline const FutureProvider<QList<Employee>> directoryProvider{&detail::loadBy<&ApiClient::employees>};
// The next free employee code, for a new profile.
inline const FutureProvider<QString> nextEmployeeCodeProvider{&detail::loadBy<&ApiClient::nextEmployeeCode>};

// By day key: the reports filed that day, their counts, and who has not filed.
inline const FutureProviderFamily<QList<DprReport>, QString> dayReportsProvider{&detail::loadDayReports};
inline const FutureProviderFamily<ReportCounts, QString> reportCountsProvider{
    &detail::loadBy<&ApiClient::reportCounts, QString>};
inline const FutureProviderFamily<QList<MissingReport>, QString> missingRowsProvider{
    &detail::loadBy<&ApiClient::missingReportRows, QString>};
// By report id.
inline const FutureProviderFamily<DprReport, qint64> reportDetailProvider{&detail::loadBy<&ApiClient::report, qint64>};
// By day key: the daily attendance sheet.
inline const FutureProviderFamily<AttendanceSheet, QString> attendanceSheetProvider{
    &detail::loadBy<&ApiClient::attendanceDay, QString>};
// By month key: the month grid of every employee, and the payroll register.
inline const FutureProviderFamily<AttendanceGrid, QString> attendanceGridProvider{&detail::loadAttendanceGrid};
inline const FutureProviderFamily<PayrollRegister, QString> payrollProvider{
    &detail::loadBy<&ApiClient::payroll, QString>};
// By the start year of a financial year. Separate from the employee area's
// provider of the same name: the two keep separate states.
inline const FutureProviderFamily<QList<Holiday>, int> holidaysProvider{&detail::loadBy<&ApiClient::holidays, int>};

// By employee id.
inline const FutureProviderFamily<EmployeeDetail, QString> employeeDetailProvider{
    &detail::loadBy<&ApiClient::employee, QString>};
// The employee's marked days of this month and the last (December of the
// year before in January), none after today, newest first. Two reads, one
// after the other, this month first; a failure of either fails the whole.
inline const FutureProviderFamily<QList<AttendanceDay>, QString> employeeAttendanceProvider{
    &detail::loadEmployeeAttendance};
// The employee's reports from the day 21 × 24 hours before now.
inline const FutureProviderFamily<QList<DprReport>, QString> employeeReportsProvider{&detail::loadEmployeeReports};
inline const FutureProviderFamily<QList<PayslipSummary>, QString> employeePayslipsProvider{
    &detail::loadBy<&ApiClient::employeePayslips, QString>};

// Today's day key and this month's month key, by the clock service's local time.
QString todayKey();
QString thisMonthKey();

} // namespace vuv::staff
