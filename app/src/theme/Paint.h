#pragma once

#include "theme/Tokens.h"

#include <QColor>
#include <QEasingCurve>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>

class QPainter;

namespace vuv {

// Per-corner radii, clockwise from the top left. A corner is circular unless
// it was given a separate vertical radius (the `elliptical` forms); the plain
// fields are then the horizontal radii.
struct Corners
{
    qreal topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    qreal topLeftY = 0, topRightY = 0, bottomRightY = 0, bottomLeftY = 0;

    constexpr Corners() = default;
    constexpr Corners(qreal all) // NOLINT
        : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all), topLeftY(all), topRightY(all),
          bottomRightY(all), bottomLeftY(all)
    {}
    constexpr Corners(qreal tl, qreal tr, qreal br, qreal bl)
        : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl), topLeftY(tl), topRightY(tr), bottomRightY(br),
          bottomLeftY(bl)
    {}
    // Elliptical corners: (horizontal, vertical) radius of each corner.
    constexpr Corners(QSizeF tl, QSizeF tr, QSizeF br, QSizeF bl)
        : topLeft(tl.width()), topRight(tr.width()), bottomRight(br.width()), bottomLeft(bl.width()),
          topLeftY(tl.height()), topRightY(tr.height()), bottomRightY(br.height()), bottomLeftY(bl.height())
    {}

    static Corners top(qreal r) { return {r, r, 0, 0}; }
    // Every corner the same ellipse (a box of twice these radii is an ellipse).
    static constexpr Corners elliptical(qreal rx, qreal ry)
    {
        return {QSizeF(rx, ry), QSizeF(rx, ry), QSizeF(rx, ry), QSizeF(rx, ry)};
    }
    // Top corners one ellipse, bottom corners another.
    static constexpr Corners elliptical(QSizeF top, QSizeF bottom) { return {top, top, bottom, bottom}; }
    Corners grown(qreal by) const; // each radius + by (both axes), never below 0
    bool isUniform() const
    {
        return topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft && topLeftY == topLeft &&
               topRightY == topRight && bottomRightY == bottomRight && bottomLeftY == bottomLeft;
    }
    friend bool operator==(const Corners &, const Corners &) = default;
};

// Radii larger than their sides allow are scaled down together, as CSS does.
QPainterPath roundedPath(const QRectF &rect, const Corners &radii);
// The radii roundedPath() actually draws for `rect`.
Corners fittedCorners(const QRectF &rect, const Corners &radii);

// A radial gradient for `box` whose radius is `radiusFraction` of the box's
// shortest side, so it stays round on any box (Qt's bounding-box mode would
// stretch it into an ellipse). `centre` is in alignment coordinates (-1..1
// across the box, y downwards); stop positions are fractions of the radius.
QRadialGradient radialGradient(const QRectF &box, QPointF centre, qreal radiusFraction, const QGradientStops &stops);

// A glow around a rounded box: the box grown by `spread`, blurred by `blur`,
// in `color`, through the cached shadow renderer. Painted where the box will
// be painted over it.
void paintHalo(QPainter &p, const QRectF &box, const Corners &radii, const QColor &color, qreal spread, qreal blur = 0);

// Linear interpolation of two colours, channel by channel (alpha included).
QColor mix(const QColor &a, const QColor &b, qreal t);
QColor withAlpha(const QColor &c, qreal alpha);

// The hover/press overlay amount shared by the controls: pressed wins over hovered.
qreal overlayAmount(bool pressed, bool hovered, qreal pressedAmount = 0.14, qreal hoveredAmount = 0.08);
// `base` at the overlay opacity, or transparent when there is none.
QColor stateOverlay(const QColor &base, bool pressed, bool hovered);

// Easing curves of the motion tokens.
QEasingCurve standardEasing();       // cubic (0.2, 0, 0, 1)
QEasingCurve emphasizedDecelerate(); // cubic (0.05, 0.7, 0.1, 1)
QEasingCurve linearEasing();
// Any cubic Bézier easing from (0, 0) to (1, 1); y may overshoot 1.
QEasingCurve cubicEasing(qreal x1, qreal y1, qreal x2, qreal y2);

// Box shadows of a rounded box, drawn behind it. Each shadow is a blurred
// image from one process-wide cache keyed by size, radii, blur, spread,
// colour and device pixel ratio, so repaints cost a blit. A long box's shadow
// is rendered for a short box with the same corners and its middle stretched:
// a large card's first paint blurs a few kilobytes, not megabytes.
// `paintedOver` (whole logical pixels) is where the caller paints opaquely
// right after, the box's inside: the shadow is left out there, the same
// picture for a large card at a fraction of the blending.
void paintBoxShadows(QPainter &p, const QRectF &box, const Corners &radii, const ShadowLevel &level,
                     const QRect &paintedOver = {});
// Renders the pictures paintBoxShadows will need for `box` at `dpr` on
// threads of their own, now, so that a first paint takes them ready (or
// waits for what is left) instead of blurring them itself. Interface thread
// only, like the painting.
void prepareBoxShadows(const QRectF &box, const Corners &radii, const ShadowLevel &level, qreal dpr);
namespace detail {
// The same shadows rendered whole, never stretched: what the stretched ones must look like.
void paintBoxShadowsWhole(QPainter &p, const QRectF &box, const Corners &radii, const ShadowLevel &level);
} // namespace detail
// How far the shadows of `level` reach beyond the box on each side.
QMarginsF shadowExtent(const ShadowLevel &level);

// Scales everything painted afterwards about `centre` (the press scale).
void scaleAbout(QPainter &p, const QPointF &centre, qreal factor);
// The outline of `text` in `font`, its baseline starting at the origin; kept
// for the next call. Text that turns or scales on every frame is filled from
// it: drawn as text it would be rendered by the font engine anew each frame.
QPainterPath textPath(const QFont &font, const QString &text);

// The ease-in and ease-out curves of the motion conventions.
QEasingCurve easeIn();  // cubic (0.42, 0, 1, 1)
QEasingCurve easeOut(); // cubic (0, 0, 0.58, 1)

} // namespace vuv
