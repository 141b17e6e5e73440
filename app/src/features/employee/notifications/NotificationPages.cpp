/*
 * Makes a new notifications page on each call, keeping no pointer.
 */
#include "features/employee/notifications/NotificationsScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *notificationsScreen()
{
    return new employee::NotificationsScreen;
}

} // namespace vuv::pages
