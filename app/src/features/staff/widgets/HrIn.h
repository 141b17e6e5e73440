#pragma once

#include <QEasingCurve>
#include <QWidget>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

class RiseEffect;

// The entrance of a part of a staff page: after `delayMs` the child fades in
// while it rises 12 px into place over `durationMs` on `curve`. The curve may
// overshoot: the opacity is limited to 0..1, the offset is not, so the child
// can lift briefly above its place. Reduced motion shows the child at once.
//
// The delay runs on the clock service. When it ends while the entrance is not
// on screen, the entrance waits for its next showing; an entrance that is
// deleted first never starts.
class HrIn : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal rise = 12;

    HrIn(QWidget *child, int delayMs, int durationMs, const QEasingCurve &curve, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool hasStarted() const { return m_started; }
    // What is drawn now.
    qreal opacity() const;
    qreal offset() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tryStart();
    qreal curved() const;
    void apply();

    QWidget *m_child;
    int m_durationMs;
    QEasingCurve m_curve;
    AnimatedValue *m_progress;
    RiseEffect *m_effect = nullptr;
    bool m_due = false;
    bool m_started = false;
};

} // namespace vuv::staff
