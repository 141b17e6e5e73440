#include "ui/ScaleFadeEffect.h"

#include "ui/Motion.h"

#include <QPainter>

namespace vuv {

ScaleFadeEffect::ScaleFadeEffect(QObject *parent) : QGraphicsEffect(parent)
{
    // Settled from the start: a widget that has not begun a fade paints
    // directly, instead of being rendered into a picture first (on the
    // connect screen, the empty status below the field did so in the first
    // frame, laying out and measuring the pages it hides).
    setEnabled(false);
}

void ScaleFadeEffect::setState(qreal opacity, qreal scale)
{
    if (opacity == m_opacity && scale == m_scale)
        return;
    m_opacity = opacity;
    m_scale = scale;
    setEnabled(!(opacity >= 1 && scale >= 1));
    update();
}

void ScaleFadeEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = boundingRect();
    scaleAbout(*painter, bounds.center(), m_scale);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace vuv
