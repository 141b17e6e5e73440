#include "ui/SmallSpinner.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vuv {

SmallSpinner::SmallSpinner(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SmallSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void SmallSpinner::hideEvent(QHideEvent *event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void SmallSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax<qreal>(2, m_size / 8.0);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(theme().colors().primary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int start = int(-m_turn->currentValue().toReal() * 16);
    p.drawArc(box, start, 270 * 16);
}

} // namespace vuv
