#include "ui/LayerCache.h"

#include "ui/PaintedText.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace vuv {

namespace {

bool g_enabled = true;

// The pixel ratio of what `p` finally paints on (a widget rendered into a
// larger image paints through a redirection to that image).
qreal pixelRatioOf(const QPainter &p)
{
    if (QPaintEngine *engine = p.paintEngine(); engine && engine->paintDevice())
        return engine->paintDevice()->devicePixelRatioF();
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void blitDevicePixels(QPainter &p, QPoint device, const QPixmap &pixels, const QRegion &opaque)
{
    QPaintEngine *engine = p.paintEngine();
    // The area being painted, in device pixels.
    const QRegion area = engine ? engine->systemClip() : QRegion();
    const QTransform toDevice = p.worldTransform().inverted() * p.deviceTransform();
    p.save();
    p.setWorldTransform(toDevice.inverted()); // world = device pixels
    const QRect target(device, pixels.size());
    if (p.hasClipping() || area.isEmpty()) {
        p.drawPixmap(device, pixels);
        p.restore();
        return;
    }
    // Bands of a few dozen lines: a larger copy too is shared out.
    constexpr int kBand = 32;
    const auto copy = [&](const QRect &part) {
        for (int top = part.top(); top <= part.bottom(); top += kBand) {
            p.setClipRect(QRect(part.left(), top, part.width(), std::min(kBand, part.bottom() + 1 - top)));
            p.drawPixmap(device, pixels);
        }
    };
    // Where the layer is opaque, blending it over what lies below gives
    // its own pixels: they are copied as they are, which is several times
    // faster than blending them.
    const bool replace =
        !opaque.isEmpty() && p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QRegion solidArea = replace ? opaque.translated(device) : QRegion();
    for (const QRect &r : area) {
        const QRect part = r & target;
        if (part.isEmpty())
            continue;
        if (!replace) {
            copy(part);
            continue;
        }
        const QRegion solid = solidArea & part;
        for (const QRect &rest : QRegion(part) - solid)
            copy(rest);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &s : solid)
            copy(s);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.restore();
}

QRegion opaquePart(const QImage &image)
{
    // Row by row, the first run of opaque pixels; rows with the same run
    // make one rectangle (a rounded card is a handful of them).
    QRegion region;
    QRect run;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return region;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int left = 0;
        while (left < image.width() && qAlpha(line[left]) != 255)
            ++left;
        int right = left;
        while (right < image.width() && qAlpha(line[right]) == 255)
            ++right;
        if (run.isValid() && left < right && run.left() == left && run.right() == right - 1) {
            run.setBottom(y);
            continue;
        }
        if (run.isValid())
            region += run;
        run = left < right ? QRect(left, y, right - left, 1) : QRect();
    }
    if (run.isValid())
        region += run;
    return region;
}

QImage transparentImage(QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    void *data = std::calloc(size_t(bytesPerLine) * size_t(pixels.height()), 1);
    if (!data) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    return QImage(
        static_cast<uchar *>(data), pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        [](void *info) { std::free(info); }, data);
}

void paintInDeviceBands(QPainter &p, const QRect &device, int rows, const std::function<void()> &paint)
{
    QRect area = device;
    // Only the rows being painted: the rest would be clipped away anyway.
    if (QPaintEngine *engine = p.paintEngine(); engine && !engine->systemClip().isEmpty())
        area &= engine->systemClip().boundingRect();
    if (area.isEmpty())
        return;
    const QTransform world = p.worldTransform();
    const QTransform toDevice = world.inverted() * p.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        p.save();
        p.setWorldTransform(fromDevice); // world = device pixels
        p.setClipRect(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)),
                      Qt::IntersectClip);
        p.setWorldTransform(world);
        paint();
        p.restore();
    }
}

void LayerCache::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool LayerCache::isEnabled()
{
    return g_enabled;
}

void LayerCache::draw(QPainter &p, QSize size, const QString &key, const std::function<void(QPainter &)> &paint)
{
    // While the layout check listens for painted texts, the layer is painted
    // onto the widget itself, where the texts it holds are seen.
    if (!g_enabled || paintedTextListener()) {
        p.save();
        paint(p);
        p.restore();
        return;
    }
    const qreal dpr = pixelRatioOf(p);
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (m_pixmap.isNull() || m_pixmap.size() != pixels || m_dpr != dpr || m_key != key) {
        // Painted in an image of its own, so that the pixels change hands
        // without a copy: a pixmap's image shares its pixels, and setting
        // its ratio copied all of them.
        QImage image = transparentImage(pixels);
        image.setDevicePixelRatio(dpr);
        {
            QPainter q(&image);
            q.setRenderHints(p.renderHints());
            paint(q);
        }
        image.setDevicePixelRatio(1);
        m_opaque = opaquePart(image);
        m_pixmap = QPixmap::fromImage(std::move(image));
        m_dpr = dpr;
        m_key = key;
        ++m_rebuilds;
    }
    const QTransform d = p.deviceTransform();
    const QPointF origin = d.map(QPointF(0, 0));
    const QPoint whole = origin.toPoint();
    if (d.type() <= QTransform::TxScale && qFuzzyCompare(d.m11(), dpr) && qFuzzyCompare(d.m22(), dpr) &&
        qFuzzyIsNull(origin.x() - whole.x()) && qFuzzyIsNull(origin.y() - whole.y())) {
        blitDevicePixels(p, whole, m_pixmap, m_opaque);
        return;
    }
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    p.drawPixmap(QPointF(0, 0), m_pixmap);
    p.restore();
}

} // namespace vuv
