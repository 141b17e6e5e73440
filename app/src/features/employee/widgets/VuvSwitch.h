#pragma once

#include "ui/Pressable.h"

#include <functional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

// The employee side's on/off switch. A press reports the opposite of the
// current value and changes nothing itself: the caller answers with setValue,
// so the switch always shows what was stored. Its label is not drawn; screen
// readers hear a toggle button with that name.
class VuvSwitch : public Pressable
{
    Q_OBJECT
public:
    VuvSwitch(bool value, std::function<void(bool)> onChanged, const QString &label, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged);

    // What is painted now, for tests and previews.
    QColor trackColor() const;
    // The knob's way across, 0 (left) to 1 (right); may overshoot briefly.
    qreal knobPosition() const;

    QSize sizeHint() const override { return {52, 32}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    bool m_value;
    std::function<void(bool)> m_onChanged;
    AnimatedValue *m_knob;
    AnimatedValue *m_tint;
};

} // namespace vuv::employee
