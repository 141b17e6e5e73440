#include "main/AppEntry.h"

#include <QLabel>
#include <QMainWindow>

namespace vuv {

int runApp(QMainWindow &window, PlatformServices &)
{
    window.setWindowTitle(QStringLiteral("Vozivida"));
    auto *placeholder = new QLabel(QStringLiteral("Vozivida"), &window);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setTextFormat(Qt::PlainText);
    window.setCentralWidget(placeholder);
    return 0;
}

} // namespace vuv
