/*
 * Paints a rounded square with an icon centred in it, taking both colours either from fixed values
 * or from a function asked at each paint.
 */
#include "features/staff/widgets/IconTile.h"

#include "theme/Theme.h"
#include "ui/VuvIcon.h"

#include <QPainter>

namespace vuv::staff {

IconTile::IconTile(char32_t icon, QColor fill, QColor iconColor, int size, qreal radius, qreal iconSize,
                   QWidget *parent)
    : QWidget(parent), m_icon(icon), m_fill(fill), m_iconColor(iconColor), m_size(size), m_radius(radius),
      m_iconSize(iconSize)
{
    setFixedSize(size, size);
}

// The empty colours handed on are placeholders: paintEvent() prefers m_tones whenever it is set.
IconTile::IconTile(char32_t icon, Tones tones, int size, qreal radius, qreal iconSize, QWidget *parent)
    : IconTile(icon, QColor(), QColor(), size, radius, iconSize, parent)
{
    m_tones = std::move(tones);
    followTheme(this);
}

// Shows only on a tile built with fixed colours; where m_tones is set, its result wins.
void IconTile::setColors(QColor fill, QColor iconColor)
{
    m_fill = fill;
    m_iconColor = iconColor;
    update();
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto [fill, ink] = m_tones ? m_tones() : std::pair{m_fill, m_iconColor};
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    VuvIcon::paint(p, QRectF(rect()), m_icon, m_iconSize, ink);
}

} // namespace vuv::staff
