#pragma once

#include "ui/Pressable.h"

#include <functional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// The staff on/off switch. A tap runs the change action with the opposite of
// value(); the page sets the new value. Without an action it is inert and
// shows the "forbidden" cursor. Reads as a toggle with its label and state.
class HrSwitch : public Pressable
{
    Q_OBJECT
public:
    explicit HrSwitch(bool value = false, bool compact = false, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged);
    void setLabel(const QString &label) { setAccessibleName(label); }
    // Where the knob is, 0 (off) … 1 (on), overshooting a little while it moves.
    qreal knobPosition() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    void updateRing();
    bool m_compact;
    std::function<void(bool)> m_onChanged;
    AnimatedValue *m_knob;
    AnimatedValue *m_fill;
};

} // namespace vuv::staff
