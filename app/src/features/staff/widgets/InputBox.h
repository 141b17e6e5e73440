#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vuv::staff {

// The box of a staff field that is one button (a select, a date, a tap
// field): the input fill inside a rounded outline, and the hover or press
// overlay over it when `overlay`.
void paintInputBox(QPainter &p, const QRectF &box, qreal radius, const QColor &outline, qreal penWidth, bool overlay,
                   bool pressed);

} // namespace vuv::staff
