/*
 * Fades a child in while it moves up into place, by drawing the whole widget through a graphics
 * effect instead of moving the child in its layout. One linear progress from 0 to 1 drives
 * everything: each change passes through the easing curve and reaches the effect as an opacity and
 * an offset. The run starts once, when the delay is over and the widget is visible, whichever
 * comes last. At the end the effect is removed.
 */
#include "features/staff/widgets/HrIn.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "ui/Motion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff {

// Draws its widget faded and moved down, also beyond the widget's own box,
// which a moved child widget could not do without being clipped.
class RiseEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(qreal opacity, qreal dy)
    {
        if (opacity == m_opacity && dy == m_dy)
            return;
        m_opacity = opacity;
        m_dy = dy;
        updateBoundingRect();
        update();
    }

    // Covers both the resting and the shifted place, so neither is clipped.
    QRectF boundingRectFor(const QRectF &rect) const override { return rect | rect.translated(0, m_dy); }

protected:
    void draw(QPainter *painter) override
    {
        if (m_opacity <= 0)
            return;
        QPoint offset;
        const Qt::CoordinateSystem system = sourceIsPixmap() ? Qt::LogicalCoordinates : Qt::DeviceCoordinates;
        const QPixmap pixmap = sourcePixmap(system, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        painter->save();
        qreal dy = m_dy;
        if (system == Qt::DeviceCoordinates) {
            // Device coordinates count physical pixels: a shift of 6 at a pixel ratio of 2 becomes
            // 12.
            dy *= painter->device()->devicePixelRatioF();
            painter->setWorldTransform(QTransform());
        }
        painter->setOpacity(m_opacity);
        painter->drawPixmap(QPointF(offset) + QPointF(0, dy), pixmap);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
    qreal m_dy = 0;
};

HrIn::HrIn(QWidget *child, int delayMs, int durationMs, const QEasingCurve &curve, QWidget *parent)
    : QWidget(parent), m_child(child), m_durationMs(durationMs), m_curve(curve),
      m_progress(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    if (Accessibility::instance().reducedMotion()) {
        m_progress->jumpTo(1);
        m_started = true;
        return;
    }
    m_effect = new RiseEffect(this);
    setGraphicsEffect(m_effect);
    // Sets the starting opacity before the first paint; the effect's own defaults would show the
    // child fully during the delay.
    apply();
    connect(m_progress, &AnimatedValue::valueChanged, this, &HrIn::apply);
    connect(m_progress, &AnimatedValue::finished, this, [this] {
        if (m_progress->value() < 1)
            return;
        // Settled: draw the child directly again, the effect costs a pixmap per paint.
        m_effect = nullptr;
        setGraphicsEffect(nullptr);
    });
    if (delayMs <= 0) {
        m_due = true;
    } else {
        // `this` as context: a deleted entrance is never called back.
        Clock::instance().singleShot(delayMs, this, [this] {
            m_due = true;
            tryStart();
        });
    }
    tryStart();
}

void HrIn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tryStart();
}

void HrIn::tryStart()
{
    // Called from the constructor, the delay's end and every showing; m_started keeps later
    // showings from replaying the entrance.
    if (!m_due || m_started || !isVisible())
        return;
    m_started = true;
    m_progress->animateTo(1, m_durationMs, linearEasing());
}

qreal HrIn::curved() const
{
    return m_curve.valueForProgress(std::clamp(m_progress->value(), 0.0, 1.0));
}

qreal HrIn::opacity() const
{
    return std::clamp(curved(), 0.0, 1.0);
}

qreal HrIn::offset() const
{
    // A curve value of 0.5 gives 6 px below; an overshoot to 1.1 gives 1.2 px above.
    return (1 - curved()) * rise;
}

void HrIn::apply()
{
    if (m_effect)
        m_effect->set(opacity(), offset());
}

} // namespace vuv::staff
