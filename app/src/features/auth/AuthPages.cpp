// The sign-in screens as the route table builds them. They find the provider
// container and the router once they are placed in the window.

#include "features/auth/ChangePasswordScreen.h"
#include "features/auth/ConnectScreen.h"
#include "features/auth/FirstAdminScreen.h"
#include "features/auth/SignInScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *connectScreen()
{
    return new ConnectScreen;
}
QWidget *signInScreen()
{
    return new SignInScreen;
}
QWidget *firstAdminScreen()
{
    return new FirstAdminScreen;
}
QWidget *changePasswordScreen(bool forced)
{
    return new ChangePasswordScreen(forced);
}

} // namespace vuv::pages
