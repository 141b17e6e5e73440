#include "Host.h"
#include "MainWindow.h"

#include "main/AppEntry.h"
#include "platform/services/PlatformService.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vozivida"));
    QApplication::setOrganizationName(QStringLiteral("Vozivida"));
    QApplication::setQuitOnLastWindowClosed(true);

    vuv::PlatformServices services;
    vuv::host::MainWindow window;
    int status = 0;
    vuv::host::loadWindow(services, &window, [&] { status = vuv::runApp(window, services); });
    if (status != 0)
        return status;

    window.show();
    return QApplication::exec();
}
