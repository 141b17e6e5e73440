#pragma once

#include <functional>

class QWidget;

namespace vuv {
class PlatformRegistry;
}

namespace vuv::host {

// Registers the seven platform services, once each, in this order: file dialogs,
// local notifications, secure storage, time zone, biometric authentication,
// printing, share.
void registerPlatformServices(PlatformRegistry &registry, QWidget *window);

// The window's loading step: the services first, then the application, so that
// nothing the application builds can run before its services exist.
void loadWindow(PlatformRegistry &registry, QWidget *window, const std::function<void()> &startApplication);

} // namespace vuv::host
