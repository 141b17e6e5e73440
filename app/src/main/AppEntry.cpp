#include "main/AppEntry.h"

#include "theme/Fonts.h"

#include <QLabel>
#include <QMainWindow>

namespace vuv {

int runApp(QMainWindow &window, PlatformServices &)
{
    registerFonts();
    window.setWindowTitle(QStringLiteral("Vozivida"));
    auto *placeholder = new QLabel(QStringLiteral("Vozivida"), &window);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setTextFormat(Qt::PlainText);
    window.setCentralWidget(placeholder);
    return 0;
}

} // namespace vuv
