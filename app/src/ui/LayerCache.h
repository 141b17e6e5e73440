#pragma once

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QString>

#include <functional>

class QPainter;

namespace vuv {

// A still layer of a widget (a card's background, a figure's fixed parts)
// painted once into a pixmap at the target's pixel ratio and drawn from there
// on every frame, until its size, pixel ratio or key (theme, data, state:
// whatever the picture depends on) changes.
//
//   m_background.draw(p, size(), isDark ? u"dark"_s : u"light"_s, [&](QPainter &q) { ... });
// Copies `pixels`, a pixmap of device pixels (pixel ratio 1), onto the
// painter's device with its top left pixel at `device`, one rectangle of the
// area being painted at a time. Drawn at a pixel ratio above 1 the raster
// engine takes any pixmap for a scaled one and fills it span by span,
// handing large fills to its thread pool, and through a clip of several
// rectangles (a repaint of a few small boxes far apart) it does so even at
// ratio 1: waking those threads costs far more than the copy. A pixel for
// pixel copy clipped to a band of one rectangle is done on this thread at once.
// `opaque`: where the pixels are known to be opaque (in the pixmap's own
// pixels), copied rather than blended.
void blitDevicePixels(QPainter &p, QPoint device, const QPixmap &pixels, const QRegion &opaque = {});
// Where `image` (ARGB32 premultiplied) is opaque, as rectangles of whole rows' runs.
QRegion opaquePart(const QImage &image);

// A transparent ARGB32 premultiplied image of `pixels`, for a layer about to
// be painted: its memory comes zeroed from the system, so that no pass over
// it clears what was never written (for a figure's frame of half a megabyte,
// more than painting it).
QImage transparentImage(QSize pixels);

// Runs `paint` once for each band of at most `rows` device pixel rows of
// `device` (a box in device pixels that holds what it paints), clipped to
// the band. For a small figure painted anew on every frame turned, scaled or
// translucent: the raster engine fills its edges span by span and shares
// more than about a hundred spans out to its thread pool, whose wakeups cost
// more than the fill. Clipping changes no pixel.
inline constexpr int kSpanBandRows = 8;
void paintInDeviceBands(QPainter &p, const QRect &device, int rows, const std::function<void()> &paint);

class LayerCache
{
public:
    // Paints the layer at the painter's origin, from the pixmap while it is current.
    void draw(QPainter &p, QSize size, const QString &key, const std::function<void(QPainter &)> &paint);
    void clear() { m_pixmap = QPixmap(); }
    // How often the layer was painted afresh, for tests and measurements.
    int rebuilds() const { return m_rebuilds; }

    // Off: every layer is painted straight onto its target each time (tests
    // compare the cached pictures with these).
    static void setEnabled(bool enabled);
    static bool isEnabled();

private:
    // Device pixels, at m_dpr to the logical size.
    QPixmap m_pixmap;
    // Where it is opaque, in its pixels.
    QRegion m_opaque;
    qreal m_dpr = 1;
    QString m_key;
    int m_rebuilds = 0;
};

} // namespace vuv
