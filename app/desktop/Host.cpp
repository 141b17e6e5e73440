#include "Host.h"

#include "AppActivation.h"
#include "AppIdentity.h"

#include "platform/linux/FprintdBiometric.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/KeychainStorage.h"
#include "platform/linux/LinuxFileDialogs.h"
#include "platform/linux/LinuxPrinting.h"
#include "platform/linux/LinuxShare.h"
#include "platform/linux/LinuxTimeZone.h"
#include "platform/linux/SessionBusLaunch.h"
#include "platform/linux/SystemdUserTimers.h"
#include "platform/services/PlatformService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

// The icons are compiled into this static library, whose resource object the
// linker would drop as unreferenced: it is referenced here.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace vuv::host {

void registerPlatformServices(PlatformRegistry &registry, QWidget *window)
{
    auto fileDialogs = std::make_unique<LinuxFileDialogs>();
    fileDialogs->setParentWindow(window);
    const QPointer<FileDialogs> saving = fileDialogs.get();
    registry.registerService(std::move(fileDialogs));
    // The services reach their bus on first use (without a session bus there
    // is no notification server, and permission reads as refused).
    // The reminders go to the user's systemd instance, so that they come
    // while the program is closed; where none answers they wait in here.
    auto notifications = std::make_unique<FreedesktopNotifications>();
    notifications->setDesktopEntry(appId);
    notifications->outlive(std::make_shared<SystemdUserTimers>(QCoreApplication::applicationFilePath(),
                                                               SystemdUserTimers::defaultUnitFolder()));
    registry.registerService(std::move(notifications));
    registry.registerService(sessionKeychain());
    registry.registerService(std::make_unique<LinuxTimeZone>());
    registry.registerService(std::make_unique<FprintdBiometric>());
    auto printing = std::make_unique<LinuxPrinting>();
    printing->setParentWindow(window);
    printing->setFileDialogs(saving);
    registry.registerService(std::move(printing));
    registry.registerService(std::make_unique<LinuxShare>());
}

std::unique_ptr<KeychainStorage> sessionKeychain()
{
    return sessionKeychain(KeychainStorage::kDefaultLimit);
}

std::unique_ptr<KeychainStorage> sessionKeychain(std::chrono::milliseconds limit)
{
    // A first start reads no keyring: nothing can be in it yet.
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_unique<KeychainStorage>(
        QStringLiteral("Vozivida"), limit,
        dataDir.isEmpty() ? QString() : QDir(dataDir).filePath(QStringLiteral("keyring-entries")));
}

void answerOnSessionBus(PlatformServices &services, QWidget *window)
{
    auto *activation = new AppActivation(window, services.get<FreedesktopNotifications>(), window);
    if (!activation->exportOn(QDBusConnection::sessionBus()))
        delete activation;
}

void setUpApplication()
{
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(appName);
    QCoreApplication::setApplicationVersion(appVersion);
    // Ties the window to the desktop entry (the Wayland app id) and gives it
    // the icon that entry names; the copy built in serves where the icon
    // theme has none.
    QGuiApplication::setDesktopFileName(appId);
    // The program is its one window: closing it ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

QIcon windowIcon()
{
    // The built-in copy, not a look-up in the icon theme: the same picture,
    // without reading the theme's folders on the way to the first frame.
    initIconResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

void giveWindowItsIcon(QWidget *window)
{
    // A turn of the event loop later, so that whatever else waits for the
    // first frame is done first.
    QTimer::singleShot(0, window, [] { QGuiApplication::setWindowIcon(windowIcon()); });
}

void connectSessionBusAside(const SessionBusLaunch &launch)
{
    // Detached: a bus that never answers must not hold up the program's exit.
    std::thread([launch] {
        launch.wait(kSessionBusLaunchLimit);
        QDBusConnection::sessionBus();
    }).detach();
}

void loadFontConfigurationAside()
{
    std::thread([] { FcInit(); }).detach();
}

void keepStartupIdLast()
{
    constexpr const char *kName = "DESKTOP_STARTUP_ID";
    const char *value = std::getenv(kName);
    if (!value)
        return;
    const std::string id = value;
    unsetenv(kName);
    setenv(kName, id.c_str(), 1);
}

void loadWindow(PlatformRegistry &registry, QWidget *window, const std::function<void()> &startApplication)
{
    registerPlatformServices(registry, window);
    startApplication();
}

namespace {

// Watches paint events in the window; the first one schedules `then` for the
// next turn of the event loop, after the frame has been flushed.
class FirstFrame final : public QObject
{
public:
    FirstFrame(QWidget *window, std::function<void()> then, int fallbackMs)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, &FirstFrame::run);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_scheduled && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_scheduled = true;
            QTimer::singleShot(0, this, &FirstFrame::run);
        }
        return false;
    }

private:
    void run()
    {
        if (m_done)
            return;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        const std::function<void()> then = std::move(m_then);
        deleteLater();
        then();
    }

    QWidget *m_window;
    std::function<void()> m_then;
    bool m_scheduled = false;
    bool m_done = false;
};

} // namespace

void afterFirstFrame(QWidget *window, std::function<void()> then, int fallbackMs)
{
    new FirstFrame(window, std::move(then), fallbackMs);
}

} // namespace vuv::host
