#pragma once

#include "ui/Motion.h"

#include <QWidget>

class QGraphicsOpacityEffect;

namespace vuv {

class ClockTimer;

// Holds a loading placeholder back: the child is laid out and takes its space
// but stays invisible until the component has been shown for `delayMs`
// (300 ms), then fades in over 150 ms (not shortened under reduced motion). A
// load that ends sooner removes the component and nothing flashes. It never
// hides again; a new instance waits again. The delay runs on Clock::instance().
class DelayedReveal : public QWidget
{
    Q_OBJECT
public:
    explicit DelayedReveal(QWidget *child, int delayMs = motion::revealDelayMs, QWidget *parent = nullptr);

    bool isShown() const { return m_shown; }
    // The child's current opacity, 0 to 1.
    qreal childOpacity() const { return m_fade->value(); }

signals:
    void revealed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reveal();

    int m_delay;
    bool m_shown = false;
    ClockTimer *m_timer = nullptr;
    AnimatedValue *m_fade;
    QGraphicsOpacityEffect *m_effect;
};

} // namespace vuv
