// Draws the program's icon from the brand mark the application paints, so
// that the icon on the desktop never drifts from the mark inside the program:
// one scalable SVG and the PNG sizes of the hicolor icon theme.
//
//   vuv_icons <folder>            writes <folder>/scalable/apps/<id>.svg and
//                                 <folder>/<n>x<n>/apps/<id>.png for every size below
//   vuv_icons --compare <folder>  draws them again and says whether <folder> holds them

#include "ui/BrandMark.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>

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

bool writeSvg(QIODevice *device)
{
    vuv::BrandMark mark(kSvgSize, false);
    QSvgGenerator svg;
    svg.setOutputDevice(device);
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

bool writeSvg(const QString &file)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && writeSvg(&out);
}

// The raster engine's vector paths round an edge's coverage differently on
// different processors (one step in a few pixels between AVX2 and AVX-512),
// so a stored PNG is the mark when every channel is within that step.
bool sameIcon(const QImage &stored, const QImage &drawn)
{
    if (stored.size() != drawn.size())
        return false;
    const QImage a = stored.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *sa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *sd = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = sa[x], q = sd[x];
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1)
                return false;
        }
    }
    return true;
}

int compare(const QDir &root, const QString &id)
{
    int differ = 0;
    QFile svgFile(root.filePath(QStringLiteral("scalable/apps/%1.svg").arg(id)));
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    if (!svgFile.open(QIODevice::ReadOnly) || !writeSvg(&svg) || svgFile.readAll() != svg.data()) {
        std::fprintf(stderr, "vuv_icons: %s is not the mark\n", qPrintable(svgFile.fileName()));
        ++differ;
    }
    for (const int size : kSizes) {
        const QString file = root.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(id));
        if (!sameIcon(QImage(file), iconImage(size))) {
            std::fprintf(stderr, "vuv_icons: %s is not the mark\n", qPrintable(file));
            ++differ;
        }
    }
    return differ == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool comparing = argc == 3 && qstrcmp(argv[1], "--compare") == 0;
    if (argc != 2 && !comparing) {
        std::fprintf(stderr, "usage: vuv_icons [--compare] <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[argc - 1]));
    const QString id = QStringLiteral(VUV_APP_ID);
    if (comparing)
        return compare(root, id);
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
