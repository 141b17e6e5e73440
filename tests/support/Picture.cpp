/*
 * Compares a rendered image with a stored reference PNG and answers an empty string on a match, or
 * a sentence saying what differs. Both expectPicture() overloads end in compared(), which refuses
 * an empty image or a run outside the fixed setting, then either rewrites the reference or
 * measures the rendering against it. Three measures decide: the share of differing pixels overall,
 * the share in the worst tile, and a tighter check where a widget's strips are cut. A mismatch
 * leaves the rendering in the build tree, with a difference image when a reference of equal size
 * exists.
 */
#include "Picture.h"

#include "Png.h"

#include "ui/StripFade.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegion>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>

namespace vuv::test {

namespace {

QString testName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString referencePath(const QString &name)
{
    return QStringLiteral(VUV_SOURCE_DIR "/tests/pictures/") + testName() + QLatin1Char('/') + name +
           QStringLiteral(".png");
}

// Creates the folder as well, since QImage::save() does not. Name "page" with suffix ".actual"
// becomes <test>/page.actual.png.
QString outputPath(const QString &name, const QString &suffix)
{
    const QString dir = pngDir() + QLatin1Char('/') + testName();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
}

// An unset or non-numeric variable reads as 0, so "true" or "yes" does not switch updating on.
bool updating()
{
    return qEnvironmentVariableIntValue("VUV_UPDATE_PICTURES") == 1;
}

// The largest single difference counts, not the sum: (10, 20, 30) against (12, 50, 30) at equal
// alpha is 30.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The reference faded to grey, with every pixel that differs in full red.
QImage differenceImage(const QImage &reference, const QImage &actual, int channel)
{
    // Both images must be ARGB32 and of one size, because their scan lines are read as QRgb within
    // the reference's bounds. compared() sees to both before calling.
    QImage out(reference.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto *r = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (channelDistance(r[x], a[x]) > channel) {
                o[x] = qRgb(255, 0, 0);
            } else {
                // Squeezes the grey into 160 to 255 so that the red stands out: black becomes 160,
                // a grey of 128 becomes 207, white stays 255.
                const int grey = 160 + qGray(r[x]) * 95 / 255;
                o[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return out;
}

// The 16×16 tile (its top left) where the most pixels differ, and their share.
std::pair<QPoint, double> densestTile(const QImage &a, const QImage &b, int channel)
{
    constexpr int side = 16;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // Rounded up so that a partial tile at the right edge is counted too: a width of 100 gives 7
    // columns, the last 4 pixels wide. Rows are rounded the same way.
    const int columns = (x.width() + side - 1) / side;
    QList<int> counts(columns * ((x.height() + side - 1) / side), 0);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        // Tiles are numbered row by row: with 7 columns, the pixel at column 37, row 20 falls in
        // tile 1 * 7 + 2 = 9.
        for (int col = 0; col < x.width(); ++col)
            if (channelDistance(p[col], q[col]) > channel)
                ++counts[(row / side) * columns + col / side];
    }
    int best = 0;
    for (int i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    // An image without width or height has no tiles, and counts[best] below would then read past
    // the list.
    if (counts.isEmpty())
        return {QPoint(), 0};
    // Turns the index back into a corner: tile 9 of 7 columns starts at (32, 16). The divisor is
    // 256 for edge tiles too. At the default tile share of 0.08, 20 differing pixels (0.078) pass
    // and 21 (0.082) do not.
    return {QPoint((best % columns) * side, (best / columns) * side), counts[best] / double(side * side)};
}

QImage normalised(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A strip's faded edge moves colours by less than the tolerance does: a
// reference taken before the fade (a strip cut flat through half an icon)
// would still match. Where a strip fades, the picture is held closer.
constexpr int kFadeChannel = 4;
// A band of 28×40 has 1120 pixels, so 22 of them may differ and 23 are too many.
constexpr double kFadeShare = 0.02;

// Where `widget` cuts its strips (a row that scrolls sideways, wider than its
// room), in its device pixels: the band at each cut edge where the strip
// fades, and the fading layers themselves. Found from the strips, so that a
// strip that lost its fade is held there too.
QRegion fadedEdges(QWidget &widget, qreal ratio)
{
    QRegion region;
    // Maps a box from the child's coordinates to the grabbed widget's, then to device pixels:
    // 28×40 at (10, 5) becomes 56×80 at (20, 10) for a ratio of 2. Joining a QRegion keeps
    // overlapping boxes from being counted twice.
    const auto add = [&](const QWidget *w, const QRect &box) {
        const QRectF at(QPointF(w->mapTo(&widget, box.topLeft())), QSizeF(box.size()));
        region += QRectF(at.topLeft() * ratio, at.size() * ratio).toRect();
    };
    for (const QWidget *w : widget.findChildren<QWidget *>()) {
        // Asks about visibility relative to `widget`, so this also works when the widget itself
        // was never shown.
        if (!w->isVisibleTo(&widget))
            continue;
        if (w->property(kFadesStripEdge).toBool())
            add(w, w->rect());
        const auto *strip = qobject_cast<const QScrollArea *>(w);
        const QWidget *content = strip ? strip->widget() : nullptr;
        // A horizontal strip is recognised by its vertical scroll bar being switched off; other
        // scroll areas are passed over.
        if (!content || strip->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        const QWidget *port = strip->viewport();
        // A quarter of the viewport, at most 28 and at least 1: a width of 200 gives 28, 80 gives
        // 20, and 3 gives 1.
        const int band = std::max(1, std::min(28, port->width() / 4));
        // The content's position is relative to the viewport, so a negative x means that its left
        // part is scrolled out of sight.
        if (content->x() < 0)
            add(port, QRect(0, 0, band, port->height()));
        // right() is the last column inside, hence the - 1: content 200 wide at x 0 just fits a
        // viewport of 200, while 201 is cut.
        if (content->geometry().right() > port->width() - 1)
            add(port, QRect(port->width() - band, 0, band, port->height()));
    }
    return region;
}

// How `actual` strays from `wanted` inside `region`: empty when it keeps
// within the fade's closer tolerance.
QString strayInFades(const QImage &wanted, const QImage &actual, const QRegion &region)
{
    // Each box is judged by itself, so a lost fade is not diluted by other strips that match. The
    // first one to stray is reported.
    for (const QRect &box : region) {
        // Clipped because a child may reach past the widget's edge, and pixel() needs coordinates
        // inside the image. What is clipped away entirely counts as matching.
        const QRect area = box & wanted.rect();
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                differing += channelDistance(wanted.pixel(x, y), actual.pixel(x, y)) > kFadeChannel ? 1 : 0;
        const double share = area.isEmpty() ? 0 : double(differing) / (double(area.width()) * area.height());
        if (share > kFadeShare)
            return QStringLiteral("the faded edge of a strip at (%1, %2) %3×%4 differs in %5 % of its pixels "
                                  "(allowed %6 % beyond %7 a channel)")
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height())
                .arg(share * 100, 0, 'f', 1)
                .arg(kFadeShare * 100, 0, 'f', 1)
                .arg(kFadeChannel);
    }
    return {};
}

// Declared ahead because expectPicture() for a plain image calls it before its definition further
// down.
QString compared(const QString &name, const QImage &image, PictureTolerance tolerance, const QRegion &fades);

} // namespace

QStringList pictureSettingFaults()
{
    // Faults are collected rather than returned at the first, so one failing run names everything
    // to set.
    QStringList faults;
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        faults << QStringLiteral("the platform is %1, not offscreen").arg(QGuiApplication::platformName());
    // A test that checks sharpness asks for a ratio of 2 itself; no other
    // ratio, and none the machine chose.
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    // An unset or non-numeric variable converts to 0 and is reported here. The application's real
    // ratio is compared only once the variable itself is acceptable.
    if (ratio != 1.0 && ratio != 2.0)
        faults << QStringLiteral("QT_SCALE_FACTOR is not fixed at 1 (or 2)");
    else if (qobject_cast<QGuiApplication *>(qApp) && qGuiApp->devicePixelRatio() != ratio)
        faults << QStringLiteral("the device pixel ratio is %1, not %2").arg(qGuiApp->devicePixelRatio()).arg(ratio);
    // UTC, or the zone a test pins for the days it shows; never the machine's.
    if (qEnvironmentVariable("TZ").isEmpty())
        faults << QStringLiteral("the time zone is the machine's (TZ is not set)");
    // Asks for the system locale, which a locale the program sets with QLocale::setDefault() does
    // not change.
    if (QLocale::system().name() != QStringLiteral("C"))
        faults << QStringLiteral("the system locale is %1, not C").arg(QLocale::system().name());
    // A font of the machine's would stand in for any glyph the bundled ones
    // lack, and differ from machine to machine.
    if (!qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QStringLiteral("/tests/support/pictures-fonts.conf")))
        faults << QStringLiteral(
            "the machine's fonts are in reach (FONTCONFIG_FILE is not tests/support/pictures-fonts.conf)");
    return faults;
}

QImage cropped(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    // Logical to device pixels: at a ratio of 2, an area of 30×20 at (10, 5) is cut as 60×40 at
    // (20, 10).
    const QRect pixels(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)), area.size() * ratio);
    // Clipped first, since copy() would pad whatever lies beyond the image with blank pixels.
    QImage part = image.copy(pixels.intersected(image.rect()));
    part.setDevicePixelRatio(ratio);
    return part;
}

QImage pdfPage(const QByteArray &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Flushes the buffered bytes to disk; pdftoppm could otherwise read a truncated file.
    file.close();
    // Given without a suffix: pdftoppm adds ".png" itself and, with -singlefile, no page number.
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path,
                   base});
    // The wait also fails when the program cannot be started, so a missing pdftoppm ends in a null
    // image as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("pdftoppm failed: %s", process.readAllStandardError().constData());
        return {};
    }
    // The constructor reads the pixels into memory, so the image outlives the temporary folder
    // removed on return.
    return QImage(base + QStringLiteral(".png"));
}

