/*
 * Fades a child in while it rises to its place. One linear run from 0 to 1 spans both the delay
 * and the motion; as its value changes, apply() derives the eased progress and passes it on as a
 * layout offset and an opacity. The first show starts the run.
 */
#include "features/employee/widgets/EnterUp.h"

#include "features/employee/widgets/OffsetLayout.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Paint.h"
#include "ui/Motion.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

namespace vuv::employee {

EnterUp::EnterUp(QWidget *child, const Options &options, QWidget *parent)
    : QWidget(parent), m_child(child), m_options(options),
      m_run(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump)), m_layout(new OffsetLayout(this))
{
    m_layout->addWidget(child);
    connect(m_run, &AnimatedValue::valueChanged, this, &EnterUp::apply);
    connect(&Accessibility::instance(), &Accessibility::reducedMotionChanged, this, &EnterUp::apply);
    // Counting as started keeps showEvent from running the entrance later.
    if (!m_options.animate) {
        m_started = true;
        m_run->jumpTo(1);
    }
    apply();
}

void EnterUp::setDelayMs(int ms)
{
    // The run's length is fixed once it starts; a later delay would shift the point where
    // progress() begins the motion.
    if (!m_started)
        m_options.delayMs = ms;
}

qreal EnterUp::progress() const
{
    if (Accessibility::instance().reducedMotion())
        return 1;
    const qreal t = m_run->value();
    const qreal total = qreal(m_options.delayMs) + m_options.durationMs;
    // With a delay of 100 and a duration of 300 the motion starts at 0.25, so t = 0.625 gives u =
    // 0.5. A zero duration puts start at 1, and the two checks below return before the division by
    // zero.
    const qreal start = total > 0 ? m_options.delayMs / total : 0;
    if (t >= 1)
        return 1;
    if (t <= start)
        return 0;
    const qreal u = (t - start) / (1 - start);
    return m_options.curve.value_or(emphasizedDecelerate()).valueForProgress(u);
}

qreal EnterUp::opacity() const
{
    // An overshooting curve can pass 1, which opacity cannot; drop() stays unclamped, so the child
    // briefly rises above its place.
    return std::clamp(progress(), 0.0, 1.0);
}

qreal EnterUp::drop() const
{
    return m_options.offset * (1 - progress());
}

void EnterUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_run->animateTo(1, m_options.delayMs + m_options.durationMs, linearEasing());
}

void EnterUp::apply()
{
    const qreal opacity = this->opacity();
    m_layout->setOffset(QPointF(0, drop()));
    // The effect renders the child off-screen; it is there only while needed.
    if (opacity < 1) {
        if (!m_fade) {
            m_fade = new QGraphicsOpacityEffect(this);
            m_child->setGraphicsEffect(m_fade);
        }
        m_fade->setOpacity(opacity);
    } else if (m_fade) {
        m_child->setGraphicsEffect(nullptr); // deletes it
        m_fade = nullptr;
    }
}

} // namespace vuv::employee
