#include "features/shell/StaffNavBadges.h"

#include "dates/Dates.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "widgets/Attempt.h"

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
    auto awaitCounts = [&countsTask] { return std::move(countsTask); };
    auto awaitPayroll = [&payrollTask] { return std::move(payrollTask); };
    const Attempt<ReportCounts> counts = co_await attempt(std::move(awaitCounts));
    const Attempt<PayrollRegister> payroll = co_await attempt(std::move(awaitPayroll));
    if (counts.error)
        std::rethrow_exception(counts.error);
    if (payroll.error)
        std::rethrow_exception(payroll.error);
    co_return StaffNavBadges{payroll.value->status != PayrollStatus::finalised, counts.value->unreviewedAll};
}

} // namespace detail

} // namespace vuv

namespace vuv {

const FutureProvider<StaffNavBadges> staffNavBadgesProvider{&detail::loadStaffNavBadges};

} // namespace vuv
