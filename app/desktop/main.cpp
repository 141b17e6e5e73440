#include "FirstFrameProbe.h"
#include "Host.h"
#include "MainWindow.h"

#include "main/AppEntry.h"
#include "platform/services/PlatformService.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    vuv::host::traceStart("main");
    QApplication app(argc, argv);
    vuv::host::connectSessionBusAside();
    vuv::host::installFirstFrameProbe(app);
    QApplication::setApplicationName(QStringLiteral("Vozivida"));
    QApplication::setOrganizationName(QStringLiteral("Vozivida"));
    QApplication::setQuitOnLastWindowClosed(true);
    vuv::host::traceStart("application");

    // The application is in the window before it is first shown, so the first
    // frame is already the page the user lands on (the splash while a saved
    // session is read). Nothing on that path waits for D-Bus: the services
    // reach their buses on first use and the desktop's settings are asked for
    // after the first frame. Meanwhile the session bus connects on the side:
    // the toolkit's accessibility bridge waits for it once the first page sets
    // an accessible name.
    vuv::PlatformServices services;
    vuv::host::MainWindow window;
    int status = 0;
    vuv::host::loadWindow(services, &window, [&] {
        vuv::host::traceStart("services");
        status = vuv::runApp(window, services);
        vuv::host::traceStart("application started");
    });
    if (status != 0)
        return status;
    window.show();
    vuv::host::traceStart("window shown");
    vuv::host::afterFirstFrame(&window, [] {
        vuv::host::traceStart("first frame");
        vuv::followDesktop();
    });
    return QApplication::exec();
}
