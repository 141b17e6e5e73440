/*
 * Turns a trigger change into one sideways run of the child: progress goes from 0 to 1, each step
 * is mapped to an offset, and the layout applies it.
 */
#include "features/employee/widgets/Shake.h"

#include "features/employee/widgets/OffsetLayout.h"
#include "theme/Paint.h"
#include "ui/Motion.h"

namespace vuv::employee {

Shake::Shake(QWidget *child, int trigger, QWidget *parent)
    : QWidget(parent), m_child(child), m_trigger(trigger),
      m_run(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate)), m_layout(new OffsetLayout(this))
{
    m_layout->addWidget(child);
    connect(m_run, &AnimatedValue::valueChanged, this, [this] { m_layout->setOffset(QPointF(offset(), 0)); });
    m_pending = trigger > 0;
}

void Shake::setTrigger(int trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    start();
}

bool Shake::isShaking() const
{
    return m_run->isRunning();
}

qreal Shake::offset() const
{
    return offsetAt(m_run->value());
}

qreal Shake::offsetAt(qreal t)
{
    // At t = 0.125 this gives -3, at 0.5 it gives 0, at 0.875 it gives 3; the pieces meet at -6
    // and 6, so nothing jumps.
    if (t < 0.25)
        return -6 * t / 0.25;
    if (t < 0.75)
        return (t - 0.25) * 12 / 0.5 - 6;
    return (1 - (t - 0.75) / 0.25) * 6;
}

void Shake::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_pending, false))
        start();
}

void Shake::start()
{
    // A shake nobody sees is skipped; one made before its first show waits for it.
    if (!isVisible()) {
        m_pending = m_trigger > 0;
        return;
    }
    // The run rests at 1, so without this the animation would have no distance to cover.
    m_run->jumpTo(0);
    m_run->animateTo(1, durationMs, linearEasing());
}

} // namespace vuv::employee
