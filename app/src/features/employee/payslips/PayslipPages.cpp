/*
 * Builds the two payslip pages without a container or a parent, so the caller has to place them.
 */
#include "features/employee/payslips/MyPayslipsScreen.h"
#include "features/employee/payslips/PayslipDetailScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *myPayslipsScreen()
{
    return new employee::MyPayslipsScreen;
}

QWidget *payslipDetailScreen(const QString &monthKey)
{
    return new employee::PayslipDetailScreen(monthKey);
}

} // namespace vuv::pages
