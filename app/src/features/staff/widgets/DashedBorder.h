#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vuv::staff {

// The staff consoles' dashed outline around an upload area: `area` inset by
// 1 px, corners of `radius`, stroked 2 px wide in `color` as 6 px dashes with
// 4 px gaps measured along the outline. The employee area has its own.
void paintDashedBorder(QPainter &p, const QRectF &area, qreal radius, const QColor &color);

} // namespace vuv::staff
