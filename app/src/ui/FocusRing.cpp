#include "ui/FocusRing.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>

namespace vuv {

QRectF FocusRing::outerRect(const QRectF &child) const
{
    const qreal by = offset + thickness;
    return child.adjusted(-by, -by, by, by);
}

QColor FocusRing::effectiveColor() const
{
    return color ? *color : theme().vuv().focusRing();
}

void FocusRing::paint(QPainter &p, const QRectF &child) const
{
    const QRectF outer = outerRect(child);
    if (outer.width() <= 2 * thickness || outer.height() <= 2 * thickness)
        return;
    const qreal r = std::max<qreal>(0, radius + offset + thickness);
    QPainterPath ring = roundedPath(outer, r);
    ring.addPath(
        roundedPath(outer.adjusted(thickness, thickness, -thickness, -thickness), std::max<qreal>(0, r - thickness)));
    ring.setFillRule(Qt::OddEvenFill);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ring, effectiveColor());
    p.restore();
}

} // namespace vuv