double differingShare(const QImage &a, const QImage &b, int channel)
{
    // Two null images have equal sizes; without the second test the division below would be 0 by
    // 0.
    if (a.size() != b.size() || a.isNull())
        return 1;
    const QImage x = normalised(a);
    const QImage y = normalised(b);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            differing += channelDistance(p[col], q[col]) > channel ? 1 : 0;
    }
    return double(differing) / (double(x.width()) * x.height());
}

QString expectPicture(const QString &name, const QImage &image, PictureTolerance tolerance)
{
    // A bare image tells nothing of strips, so the region is empty and the closer check finds
    // nothing to compare.
    return compared(name, image, tolerance, {});
}

namespace {

QString compared(const QString &name, const QImage &image, PictureTolerance tolerance, const QRegion &fades)
{
    if (image.isNull())
        return QStringLiteral("picture %1: the rendering is empty").arg(name);
    // Checked before the updating branch, so that a reference is not written from a run in another
    // setting.
    if (const QStringList faults = pictureSettingFaults(); !faults.isEmpty())
        return QStringLiteral("picture %1: not made in the fixed setting (%2); run it through ctest or with %3")
            .arg(name, faults.join(QStringLiteral("; ")), QString::fromLatin1(kPictureEnvironment));
    const QImage actual = normalised(image);
    const QString reference = referencePath(name);
    if (updating()) {
        QDir().mkpath(QFileInfo(reference).absolutePath());
        // Kept small: no alpha channel where nothing shows through, and the
        // strongest compression.
        const bool opaque =
            !actual.hasAlphaChannel() ||
            actual.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32) == actual;
        // The trip through RGB32 sets every alpha to 255, so it gives back the same picture only
        // if all pixels were opaque already.
        const QImage kept = opaque ? actual.convertToFormat(QImage::Format_RGB32) : actual;
        if (!kept.save(reference, "PNG", 0))
            return QStringLiteral("picture %1: could not write %2").arg(name, reference);
        qInfo("picture %s: reference written to %s", qPrintable(name), qPrintable(reference));
        return {};
    }
    const QString actualPath = outputPath(name, QStringLiteral(".actual"));
    const QImage expected(reference);
    if (expected.isNull()) {
        actual.save(actualPath);
        return QStringLiteral("picture %1: no reference at %2 (the rendering is at %3; "
                              "look at it and run with VUV_UPDATE_PICTURES=1 to keep it)")
            .arg(name, reference, actualPath);
    }
    const QImage wanted = normalised(expected);
    // Must come before the measures below, which walk both images with one set of bounds.
    if (wanted.size() != actual.size()) {
        actual.save(actualPath);
        return QStringLiteral("picture %1: size %2×%3 where the reference %4 is %5×%6 (rendering at %7)")
            .arg(name)
            .arg(actual.width())
            .arg(actual.height())
            .arg(reference)
            .arg(wanted.width())
            .arg(wanted.height())
            .arg(actualPath);
    }
    const double share = differingShare(wanted, actual, tolerance.channel);
    // Catches what the overall share hides: 30 changed pixels in one tile of an 800×600 picture
    // are 0.006 % of the whole, but 11.7 % of that tile.
    const auto [tile, tileShare] = densestTile(wanted, actual, tolerance.channel);
    const QString faded = strayInFades(wanted, actual, fades);
    if (share <= tolerance.share && tileShare <= tolerance.tileShare && faded.isEmpty())
        return {};
    const QString diffPath = outputPath(name, QStringLiteral(".diff"));
    // Reported ahead of the other two measures and drawn with the fade's own channel limit; with
    // the wider tolerance, the pixels that failed could stay grey.
    if (!faded.isEmpty()) {
        actual.save(actualPath);
        differenceImage(wanted, actual, kFadeChannel).save(diffPath);
        return QStringLiteral("picture %1: %2 from %3; rendering at %4, differences in red at %5")
            .arg(name, faded, reference, actualPath, diffPath);
    }
    actual.save(actualPath);
    differenceImage(wanted, actual, tolerance.channel).save(diffPath);
    return QStringLiteral("picture %1: %2 % of the pixels differ from %3 (allowed %4 %), %5 % of the 16×16 "
                          "tile at (%6, %7) (allowed %8 %); rendering at %9, differences in red at %10")
        .arg(name)
        .arg(share * 100, 0, 'f', 3)
        .arg(reference)
        .arg(tolerance.share * 100, 0, 'f', 3)
        .arg(tileShare * 100, 0, 'f', 1)
        .arg(tile.x())
        .arg(tile.y())
        .arg(tolerance.tileShare * 100, 0, 'f', 1)
        .arg(actualPath, diffPath);
}

} // namespace

QString expectPicture(const QString &name, QWidget &widget, PictureTolerance tolerance)
{
    const QImage image = widget.grab().toImage();
    // The strips are located with the grabbed image's own ratio, so the region is in the same
    // pixels as the picture it is checked on.
    return compared(name, image, tolerance, fadedEdges(widget, image.devicePixelRatio()));
}

} // namespace vuv::test
