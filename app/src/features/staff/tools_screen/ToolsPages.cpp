/*
 * Builds a new tools screen and leaves its container at the null default.
 */
#include "features/staff/tools_screen/ToolsScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *toolsScreen()
{
    return new staff::ToolsScreen;
}

} // namespace vuv::pages
