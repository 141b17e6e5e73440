#pragma once

#include <functional>

class QWidget;

namespace vuv::employee {

// The desktop's pull-to-refresh: F5 and Ctrl+R run `refresh` while focus is
// anywhere inside `page`.
void addRefreshShortcuts(QWidget *page, std::function<void()> refresh);

} // namespace vuv::employee
