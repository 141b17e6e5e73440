#include "ui/SmallSpinner.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vuv {

SmallSpinner::SmallSpinner(int size, QWidget *parent) : SmallSpinner(size, qMax<qreal>(2, size / 8.0), parent) {}

SmallSpinner::SmallSpinner(int size, qreal stroke, QWidget *parent) : QWidget(parent), m_size(size), m_stroke(stroke)
{
    followTheme(this);
    setFixedSize(size, size);
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SmallSpinner::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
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
    const qreal inset = m_stroke / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(m_color.value_or(theme().colors().primary), m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int start = int(-m_turn->currentValue().toReal() * 16);
    p.drawArc(box, start, 270 * 16);
}

} // namespace vuv
