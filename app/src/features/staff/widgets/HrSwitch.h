#pragma once

#include "ui/Pressable.h"

#include <functional>

namespace vuv {
class AnimatedValue;
class SmallSpinner;
} // namespace vuv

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
    // A change of it is under way (sent, or checked after a lost answer):
    // busy as any pressable, and the knob turns a spinner.
    void setBusy(bool busy);
    using Pressable::isBusy;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRing();
    void placeSpinner();
    qreal knobSize() const { return m_compact ? 20 : 24; }
    bool m_compact;
    SmallSpinner *m_spinner = nullptr;
    std::function<void(bool)> m_onChanged;
    AnimatedValue *m_knob;
    AnimatedValue *m_fill;
};

} // namespace vuv::staff
