/*
 * Keeps a shift and an opacity that each request a repaint on change, and draws the source from a
 * pixmap only while either is in effect.
 */
#include "ui/ShakeFadeEffect.h"

#include <QPainter>

namespace vuv {

ShakeFadeEffect::ShakeFadeEffect(QObject *parent) : QGraphicsEffect(parent) {}

void ShakeFadeEffect::setShift(qreal dx)
{
    // The comparison is relative and fails against zero, the resting shift; adding 1 to both sides
    // avoids that.
    if (qFuzzyCompare(dx + 1, m_dx + 1))
        return;
    m_dx = dx;
    update();
}

void ShakeFadeEffect::setOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

QRectF ShakeFadeEffect::boundingRectFor(const QRectF &rect) const
{
    // Room for a shift up to maxShift either way; setShift() does not clamp.
    return rect.adjusted(-maxShift, 0, maxShift, 0);
}

void ShakeFadeEffect::draw(QPainter *painter)
{
    if (m_opacity >= 1 && qFuzzyIsNull(m_dx)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->drawPixmap(QPointF(offset) + QPointF(m_dx, 0), pixmap);
    painter->restore();
}

} // namespace vuv
