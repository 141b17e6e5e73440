#pragma once

#include "data/api/AccountRecords.h"
#include "payroll/Payslip.h"
#include "platform/providers/Providers.h"

#include <QString>

namespace vuv::employee {

namespace detail {
QCoro::Task<MyPayslips> loadMyPayslips(Ref ref);
QCoro::Task<Payslip> loadMyPayslip(Ref ref, QString month);
} // namespace detail

// The signed-in employee's payslips; every failure (a 404 included) is its error.
extern const FutureProvider<MyPayslips> myPayslipsProvider;

// The employee's payslip of one month key, each month disposed on its own; a
// month that is not a month key fails before any request.
extern const FutureProviderFamily<Payslip, QString> myPayslipProvider;

} // namespace vuv::employee
