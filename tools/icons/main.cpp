// Draws the program's icon from the brand mark the application paints, so
// that the icon on the desktop never drifts from the mark inside the program:
// one scalable SVG and the PNG sizes of the hicolor icon theme.
//
//   vuv_icons <folder>   writes <folder>/scalable/apps/<id>.svg and
//                        <folder>/<n>x<n>/apps/<id>.png for every size below

#include "ui/BrandMark.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// The SVG's own grid: the mark is designed on 32 units, so every edge of it
// falls on a whole or half unit of 512.
constexpr int kSvgSize = 512;

QImage iconImage(int size)
{
    // The mark without the shadow it casts inside the program: an icon stands
    // on whatever the desktop puts behind it.
    vuv::BrandMark mark(size, false);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mark.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool writeSvg(const QString &file)
{
    vuv::BrandMark mark(kSvgSize, false);
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral(VUV_APP_NAME));
    svg.setDescription(QStringLiteral("The application icon"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    mark.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vuv_icons <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString id = QStringLiteral(VUV_APP_ID);
    bool ok = root.mkpath(QStringLiteral("scalable/apps")) &&
              writeSvg(root.filePath(QStringLiteral("scalable/apps/%1.svg").arg(id)));
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        ok = ok && root.mkpath(folder) &&
             iconImage(size).save(root.filePath(QStringLiteral("%1/%2.png").arg(folder, id)), "PNG");
    }
    if (!ok) {
        std::fprintf(stderr, "vuv_icons: could not write the icons under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
