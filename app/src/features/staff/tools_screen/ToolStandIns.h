#pragma once

#include <QWidget>

namespace vuv {
class ProviderContainer;
}

namespace vuv::staff::tools {

// The panels of the "bio" and "idcard" tabs, built when their tab is first
// shown.
QWidget *biometricImportPanel();
QWidget *idCardDesignerPanel(bool wide, ProviderContainer *container);

} // namespace vuv::staff::tools
