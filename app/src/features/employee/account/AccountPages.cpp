/*
 * Builds the employee account screen, unparented, for its caller to own.
 */
#include "features/employee/account/AccountScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *accountScreen()
{
    return new employee::AccountScreen;
}

} // namespace vuv::pages
