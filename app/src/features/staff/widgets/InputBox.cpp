#include "features/staff/widgets/InputBox.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>

namespace vuv::staff {

void paintInputBox(QPainter &p, const QRectF &box, qreal radius, const QColor &outline, qreal penWidth, bool overlay,
                   bool pressed)
{
    p.setPen(QPen(outline, penWidth));
    p.setBrush(HrTonesX::hr().inputFill);
    p.drawRoundedRect(box, radius, radius);
    if (overlay) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(theme().colors().onSurface, pressed, true));
        p.drawRoundedRect(box, radius, radius);
    }
}

} // namespace vuv::staff
