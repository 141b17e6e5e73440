#pragma once

#include "features/employee/garden_art/GardenPalette.h"
#include "theme/Paint.h"

#include <QMargins>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <span>

namespace vuv::employee {

// One shape of a figure: a box on the figure's canvas (logical pixels from its
// top left), its corners, a turn (degrees, clockwise) and an ink. Figures are
// constexpr tables of these, painted in order by paintArt().
struct ArtBox
{
    enum class Pivot : unsigned char { centre, bottomCentre };
    // A filled box, or only one edge of it drawn inside the box as a line of
    // `edge` pixels that follows the corners (a crescent where they curve).
    enum class Stroke : unsigned char { fill, topEdge, bottomEdge };

    qreal x, y, w, h;
    Corners corners;
    qreal turn = 0;
    Ink ink = Ink::white;
    Pivot pivot = Pivot::centre;
    Stroke stroke = Stroke::fill;
    qreal edge = 0;
    qreal opacity = 1;

    constexpr QRectF rect() const { return {x, y, w, h}; }
};

// A disc of diameter `d` centred in its box.
constexpr Corners disc(qreal d)
{
    return Corners(d / 2);
}

void paintArt(QPainter &p, std::span<const ArtBox> boxes, bool dark);
// Turns the painter by `degrees` about `pivot`.
void turnAbout(QPainter &p, const QPointF &pivot, qreal degrees);

// A still figure painted once into a pixmap kept in QPixmapCache under `key`
// (which must name everything the picture depends on except the pixel ratio,
// added here). `canvas` is the figure's size; `bleed` the room around it for
// what reaches beyond. Drawn with drawArtPixmap at the canvas origin.
QPixmap cachedArt(const QString &key, QSizeF canvas, qreal bleed, qreal dpr,
                  const std::function<void(QPainter &)> &paint);
void drawArtPixmap(QPainter &p, const QPixmap &pixmap, qreal bleed);
// The pixel ratio of what `p` finally paints on (a widget rendered into a
// larger image paints through a redirection to that image).
qreal targetPixelRatio(const QPainter &p);

// A figure in motion painted from a pixmap on the target's own pixel grid: the
// picture `paint` makes in the painter's coordinates within `bounds` (which it
// must not leave) is painted once per `key`, scale and place within a device
// pixel, and later frames of the same look are copied pixel for pixel. For
// figures that pass through the same few looks again and again (a sway or a
// bob sampled in half-pixel steps). Returns false, painting nothing, where the
// painter turns or skews: the caller then paints directly. With LayerCache
// off the frame is painted afresh each time, the same way.
bool drawCachedFrame(QPainter &p, const QRectF &bounds, const QString &key,
                     const std::function<void(QPainter &)> &paint);
// Where a pixmap is not transparent, in logical pixels of the pixmap.
QRectF paintedBounds(const QPixmap &pixmap);

// `size` or `point` at `zoom` times (sizes round up, points to the nearest).
QSize zoomed(QSize size, qreal zoom);
QPoint zoomed(QPoint point, qreal zoom);

// The base of the garden's figure widgets: a fixed canvas with room around it
// for what reaches beyond the canvas (turns, glows, drops, marks), since the
// figures are never clipped to their canvas. Place one by its canvas with
// placeCanvasAt(). Decorative figures are hidden from assistive technology.
class ArtWidget : public QWidget
{
    Q_OBJECT
public:
    ArtWidget(QSize canvas, QMargins overhang, QWidget *parent = nullptr);

    QSize canvasSize() const { return m_canvas; }
    // Where the canvas's top left sits in the widget (at the zoom in force).
    QPoint canvasOrigin() const;
    // Moves the widget so that its canvas's top left lands on `pos` of the parent.
    void placeCanvasAt(QPoint pos) { move(pos - canvasOrigin()); }
    // Draws the figure (and sizes the widget) at `zoom` times its size, for a
    // scene scaled down to fit a narrow window. 1 by default.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }

    QSize sizeHint() const override;

    // Assistive technology skips the widget and everything in it.
    static void markDecorative(QWidget *widget);
    static bool isDecorative(const QWidget *widget);

protected:
    void setCanvasSize(QSize canvas);
    void paintEvent(QPaintEvent *event) override;
    // Paints with the origin at the canvas's top left, antialiased.
    virtual void paintCanvas(QPainter &p) = 0;

private:
    QSize m_canvas;
    QMargins m_overhang;
    qreal m_zoom = 1;
};

} // namespace vuv::employee
