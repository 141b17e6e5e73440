#include "features/shell/StaffNavBadges.h"

#include "dates/Dates.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"

namespace vuv {

namespace detail {

QCoro::Task<StaffNavBadges> loadStaffNavBadges(Ref ref)
{
    const std::shared_ptr<const ApiClient> api = requireApi(ref);
    const QString month = formatMonth(Clock::instance().today());
    // Both requests run at once. Each is awaited to its end before a failure
    // is passed on, so neither outlives the client it runs on.
    QCoro::Task<ReportCounts> countsTask = api->reportCounts();
    QCoro::Task<PayrollRegister> payrollTask = api->payroll(month);
    std::exception_ptr failure;
    std::optional<ReportCounts> counts;
    std::optional<PayrollRegister> payroll;
    try {
        counts = co_await std::move(countsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        payroll = co_await std::move(payrollTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return StaffNavBadges{payroll->status != PayrollStatus::finalised, counts->unreviewedAll};
}

} // namespace detail

} // namespace vuv
