/*
 * Builds a new settings screen for the router at each call.
 */
#include "features/staff/settings_screen/SettingsScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *settingsScreen()
{
    return new staff::SettingsScreen;
}

} // namespace vuv::pages
