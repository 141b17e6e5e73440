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
    p.setBrush(fillColor());
    if (!m_outline) {
        // Edge to edge: a 1 px panel (a hairline between rows) inset by half
        // a pixel on each side had no height left and was never drawn.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        return;
    }
    // The outline's pen is centred on the path: inset by half its width.
    p.setPen(QPen(m_outline(), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

} // namespace vuv::staff::payroll
