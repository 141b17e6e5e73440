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

    // The splash is painted first; the services (several reach D-Bus), the
    // local store and the saved session come right after that frame.
    vuv::PlatformServices services;
    vuv::host::MainWindow window;
    vuv::showStartSplash(window);
    window.show();
    vuv::host::traceStart("splash shown");
    vuv::host::afterFirstFrame(&window, [&] {
        vuv::host::traceStart("first frame");
        vuv::host::loadWindow(services, &window, [&] {
            vuv::host::traceStart("services");
            if (const int status = vuv::runApp(window, services); status != 0)
                QCoreApplication::exit(status);
            vuv::host::traceStart("application started");
        });
    });
    return QApplication::exec();
}
