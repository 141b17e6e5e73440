/*
 * Paints a round icon button in three layers: a filled circle, a wash over it for hover, press or
 * shown focus, then the icon. Colours are read from the theme at each paint, so a theme change
 * needs only a repaint.
 */
#include "features/staff/widgets/HrCircleButton.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"

#include <QPainter>

namespace vuv::staff {

HrCircleButton::HrCircleButton(char32_t icon, const QString &tooltip, QWidget *parent) : Pressable(parent), m_icon(icon)
{
    followTheme(this);
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setTooltipText(tooltip);
}

void HrCircleButton::setTooltipText(const QString &tooltip)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

void HrCircleButton::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void HrCircleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const ColorRoles &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainer);
    p.drawEllipse(QRectF(rect()));
    const QColor overlay = stateOverlay(c.onSurface, isPressedDown(), isHovered() || isFocusShown());
    if (overlay.alpha() > 0) {
        p.setBrush(overlay);
        p.drawEllipse(QRectF(rect()));
    }
    p.save();
    // The back arrow points the other way in right-to-left text.
    if (m_mirrored && layoutDirection() == Qt::RightToLeft) {
        // Moving the origin to the right edge before flipping maps x to width - x, so with 40 px
        // the points 0 and 40 change places. Flipping without the move would draw the icon outside
        // the button.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    VuvIcon::paint(p, QRectF(rect()), m_icon, 22, c.onSurface);
    p.restore();
}

} // namespace vuv::staff
