/*
 * Creates the ID card screen for the router; the caller gets ownership.
 */
#include "features/employee/id_card/IdCardScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *idCardScreen()
{
    return new employee::IdCardScreen;
}

} // namespace vuv::pages
