#pragma once

#include <QPointer>
#include <QWidget>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

class OffsetLayout;

// Holds one month's content and changes it in 250 ms: the new one fades in
// sliding from 15 % of its width on the side of the step, the old one fades
// out sliding the other way. Without a direction, or under reduced motion,
// the change is immediate.
class MonthSwitcher : public QWidget
{
    Q_OBJECT
public:
    static constexpr int switchMs = 250;

    explicit MonthSwitcher(QWidget *parent = nullptr);
    // Takes `content`; `direction` is +1 for a later month, -1 for an earlier one.
    void show(QWidget *content, int direction);
    QWidget *current() const;
    // The content on its way out, while there is one.
    QWidget *leaving() const;
    bool isSwitching() const;

private:
    void step(qreal t);
    void finish();

    QWidget *m_holder = nullptr;
    OffsetLayout *m_offset = nullptr;
    QPointer<QWidget> m_old;
    QRect m_oldRect;
    AnimatedValue *m_run;
    int m_direction = 0;
};

} // namespace vuv::employee
