/*
 * Loads one month's payroll register through the client requireApi() hands back, and exposes that
 * loader as a provider family.
 */
#include "state/PayrollProvider.h"

#include "state/ApiProviders.h"

namespace vuv {

namespace detail {

QCoro::Task<PayrollRegister> loadPayroll(Ref ref, QString month)
{
    const auto api = requireApi(ref);
    co_return co_await api->payroll(std::move(month));
}

} // namespace detail

const FutureProviderFamily<PayrollRegister, QString> payrollProvider{&detail::loadPayroll};

} // namespace vuv
