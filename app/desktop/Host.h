#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QIcon;
class QWidget;

namespace vuv {
class KeychainStorage;
class PlatformRegistry;
class PlatformServices;
class SessionBusLaunch;
} // namespace vuv

namespace vuv::host {

// Registers the seven platform services, once each, in this order: file dialogs,
// local notifications, secure storage, time zone, biometric authentication,
// printing, share.
void registerPlatformServices(PlatformRegistry &registry, QWidget *window);

// The keychain the session is kept in, as every start of the program reads it
// (the application's name and organisation set, see setUpApplication), with
// room to answer the keyring's unlock prompt; the second waits at most `limit`.
std::unique_ptr<KeychainStorage> sessionKeychain();
std::unique_ptr<KeychainStorage> sessionKeychain(std::chrono::milliseconds limit);

// The window's loading step: the services first, then the application, so that
// nothing the application builds can run before its services exist.
void loadWindow(PlatformRegistry &registry, QWidget *window, const std::function<void()> &startApplication);

// Runs `then` once, right after the window has painted and flushed its first
// frame, so that what can wait (services that reach D-Bus, the local store,
// the saved session) does not hold up the first picture. When no frame comes
// within `fallbackMs` (a window started hidden or minimised), it runs anyway.
void afterFirstFrame(QWidget *window, std::function<void()> then, int fallbackMs = 1000);

// Starts connecting to the session bus on a thread of its own, once `launch`
// (when it was started) has put the bus's address in the environment. The
// toolkit's accessibility bridge waits for that connection as soon as the
// first widget reports an accessibility change (an accessible name set while
// the first page is built).
void connectSessionBusAside(const SessionBusLaunch &launch);

// Loads the font configuration (fontconfig's rules and caches, some 20 M
// instructions on a first use) on a thread of its own, so that it is ready
// when the theme registers its fonts. Called before the application object,
// with the environment in its final shape: fontconfig reads it meanwhile.
void loadFontConfigurationAside();

// The toolkit removes DESKTOP_STARTUP_ID from the environment while it
// connects to the display, and removing a variable moves every later one up
// a place under a thread that may be reading them. Put last, it moves none.
void keepStartupIdLast();

// Takes the application id's name on the session bus, where a reminder shown
// by a later start of the program finds this one (see AppActivation).
void answerOnSessionBus(PlatformServices &services, QWidget *window);

// Names the application, ties it to its desktop entry, and has it quit when
// its window is closed. Called first thing, before the application object
// exists: the local store's folder, opened meanwhile, is named after it.
void setUpApplication();

// Gives the window the program's icon once the first frame is out: turning
// its seven sizes into the window's icon property costs about 10 ms, which
// the first picture does not wait for. The desktop entry names the icon
// meanwhile.
void giveWindowItsIcon(QWidget *window);

// The program's icon, as installed in the icon theme.
QIcon windowIcon();

// How long the start waits for a session bus launched early before it lets
// libdbus go its own way.
inline constexpr std::chrono::milliseconds kSessionBusLaunchLimit{3000};

} // namespace vuv::host
