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
#include "state/PayrollProvider.h"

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
extern const FutureProvider<DashboardSummary> hrDashboardProvider;
// The company settings (GET "/api/settings").
extern const FutureProvider<AppSettings> hrSettingsProvider;
// The company logo as a data URI; none without a logo.
extern const FutureProvider<std::optional<QString>> companyLogoProvider;
// Every employee, of every status, in the server's order.
extern const FutureProvider<QList<Employee>> directoryProvider;
// The next free employee code, for a new profile.
extern const FutureProvider<QString> nextEmployeeCodeProvider;

// By day key: the reports filed that day, their counts, and who has not filed.
extern const FutureProviderFamily<QList<DprReport>, QString> dayReportsProvider;
extern const FutureProviderFamily<ReportCounts, QString> reportCountsProvider;
extern const FutureProviderFamily<QList<MissingReport>, QString> missingRowsProvider;
// By report id.
extern const FutureProviderFamily<DprReport, qint64> reportDetailProvider;
// By day key: the daily attendance sheet.
extern const FutureProviderFamily<AttendanceSheet, QString> attendanceSheetProvider;
// By month key: the month grid of every employee, and the payroll register
// (shared with the shell's draft tag).
extern const FutureProviderFamily<AttendanceGrid, QString> attendanceGridProvider;
using vuv::payrollProvider;
// By the start year of a financial year. Separate from the employee area's
// provider of the same name: the two keep separate states.
extern const FutureProviderFamily<QList<Holiday>, int> holidaysProvider;

// By employee id.
extern const FutureProviderFamily<EmployeeDetail, QString> employeeDetailProvider;
// The employee's marked days of this month and the last (December of the
// year before in January), none after today, newest first. Two reads, one
// after the other, this month first; a failure of either fails the whole.
extern const FutureProviderFamily<QList<AttendanceDay>, QString> employeeAttendanceProvider;
// The employee's reports from the day 21 × 24 hours before now.
extern const FutureProviderFamily<QList<DprReport>, QString> employeeReportsProvider;
extern const FutureProviderFamily<QList<PayslipSummary>, QString> employeePayslipsProvider;

// Today's day key and this month's month key, by the clock service's local time.
QString todayKey();
QString thisMonthKey();

} // namespace vuv::staff
