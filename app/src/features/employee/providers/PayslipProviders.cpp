/*
 * Loads payslips through the API client. Both providers run a loader coroutine that takes the
 * client from its ref before it asks, so a failed request ends as the provider's error, with no
 * fallback value.
 */
#include "features/employee/providers/PayslipProviders.h"

#include "state/ApiProviders.h"

namespace vuv::employee::detail {

QCoro::Task<MyPayslips> loadMyPayslips(Ref ref)
{
    const auto api = requireApi(ref);
    co_return co_await api->myPayslips();
}

QCoro::Task<Payslip> loadMyPayslip(Ref ref, QString month)
{
    const auto api = requireApi(ref);
    co_return co_await api->myPayslip(std::move(month));
}

} // namespace vuv::employee::detail

namespace vuv::employee {

const FutureProvider<MyPayslips> myPayslipsProvider{&detail::loadMyPayslips};
const FutureProviderFamily<Payslip, QString> myPayslipProvider{&detail::loadMyPayslip};

} // namespace vuv::employee
