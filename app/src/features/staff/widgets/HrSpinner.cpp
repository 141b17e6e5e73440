/*
 * Draws a three-quarter arc that turns once every 900 ms while the widget is shown. An endless
 * animation supplies the angle and asks for a repaint at each new value; the show and hide events
 * start and stop it.
 */
#include "features/staff/widgets/HrSpinner.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vuv::staff {

HrSpinner::HrSpinner(int size, qreal stroke, QWidget *parent)
    : QWidget(parent), m_size(size), m_stroke(stroke), m_turn(new QVariantAnimation(this))
{
    followTheme(this);
    setFixedSize(size, size);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void HrSpinner::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

void HrSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void HrSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void HrSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color.value_or(theme().colors().primary), m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Half the pen lies outside the arc's path: a stroke of 2.5 gives an inset of 1.75.
    const qreal inset = m_stroke / 2 + 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the minus sign turns it
    // clockwise.
    const int start = int(-m_turn->currentValue().toReal() * 16);
    p.drawArc(box, start, 270 * 16);
}

} // namespace vuv::staff
