#include "features/staff/payroll_screen/TonePanel.h"

#include "theme/Theme.h"

#include <QPainter>

namespace vuv::staff::payroll {

TonePanel::TonePanel(Tone fill, qreal radius, Tone outline, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_outline(std::move(outline)), m_radius(radius)
{
    followTheme(this);
}

void TonePanel::setFill(Tone fill)
{
    m_fill = std::move(fill);
    update();
}

QColor TonePanel::fillColor() const
{
    return m_fill ? m_fill() : QColor();
}

void TonePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(fillColor());
    if (m_outline)
        p.setPen(QPen(m_outline(), 1));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, m_radius, m_radius);
}

} // namespace vuv::staff::payroll
