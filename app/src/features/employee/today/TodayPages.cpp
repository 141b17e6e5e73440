/*
 * Creates a fresh Today screen for the router on each call.
 */
#include "features/employee/today/TodayScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *todayScreen()
{
    return new employee::TodayScreen;
}

} // namespace vuv::pages
