#pragma once

#include "features/staff/settings_screen/SettingsScreen.h"

namespace vuv {
class ProviderContainer;
}

namespace vuv::staff::settings {

// The content of one settings tab, made afresh: the section forms over the
// loaded settings, or the holidays and backup panels with their own data.
QWidget *buildSettingsTab(SettingsTab tab, ProviderContainer &container);

} // namespace vuv::staff::settings
