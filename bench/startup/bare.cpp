// The baseline of bench_startup: an empty window of the size vozivida opens
// with, reporting its first frame through the same probe.

#include "FirstFrameProbe.h"
#include "MainWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    vuv::host::traceStart("main");
    QApplication app(argc, argv);
    vuv::host::installFirstFrameProbe(app);
    vuv::host::traceStart("application");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(vuv::host::MainWindow::initialSize);
    window.show();
    vuv::host::traceStart("window shown");
    return QApplication::exec();
}
