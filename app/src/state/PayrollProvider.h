#pragma once

#include "data/api/ApiClient.h"
#include "platform/providers/Providers.h"

#include <QString>

namespace vuv {

namespace detail {
QCoro::Task<PayrollRegister> loadPayroll(Ref ref, QString month);
}

// The payroll register of a month, by month key ("YYYY-MM"). One copy serves
// the payroll page and the staff shell's draft tag, so that showing both
// reads the register once.
extern const FutureProviderFamily<PayrollRegister, QString> payrollProvider;

} // namespace vuv
