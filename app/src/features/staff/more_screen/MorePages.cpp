/*
 * Builds a new staff MoreScreen on each call, passing no container.
 */
#include "features/staff/more_screen/MoreScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *moreScreen()
{
    return new staff::MoreScreen;
}

} // namespace vuv::pages
