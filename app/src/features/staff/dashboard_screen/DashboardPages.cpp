/*
 * Opens the staff dashboard as a new screen for each call.
 */
#include "features/staff/dashboard_screen/DashboardScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *dashboardScreen()
{
    return new staff::dashboard::DashboardScreen;
}

} // namespace vuv::pages
