#include "features/shell/StaffNavBadges.h"

#include "dates/Dates.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "state/PayrollProvider.h"
#include "widgets/Attempt.h"

namespace vuv {

namespace {

QCoro::Task<ReportCounts> loadNavReportCounts(Ref ref)
{
    const std::shared_ptr<const ApiClient> api = requireApi(ref);
    co_return co_await api->reportCounts();
}

// Private to the tag: the report inbox keeps its own counts per day.
const FutureProvider<ReportCounts> navReportCountsProvider{&loadNavReportCounts};

} // namespace

namespace detail {

QCoro::Task<StaffNavBadges> loadStaffNavBadges(Ref ref)
{
    const QString month = formatMonth(Clock::instance().today());
    // Both reads run at once. The register is the payroll page's own copy, so
    // showing the page and the tag reads it once; a reload of either source
    // builds the tag again without asking the server anything else. Each is
    // awaited to its end before a failure is passed on.
    QCoro::Task<ReportCounts> countsTask = ref.future(navReportCountsProvider);
    QCoro::Task<PayrollRegister> payrollTask = ref.future(payrollProvider(month));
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

void refreshStaffNavBadges(ProviderContainer &container)
{
    // Both indicators are asked again. The register is the payroll page's
    // copy: a page shown by the same tap finds it loading and reads nothing
    // more.
    container.invalidate(navReportCountsProvider);
    container.reload(payrollProvider(formatMonth(Clock::instance().today())));
    container.invalidate(staffNavBadgesProvider);
}

void refreshStaffReportCount(ProviderContainer &container)
{
    container.invalidate(navReportCountsProvider);
}

} // namespace vuv
