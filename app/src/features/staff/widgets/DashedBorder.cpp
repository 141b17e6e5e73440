/*
 * Builds a rounded outline just inside a rectangle and strokes it with dashes.
 */
#include "features/staff/widgets/DashedBorder.h"

#include "ui/DashedOutline.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace vuv::staff {

void paintDashedBorder(QPainter &p, const QRectF &area, qreal radius, const QColor &color)
{
    QPainterPath outline;
    // Half the 2 px stroke falls outside the path; the inset keeps it within `area`.
    outline.addRoundedRect(area.adjusted(1, 1, -1, -1), radius, radius);
    strokeDashed(p, outline, QPen(color, 2, Qt::SolidLine, Qt::FlatCap), 6, 10);
}

} // namespace vuv::staff
