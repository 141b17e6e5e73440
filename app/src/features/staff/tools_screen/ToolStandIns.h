#pragma once

#include <QWidget>

namespace vuv::staff::tools {

// The panels of the "bio" and "idcard" tabs. Each is built by its own
// factory so that the real import wizard and ID card designer replace these
// stand-ins with a one-line change in ToolStandIns.cpp.
QWidget *biometricImportPanel();
QWidget *idCardDesignerPanel(bool wide);

} // namespace vuv::staff::tools
