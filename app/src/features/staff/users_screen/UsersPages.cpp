/*
 * Builds a new users screen, passing no container to it.
 */
#include "features/staff/users_screen/UsersScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *usersScreen()
{
    return new staff::users::UsersScreen;
}

} // namespace vuv::pages
