/*
 * Strokes a rounded rectangle as separate dash polylines, leaving the painter's state as it found
 * it.
 */
#include "features/staff/widgets/import/DashedBorder.h"

#include "features/employee/widgets/DashedBorder.h"

#include <QPainter>
#include <QPainterPath>

namespace vuv::staff {

void DashedBorder::paint(QPainter &painter, const QRectF &area) const
{
    QPainterPath outline;
    outline.addRoundedRect(area.adjusted(1, 1, -1, -1), radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2);
    // Flat ends keep the dash length exact: square caps on this 2 px pen would add 1 px at each
    // end.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &piece : employee::dashPieces(outline, 6, 10))
        painter.drawPolyline(piece);
    painter.restore();
}

} // namespace vuv::staff
