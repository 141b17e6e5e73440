#include "features/staff/widgets/HrSwitch.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"

#include <QPainter>

namespace vuv::staff {

namespace {
const QColor kOffTrack(0xB3, 0xB0, 0xC5);
} // namespace

HrSwitch::HrSwitch(bool value, bool compact, QWidget *parent)
    : Pressable(parent), m_compact(compact),
      m_knob(new AnimatedValue(this, value ? 1 : 0, AnimatedValue::ReducedMotion::animate)),
      m_fill(new AnimatedValue(this, value ? 1 : 0, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setCheckable(true);
    setChecked(value);
    setFixedSize(sizeHint());
    setOnChanged({});
    // The ring needs the parent, which the underlay is made in.
    connect(this, &Pressable::interactionChanged, this, [this] { updateRing(); });
}

void HrSwitch::interactionUpdated()
{
    updateRing();
    update();
}

// The ring lies 2 px outside the track, the way the design system's buttons
// show focus: drawn on the track it vanished into the primary fill when on.
void HrSwitch::updateRing()
{
    Outset *o = outset();
    if (!o)
        return;
    std::optional<FocusRing> ring;
    if (isFocusShown())
        ring = FocusRing{height() / 2.0, 2};
    o->setRing(ring);
}

QSize HrSwitch::sizeHint() const
{
    return m_compact ? QSize(44, 26) : QSize(52, 32);
}

void HrSwitch::setValue(bool value)
{
    if (value == isChecked())
        return;
    setChecked(value);
    m_knob->animateTo(value ? 1 : 0, motion::stateMs, cubicEasing(0.3, 1.4, 0.5, 1.0));
    m_fill->animateTo(value ? 1 : 0, motion::stateMs, standardEasing());
}

void HrSwitch::setOnChanged(std::function<void(bool)> onChanged)
{
    m_onChanged = std::move(onChanged);
    if (m_onChanged)
        setOnPressed([this] {
            // The owner may set a new handler from inside this one: call a copy.
            const std::function<void(bool)> handler = m_onChanged;
            handler(!isChecked());
        });
    else
        setOnPressed({});
    if (!m_onChanged)
        setCursor(Qt::ForbiddenCursor);
}

qreal HrSwitch::knobPosition() const
{
    return m_knob->value();
}

void HrSwitch::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(mix(kOffTrack, c.primary, std::clamp<qreal>(m_fill->value(), 0, 1)));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = m_compact ? 20 : 24;
    const qreal inset = m_compact ? 3 : 4;
    qreal t = m_knob->value();
    if (layoutDirection() == Qt::RightToLeft)
        t = 1 - t;
    const qreal x = inset + t * (track.width() - knob - 2 * inset);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, (track.height() - knob) / 2, knob, knob));
}

} // namespace vuv::staff
