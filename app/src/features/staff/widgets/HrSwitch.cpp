#include "features/staff/widgets/HrSwitch.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/SmallSpinner.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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

void HrSwitch::setBusy(bool busy)
{
    Pressable::setBusy(busy);
    if (busy == (m_spinner != nullptr))
        return;
    if (!busy) {
        delete m_spinner;
        m_spinner = nullptr;
        update();
        return;
    }
    const int size = int(knobSize()) - 8;
    m_spinner = new SmallSpinner(size, 2, this);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeSpinner();
    m_spinner->show();
    update();
}

void HrSwitch::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    placeSpinner();
}

// In the knob, which rests while a change is under way.
void HrSwitch::placeSpinner()
{
    if (!m_spinner)
        return;
    const qreal inset = m_compact ? 3 : 4;
    qreal t = std::clamp<qreal>(m_knob->value(), 0, 1);
    if (layoutDirection() == Qt::RightToLeft)
        t = 1 - t;
    const qreal x = inset + t * (width() - knobSize() - 2 * inset);
    const QPointF centre(x + knobSize() / 2, height() / 2.0);
    const QSize size = m_spinner->size();
    m_spinner->move(int(std::round(centre.x() - size.width() / 2.0)),
                    int(std::round(centre.y() - size.height() / 2.0)));
}

void HrSwitch::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    p.setPen(Qt::NoPen);
    // Busy, the track is drawn faded: the switch takes no press meanwhile.
    p.setOpacity(isBusy() ? 0.55 : 1);
    p.setBrush(mix(kOffTrack, c.primary, std::clamp<qreal>(m_fill->value(), 0, 1)));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    p.setOpacity(1);
    const qreal knob = knobSize();
    const qreal inset = m_compact ? 3 : 4;
    qreal t = m_knob->value();
    if (layoutDirection() == Qt::RightToLeft)
        t = 1 - t;
    const qreal x = inset + t * (track.width() - knob - 2 * inset);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, (track.height() - knob) / 2, knob, knob));
}

} // namespace vuv::staff
