#pragma once

#include "theme/Tokens.h"

#include <QColor>
#include <QEasingCurve>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace vuv {

// Per-corner radii, clockwise from the top left.
struct Corners {
    qreal topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

    Corners() = default;
    Corners(qreal all) : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all) {} // NOLINT
    Corners(qreal tl, qreal tr, qreal br, qreal bl) : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl) {}

    static Corners top(qreal r) { return {r, r, 0, 0}; }
    Corners grown(qreal by) const; // each radius + by, never below 0
    bool isUniform() const { return topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft; }
    friend bool operator==(const Corners &, const Corners &) = default;
};

QPainterPath roundedPath(const QRectF &rect, const Corners &radii);

// Linear interpolation of two colours, channel by channel (alpha included).
QColor mix(const QColor &a, const QColor &b, qreal t);
QColor withAlpha(const QColor &c, qreal alpha);

// The hover/press overlay amount shared by the controls: pressed wins over hovered.
qreal overlayAmount(bool pressed, bool hovered, qreal pressedAmount = 0.14, qreal hoveredAmount = 0.08);
// `base` at the overlay opacity, or transparent when there is none.
QColor stateOverlay(const QColor &base, bool pressed, bool hovered);

// Easing curves of the motion tokens.
QEasingCurve standardEasing();   // cubic (0.2, 0, 0, 1)
QEasingCurve emphasizedDecelerate(); // cubic (0.05, 0.7, 0.1, 1)
QEasingCurve linearEasing();
// Any cubic Bézier easing from (0, 0) to (1, 1); y may overshoot 1.
QEasingCurve cubicEasing(qreal x1, qreal y1, qreal x2, qreal y2);

// Box shadows of a rounded box, drawn behind it. Each shadow is a blurred
// image from one process-wide cache keyed by size, radii, blur, spread,
// colour and device pixel ratio, so repaints cost a blit.
void paintBoxShadows(QPainter &p, const QRectF &box, const Corners &radii, const ShadowLevel &level);
// How far the shadows of `level` reach beyond the box on each side.
QMarginsF shadowExtent(const ShadowLevel &level);

// Scales everything painted afterwards about `centre` (the press scale).
void scaleAbout(QPainter &p, const QPointF &centre, qreal factor);

} // namespace vuv
