#pragma once

#include <QWidget>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

class OffsetLayout;

// Shakes its child sideways once, 360 ms, when made with a trigger above zero
// and whenever the trigger changes; the same trigger again does nothing. A form
// with problems shakes also under reduced motion: the shake is the message.
class Shake : public QWidget
{
    Q_OBJECT
public:
    static constexpr int durationMs = 360;

    explicit Shake(QWidget *child, int trigger = 0, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    int trigger() const { return m_trigger; }
    void setTrigger(int trigger);
    bool isShaking() const;
    // The sideways offset now, negative to the left.
    qreal offset() const;
    // The offset at the run's progress t (0 to 1): 6 px left, across to 6 px
    // right, and back.
    static qreal offsetAt(qreal t);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();

    QWidget *m_child;
    int m_trigger;
    AnimatedValue *m_run; // at rest at 1
    OffsetLayout *m_layout;
    bool m_pending = false;
};

} // namespace vuv::employee
