#include "features/staff/widgets/InputBox.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"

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

InputButton::InputButton(QWidget *parent, int boxHeight) : Pressable(parent)
{
    followTheme(this);
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InputButton::paintBox(QPainter &p, bool error, bool overlay)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = isFocusShown() ? 2 : 1.5;
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const ColorRoles &c = theme().colors();
    const QColor outline = error ? c.error : (isFocusShown() ? theme().vuv().focusRing() : c.outlineVariant);
    paintInputBox(p, box, radius, outline, pen, overlay, isPressedDown());
}

void InputButton::paintValue(QPainter &p, qreal left, qreal rightRoom, const QString &text, const TextStyle &style,
                             const QColor &color) const
{
    p.setFont(style.font());
    p.setPen(color);
    const QRectF area(left, 0, width() - left - rightRoom, height());
    drawReportedText(p, area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     p.fontMetrics().elidedText(text, Qt::ElideRight, int(area.width())));
}

void InputButton::paintTrailingIcon(QPainter &p, char32_t icon) const
{
    VuvIcon::paint(p, QRectF(width() - side - iconSize, (height() - iconSize) / 2.0, iconSize, iconSize), icon,
                   iconSize, theme().colors().onSurfaceVariant);
}

} // namespace vuv::staff
