/*
 * Draws an antialiased rounded background behind a row of child widgets, asking the fill callback
 * for its colour on every paint.
 */
#include "features/employee/reports/ToneBox.h"

#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vuv::employee {

ToneBox::ToneBox(std::function<QColor()> fill, QMargins padding, qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_radius(radius), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(padding);
    m_row->setSpacing(12);
    followTheme(this);
}

void ToneBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // An empty function would throw here, so the caller must pass a callable one.
    p.setBrush(m_fill());
    p.drawRoundedRect(rect(), m_radius, m_radius);
}

} // namespace vuv::employee
