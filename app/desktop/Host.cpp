#include "Host.h"

#include "platform/linux/FprintdBiometric.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/KeychainStorage.h"
#include "platform/linux/LinuxFileDialogs.h"
#include "platform/linux/LinuxPrinting.h"
#include "platform/linux/LinuxShare.h"
#include "platform/linux/LinuxTimeZone.h"
#include "platform/linux/UnavailableServices.h"

#include <QDBusConnection>

#include <memory>

namespace vuv::host {

void registerPlatformServices(PlatformRegistry &registry, QWidget *window)
{
    auto fileDialogs = std::make_unique<LinuxFileDialogs>();
    fileDialogs->setParentWindow(window);
    registry.registerService(std::move(fileDialogs));
    // Without a session bus there is no notification server to reach.
    if (QDBusConnection::sessionBus().isConnected())
        registry.registerService(std::make_unique<FreedesktopNotifications>());
    else
        registry.registerService(std::make_unique<UnavailableNotifications>());
    registry.registerService(std::make_unique<KeychainStorage>());
    registry.registerService(std::make_unique<LinuxTimeZone>());
    registry.registerService(std::make_unique<FprintdBiometric>());
    auto printing = std::make_unique<LinuxPrinting>();
    printing->setParentWindow(window);
    registry.registerService(std::move(printing));
    registry.registerService(std::make_unique<LinuxShare>());
}

void loadWindow(PlatformRegistry &registry, QWidget *window, const std::function<void()> &startApplication)
{
    registerPlatformServices(registry, window);
    startApplication();
}

} // namespace vuv::host
