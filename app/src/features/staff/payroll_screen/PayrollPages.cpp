/*
 * Makes a new payroll screen, without a parent, at each call.
 */
#include "features/staff/payroll_screen/PayrollScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *payrollScreen()
{
    return new staff::payroll::PayrollScreen;
}

} // namespace vuv::pages
