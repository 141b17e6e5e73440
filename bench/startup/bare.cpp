// The baseline of bench_startup: an empty window of the size vozivida opens
// with, reporting its first frame through the same probe. With --text it
// shows one line of text in the desktop's default font: what it then takes
// above the empty window is what any page pays to show text at all (the font
// configuration, the font list, one face, shaping and drawing its glyphs),
// before a page of its own.

#include "FirstFrameProbe.h"
#include "MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    vuv::host::traceStart("main");
    QApplication app(argc, argv);
    vuv::host::installFirstFrameProbe(app);
    vuv::host::traceStart("application");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Connect to your company server")));
    }
    window.resize(vuv::host::MainWindow::initialSize);
    window.show();
    vuv::host::traceStart("window shown");
    return QApplication::exec();
}
