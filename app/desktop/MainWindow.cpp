#include "MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace vuv::host {

MainWindow::MainWindow(QScreen *screen, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vozivida"));
    setMinimumSize(minimumSize);
    if (screen)
        setScreen(screen);
    // On a 1366×768 screen, or 1920×1080 at 150 %, 1280×820 would put the
    // account card and the foot of every page below the screen's edge.
    const QScreen *on = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    resize(on ? firstSize(on->availableGeometry()) : initialSize);
}

QSize MainWindow::firstSize(const QRect &available)
{
    if (available.isEmpty())
        return initialSize;
    const QSize room(available.width(), available.height() - frameAllowance);
    return initialSize.boundedTo(room).expandedTo(minimumSize);
}

} // namespace vuv::host
