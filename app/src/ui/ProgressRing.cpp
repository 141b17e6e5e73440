/*
 * Draws a circular gauge whose arc follows an animated share. setValue() keeps the target and
 * moveTo() hands it to the AnimatedValue, which holds the share on display; paintEvent() reads
 * only that share, so the target and the picture may differ while a sweep runs. Nothing moves
 * before the first showEvent(), which starts the sweep to whatever target was set by then.
 */
#include "ui/ProgressRing.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vuv {

// The pair is centred as one block: line heights of 26 and 14 in a hole centred at y 48 start the
// number at 28 and the caption at 54. An empty text counts as height 0, so the other is centred
// alone.
void paintRingCentre(QPainter &p, const QRectF &hole, const QString &number, const TextStyle &numberStyle,
                     const QString &caption, const TextStyle &captionStyle)
{
    const auto &c = theme().colors();
    const qreal numberHeight = number.isEmpty() ? 0 : numberStyle.lineHeight();
    const qreal captionHeight = caption.isEmpty() ? 0 : captionStyle.lineHeight();
    qreal y = hole.center().y() - (numberHeight + captionHeight) / 2;
    if (numberHeight > 0)
        TextBlock::paint(p, QRectF(hole.left(), y, hole.width(), numberHeight), number, numberStyle, c.onSurface, false,
                         Qt::AlignCenter);
    y += numberHeight;
    if (captionHeight > 0)
        TextBlock::paint(p, QRectF(hole.left(), y, hole.width(), captionHeight), caption, captionStyle,
                         c.onSurfaceVariant, false, Qt::AlignCenter);
}

ProgressRing::ProgressRing(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedSize(m_size, m_size);
    m_shown = new AnimatedValue(this);
    connect(m_shown, &AnimatedValue::finished, this, &ProgressRing::settled);
}

qreal ProgressRing::shownValue() const
{
    return m_shown->value();
}

void ProgressRing::setValue(qreal value)
{
    // Tested before clamping, because NaN would pass through std::clamp; infinity becomes 0 too,
    // not 1.
    const qreal target = std::isfinite(value) ? std::clamp<qreal>(value, 0, 1) : 0;
    // Compared with the target, not the shown share, so repeating a value leaves a running sweep
    // undisturbed.
    if (target == m_target)
        return;
    m_target = target;
    // Before the first show the sweep waits for the entrance.
    if (m_shownOnce)
        moveTo(target);
}

void ProgressRing::moveTo(qreal target)
{
    if (m_animated)
        m_shown->animateTo(target, 600, emphasizedDecelerate());
    else
        m_shown->jumpTo(target);
}

void ProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    moveTo(m_target);
}

void ProgressRing::setCenterText(const QString &text)
{
    m_centerText = text;
    update();
}

void ProgressRing::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void ProgressRing::setDiameter(int size)
{
    m_size = size;
    setFixedSize(size, size);
    update();
}

void ProgressRing::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    update();
}

void ProgressRing::setAnimated(bool animated)
{
    // Read at the next moveTo(); a sweep already running is not cut short.
    m_animated = animated;
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QRectF square(0, 0, m_size, m_size);
    // A pen straddles its path, so half the stroke is taken off each side: size 96 and stroke 10
    // put the ellipse between 5 and 91, its outer edge touching the widget's.
    const qreal inset = m_strokeWidth / 2;
    const QRectF ring = square.adjusted(inset, inset, -inset, -inset);

    QPen pen(c.surfaceContainerHighest, m_strokeWidth, Qt::SolidLine, Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    p.drawEllipse(ring);
    const qreal shown = shownValue();
    if (shown > 0) {
        pen.setColor(c.primary);
        p.setPen(pen);
        // A full share is drawn as a closed ellipse, which has no flat ends meeting at the top.
        if (shown >= 1) {
            p.drawEllipse(ring);
        } else {
            QPainterPath arc;
            // Qt counts angles anticlockwise from three o'clock: 90 is the top and a negative
            // sweep runs clockwise, so a share of 0.25 ends at three o'clock.
            arc.arcMoveTo(ring, 90);
            arc.arcTo(ring, 90, -sweepDegrees());
            p.drawPath(arc);
        }
    }

    paintRingCentre(p, square.marginsRemoved(QMarginsF(m_strokeWidth, m_strokeWidth, m_strokeWidth, m_strokeWidth)),
                    m_centerText,
                    vuvText(0.25 * m_size, {.weight = 800, .line = 0.27 * m_size, .tabularFigures = true}), m_caption,
                    vuvText(10.5, {.weight = 600}));
}

} // namespace vuv
