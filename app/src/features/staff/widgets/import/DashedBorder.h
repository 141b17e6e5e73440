#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vuv::staff {

// The dashed outline of the staff console's upload areas: the area inset by
// 1 px, rounded by `radius`, stroked 2 px wide as 6 px dashes with 4 px gaps
// measured from the outline's start. (The employee kit's DashedBorder is a
// different, wrapping widget.)
struct DashedBorder
{
    QColor color;
    qreal radius = 20;

    void paint(QPainter &painter, const QRectF &area) const;
    // A replaced painter only needs a repaint when its colour changed.
    bool shouldRepaint(const DashedBorder &old) const { return old.color != color; }
};

} // namespace vuv::staff
