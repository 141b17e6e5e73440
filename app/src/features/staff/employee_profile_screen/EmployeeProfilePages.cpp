/*
 * Creates the profile screen for one id and leaves its ownership to the caller.
 */
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *employeeProfileScreen(const QString &employeeId)
{
    return new staff::EmployeeProfileScreen(employeeId);
}

} // namespace vuv::pages
