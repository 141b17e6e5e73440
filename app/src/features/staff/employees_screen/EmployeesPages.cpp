/*
 * Creates the employee directory page for the router, without a parent.
 */
#include "features/staff/employees_screen/EmployeesScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *employeesScreen()
{
    return new staff::EmployeesScreen;
}

} // namespace vuv::pages
