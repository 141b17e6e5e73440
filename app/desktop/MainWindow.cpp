#include "MainWindow.h"

namespace vuv::host {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vozivida"));
    setMinimumSize(minimumSize);
    resize(initialSize);
}

} // namespace vuv::host
