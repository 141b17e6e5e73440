#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace vuv {

// Durations of the motion tokens, in milliseconds.
namespace motion {
inline constexpr int pressMs = 80;
inline constexpr int stateMs = 150;
inline constexpr int surfaceMs = 200;
inline constexpr int shimmerMs = 1400;
inline constexpr int revealDelayMs = 300;
inline constexpr int revealFadeMs = 150;
} // namespace motion

inline qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

// The one animation helper: a value that moves from where it is to a target
// with a duration and an easing from the tokens. It jumps straight to the
// target before its owner is first shown and, when the policy says so, while
// the platform asks for reduced motion. Every step repaints the owner; painting
// interpolates with value().
//
//   m_hover = new AnimatedValue(this);
//   m_hover->animateTo(1, motion::stateMs, standardEasing());
//   ...paintEvent: mix(c.outline, c.primary, m_hover->value())
class AnimatedValue : public QObject
{
    Q_OBJECT
public:
    enum class ReducedMotion {
        jump,    // counters, charts, skeletons…: honour the request
        animate, // short state transitions: keep animating
    };

    explicit AnimatedValue(QWidget *owner, qreal initial = 0, ReducedMotion policy = ReducedMotion::jump);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    bool isRunning() const;

    void animateTo(qreal target, int durationMs, const QEasingCurve &easing);
    void jumpTo(qreal target);

    // The one decision about motion: whether a change of `owner` under
    // `policy` jumps instead of moving (owner not shown yet, or reduced motion
    // asked for). Motion that this helper cannot run (a spring) asks here.
    static bool jumps(const QWidget *owner, ReducedMotion policy);

signals:
    void valueChanged(qreal value);
    // The value reached its target (also after a jump).
    void finished();

private:
    void set(qreal value);
    bool shouldJump() const;

    QPointer<QWidget> m_owner;
    ReducedMotion m_policy;
    qreal m_value;
    qreal m_target;
    QVariantAnimation *m_animation = nullptr;
    bool m_configuring = false;
};

} // namespace vuv
