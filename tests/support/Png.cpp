/*
 * Provides the build folder for test pictures, creating it on each request, and saves a widget's
 * grabbed image there as a PNG.
 */
#include "Png.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace vuv::test {

QString pngDir()
{
    const QString dir = QStringLiteral(VUV_PNG_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString savePng(QWidget &widget, const QString &name)
{
    const QString path = QDir(pngDir()).absoluteFilePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path))
        return {};
    qInfo("rendered %s", qPrintable(path));
    return path;
}

} // namespace vuv::test
