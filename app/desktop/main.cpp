#include "AppIdentity.h"
#include "BackingStoreWarmup.h"
#include "FirstFrameProbe.h"
#include "Host.h"
#include "MainWindow.h"
#include "RemindStart.h"

#include "features/root/AppStart.h"
#include "main/AppEntry.h"
#include "platform/linux/ReminderPost.h"
#include "platform/linux/SessionBusLaunch.h"
#include "platform/services/PlatformService.h"
#include "theme/Fonts.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

int main(int argc, char *argv[])
{
    // The toolkit takes the first thread that asks for its thread data as the
    // main one. Asked here, before the threads started below (the local store
    // opens on one) can ask first: otherwise the application object is made
    // on a thread the toolkit thinks is not the main one, and now and then
    // the window never paints.
    QThread::currentThread();
    vuv::host::traceStart("main");
    // Started by a reminder's timer: the reminder, and no window.
    if (const std::optional<int> status = vuv::host::runRemindStart(argc, argv))
        return *status;
    // What the first page needs and takes long to get starts now, while the
    // application object is set up: the session bus libdbus would launch for
    // it when none runs, and the font configuration. The environment is
    // settled first, before any other thread reads it.
    const vuv::SessionBusLaunch busLaunch;
    vuv::host::keepStartupIdLast();
    vuv::host::loadFontConfigurationAside();
    // The local store too, which mostly waits for the disk: it needs the
    // program's name for its folder, not the application object.
    vuv::host::setUpApplication();
    const vuv::StoreOpening storeOpening = vuv::openLocalStoreAside();
    QApplication app(argc, argv);
    vuv::host::connectSessionBusAside(busLaunch);
    vuv::host::installFirstFrameProbe(app);
    vuv::host::traceStart("application");
    // Opened from a reminder: one window, whichever start comes first.
    if (app.arguments().contains(vuv::ReminderPost::openArgument)) {
        busLaunch.wait(vuv::host::kSessionBusLaunchLimit);
        if (const std::optional<int> status = vuv::host::joinRunningInstance(app.arguments()))
            return *status;
    }

    // The application is in the window before it is first shown, so the first
    // frame is already the page the user lands on (the splash while a saved
    // session is read). Nothing of ours on that path waits for D-Bus: the
    // services reach their buses on first use and the desktop's settings are
    // asked for after the first frame. Meanwhile the session bus connects on
    // the side: the toolkit's accessibility bridge waits for it once the first
    // page sets an accessible name, and must find the early launch's address
    // by then, or it would launch a bus of its own.
    busLaunch.wait(vuv::host::kSessionBusLaunchLimit);
    vuv::PlatformServices services;
    vuv::host::MainWindow window;
    // The window's paint buffer is faulted in on the side while the page is built.
    vuv::host::BackingStoreWarmup warmup(&window);
    int status = 0;
    vuv::host::loadWindow(services, &window, [&] {
        vuv::host::traceStart("services");
        status = vuv::runApp(window, services, storeOpening);
        vuv::host::traceStart("application started");
    });
    if (status != 0)
        return status;
    warmup.finish();
    window.show();
    vuv::host::traceStart("window shown");
    vuv::host::afterFirstFrame(&window, [&] {
        vuv::host::traceStart("first frame");
        vuv::followDesktop();
        vuv::host::answerOnSessionBus(services, &window);
        vuv::host::giveWindowItsIcon(&window);
        // The faces the first page did not draw with, in one go: each addition
        // empties the toolkit's font cache, so pages opened later find them
        // all in place instead of emptying it again face by face. A turn
        // later, so that input and paints already queued go first.
        QTimer::singleShot(0, &window, [] { vuv::registerFonts(); });
    });
    return QApplication::exec();
}
