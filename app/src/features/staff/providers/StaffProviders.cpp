#include "features/staff/providers/StaffProviders.h"

#include "dates/Dates.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"

#include <QStringList>

#include <functional>
#include <map>

namespace vuv::staff {

QString todayKey()
{
    return formatDay(Clock::instance().today());
}

QString thisMonthKey()
{
    return formatMonth(Clock::instance().today());
}

namespace detail {

QCoro::Task<QList<DprReport>> loadDayReports(Ref ref, QString day)
{
    const auto api = requireApi(ref);
    co_return co_await api->reports(std::nullopt, day);
}

QCoro::Task<AttendanceGrid> loadAttendanceGrid(Ref ref, QString month)
{
    const auto api = requireApi(ref);
    co_return co_await api->attendanceMonth(month);
}

QCoro::Task<QList<AttendanceDay>> loadEmployeeAttendance(Ref ref, QString employeeId)
{
    const auto api = requireApi(ref);
    // One reading of the clock decides both months and "today".
    const QDate today = Clock::instance().today();
    const QString todayText = formatDay(today);
    const QDate firstOfMonth(today.year(), today.month(), 1);
    QStringList months;
    months.append(formatMonth(firstOfMonth));
    months.append(formatMonth(firstOfMonth.addMonths(-1)));

    // Newest first (day keys order by date as text); days of one date keep
    // the order they came in. Grouped by date rather than sorted in place:
    // g++ 12 at -O3 took the moves of the days' std::optional<QString>
    // members inside std::stable_sort for reads of uninitialised memory.
    std::map<QString, QList<AttendanceDay>, std::greater<>> byDate;
    for (const QString &month : months) {
        // One after the other: a failed first read sends no second.
        const AttendanceGrid grid = co_await api->attendanceMonth(month, employeeId);
        for (const AttendanceGridRow &row : grid.rows)
            for (const AttendanceDay &day : row.days)
                if (day.code && !day.implied && day.date <= todayText)
                    byDate[day.date].append(day);
    }
    QList<AttendanceDay> days;
    for (const auto &[date, sameDate] : byDate)
        days += sameDate;
    co_return days;
}

QCoro::Task<QList<DprReport>> loadEmployeeReports(Ref ref, QString employeeId)
{
    const auto api = requireApi(ref);
    // 21 × 24 hours, not 21 calendar days: across a daylight-saving change the
    // two can name different days.
    const QString from = formatDay(Clock::instance().now().addSecs(-21 * 24 * 3600).date());
    co_return co_await api->reports(from, std::nullopt, employeeId);
}

} // namespace detail

} // namespace vuv::staff

namespace vuv::staff {

const FutureProvider<DashboardSummary> hrDashboardProvider{&detail::loadBy<&ApiClient::dashboard>};
const FutureProvider<AppSettings> hrSettingsProvider{&detail::loadBy<&ApiClient::settings>};
const FutureProvider<std::optional<QString>> companyLogoProvider{&detail::loadBy<&ApiClient::companyLogo>};
const FutureProvider<QList<Employee>> directoryProvider{&detail::loadBy<&ApiClient::employees>};
const FutureProvider<QString> nextEmployeeCodeProvider{&detail::loadBy<&ApiClient::nextEmployeeCode>};
const FutureProviderFamily<QList<DprReport>, QString> dayReportsProvider{&detail::loadDayReports};
const FutureProviderFamily<ReportCounts, QString> reportCountsProvider{
    &detail::loadBy<&ApiClient::reportCounts, QString>};
const FutureProviderFamily<QList<MissingReport>, QString> missingRowsProvider{
    &detail::loadBy<&ApiClient::missingReportRows, QString>};
const FutureProviderFamily<DprReport, qint64> reportDetailProvider{&detail::loadBy<&ApiClient::report, qint64>};
const FutureProviderFamily<AttendanceSheet, QString> attendanceSheetProvider{
    &detail::loadBy<&ApiClient::attendanceDay, QString>};
const FutureProviderFamily<AttendanceGrid, QString> attendanceGridProvider{&detail::loadAttendanceGrid};
const FutureProviderFamily<QList<Holiday>, int> holidaysProvider{&detail::loadBy<&ApiClient::holidays, int>};
const FutureProviderFamily<EmployeeDetail, QString> employeeDetailProvider{
    &detail::loadBy<&ApiClient::employee, QString>};
const FutureProviderFamily<QList<AttendanceDay>, QString> employeeAttendanceProvider{&detail::loadEmployeeAttendance};
const FutureProviderFamily<QList<DprReport>, QString> employeeReportsProvider{&detail::loadEmployeeReports};
const FutureProviderFamily<QList<PayslipSummary>, QString> employeePayslipsProvider{
    &detail::loadBy<&ApiClient::employeePayslips, QString>};

} // namespace vuv::staff
