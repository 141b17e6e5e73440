/*
 * Moves a number towards a target over time and repaints the owning widget on each change.
 * animateTo() either starts the animation or hands over to jumpTo(); both paths store the value
 * through set() and end with finished().
 */
#include "ui/Motion.h"

#include "platform/accessibility/Accessibility.h"

#include <QVariantAnimation>
#include <QWidget>

namespace vuv {

AnimatedValue::AnimatedValue(QWidget *owner, qreal initial, ReducedMotion policy)
    : QObject(owner), m_owner(owner), m_policy(policy), m_value(initial), m_target(initial)
{}

bool AnimatedValue::isRunning() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool AnimatedValue::jumps(const QWidget *owner, ReducedMotion policy)
{
    // A hidden owner jumps under either policy; the policy decides only about reduced motion.
    if (owner && !owner->isVisible())
        return true;
    return policy == ReducedMotion::jump && Accessibility::instance().reducedMotion();
}

bool AnimatedValue::shouldJump() const
{
    return jumps(m_owner, m_policy);
}

void AnimatedValue::animateTo(qreal target, int durationMs, const QEasingCurve &easing)
{
    // Repeating the target of a current run leaves its timing alone; at rest on the target,
    // nothing is emitted.
    if (target == m_target && (isRunning() || m_value == target))
        return;
    m_target = target;
    if (durationMs <= 0 || shouldJump()) {
        jumpTo(target);
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            if (!m_configuring)
                set(v.toReal());
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            set(m_target);
            emit finished();
        });
    }
    m_animation->stop();
    // A stopped animation still sits at its last time: setting its values
    // reports the new end value at once, before the run has started from the
    // old one. Nobody may see that.
    m_configuring = true;
    // Starting from the current value keeps a change of direction smooth: stopped at 0.6 on the
    // way to 1, a run to 0 starts at 0.6.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easing);
    m_animation->setCurrentTime(0);
    m_configuring = false;
    m_animation->start();
}

void AnimatedValue::jumpTo(qreal target)
{
    // A run left going would overwrite the value on its next step.
    if (m_animation)
        m_animation->stop();
    m_target = target;
    set(target);
    emit finished();
}

void AnimatedValue::set(qreal value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so that a slot calling value() reads the new one.
    m_value = value;
    if (m_owner)
        m_owner->update();
    emit valueChanged(value);
}

} // namespace vuv
