/*
 * Paints a rounded rectangle behind its children, asking a stored function for the colour on each
 * paint.
 */
#include "features/staff/inbox/ToneBox.h"

#include "theme/Theme.h"

#include <QPainter>

namespace vuv::staff {

ToneBox::ToneBox(std::function<QColor()> fill, qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_radius(radius)
{
    followTheme(this);
}

void ToneBox::setFill(std::function<QColor()> fill)
{
    m_fill = std::move(fill);
    update();
}

void ToneBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would draw a thin outline around the box.
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace vuv::staff
