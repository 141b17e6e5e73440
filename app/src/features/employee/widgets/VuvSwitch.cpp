/*
 * Draws a toggle whose value, once built, changes only through setValue. A press passes the
 * opposite value to the handler, and the owner's setValue call then starts two animations, one for
 * the knob and one for the track colour. Painting reads their current values, so a press that gets
 * no answer leaves both where they were.
 */
#include "features/employee/widgets/VuvSwitch.h"

#include "features/employee/widgets/EmpColors.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"

#include <QPainter>

namespace vuv::employee {

namespace {
constexpr qreal kKnob = 24;
constexpr qreal kVuvSwitchInset = 4;
// The track of a switch that is off, light theme: the token set has no grey this light.
constexpr QRgb kLightOffTrack = 0xFFB3B0C5;

QColor offTrack()
{
    return theme().isDark() ? theme().colors().surfaceContainerHighest : QColor::fromRgba(kLightOffTrack);
}
} // namespace

VuvSwitch::VuvSwitch(bool value, std::function<void(bool)> onChanged, const QString &label, QWidget *parent)
    : Pressable(parent), m_value(value),
      m_knob(new AnimatedValue(this, value ? 1 : 0, AnimatedValue::ReducedMotion::animate)),
      m_tint(new AnimatedValue(this, value ? 1 : 0, AnimatedValue::ReducedMotion::animate))
{
    setCheckable(true);
    setChecked(value);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setOnChanged(std::move(onChanged));
    followTheme(this);
}

void VuvSwitch::setOnChanged(std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    if (!m_onChanged) {
        // Calling an empty std::function throws, so without a handler the press callback is
        // cleared too.
        setOnPressed({});
        return;
    }
    setOnPressed([this] {
        // The owner may set a new handler from inside this one (a screen
        // rebuilding its rows): the running one must outlive that.
        if (const std::function<void(bool)> handler = m_onChanged)
            handler(!m_value);
    });
}

void VuvSwitch::setValue(bool value)
{
    // An equal value leaves a running animation undisturbed.
    if (value == m_value)
        return;
    m_value = value;
    setChecked(value);
    // The control point at 1.4 carries the knob slightly past its end before it settles; the
    // colour runs linearly instead.
    m_knob->animateTo(value ? 1 : 0, motion::stateMs, cubicEasing(0.3, 1.4, 0.5, 1.0));
    m_tint->animateTo(value ? 1 : 0, motion::stateMs, linearEasing());
}

QColor VuvSwitch::trackColor() const
{
    return mix(offTrack(), EmpColors::switchOn(), std::clamp(m_tint->value(), 0.0, 1.0));
}

qreal VuvSwitch::knobPosition() const
{
    return m_knob->value();
}

void VuvSwitch::interactionUpdated()
{
    if (Outset *o = outset())
        o->setRing(isFocusShown() ? std::optional<FocusRing>(FocusRing{16, 2, std::nullopt}) : std::nullopt);
    update();
}

void VuvSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor());
    // A radius of half the height gives round ends: 16 at the fixed height of 32, the same as the
    // focus ring's.
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (isHovered() || isPressedDown()) {
        // Painted before the knob, so hover and press tint the track while the knob stays white.
        p.setBrush(stateOverlay(theme().colors().onSurface, isPressedDown(), isHovered()));
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
    // At 52 wide the travel is 52 - 8 - 24 = 20, so the knob's left edge goes from 4 to 24; an
    // overshoot to 1.1 puts it at 26, still inside the track.
    const qreal travel = track.width() - 2 * kVuvSwitchInset - kKnob;
    const QRectF knob(kVuvSwitchInset + travel * knobPosition(), (track.height() - kKnob) / 2, kKnob, kKnob);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}

} // namespace vuv::employee
