#include "ui/VuvButton.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace vuv {
namespace {

constexpr qreal kSpinnerSize = 16;
constexpr qreal kSpinnerStroke = 2.5;

struct VariantLook
{
    QColor fill; // transparent for secondary and ghost
    QColor content;
    QColor tint; // overlay of transparent variants
    bool raised;
};

VariantLook vuvButtonLookOf(VuvButtonVariant v, const ColorRoles &c)
{
    switch (v) {
    case VuvButtonVariant::primary:
        return {c.primary, c.onPrimary, {}, true};
    case VuvButtonVariant::secondary:
        return {Qt::transparent, c.onSurface, c.onSurface, false};
    case VuvButtonVariant::tonal:
        return {c.primaryContainer, c.onPrimaryContainer, {}, false};
    case VuvButtonVariant::ghost:
        return {Qt::transparent, c.primary, c.primary, false};
    case VuvButtonVariant::destructive:
        return {c.error, c.onError, {}, true};
    }
    return {};
}

bool isTransparent(VuvButtonVariant v)
{
    return v == VuvButtonVariant::secondary || v == VuvButtonVariant::ghost;
}

} // namespace

const VuvButtonMetrics &buttonMetrics(VuvButtonSize size)
{
    static const VuvButtonMetrics table[] = {
        {56, 16, 16, 22, 10, 24, 24, 20}, // large
        {48, 14, 14, 20, 8, 16, 20, 20},  // medium
        {44, 12, 14, 18, 6, 16, 16, 20},  // dialog
        {36, 10, 13, 18, 6, 10, 14, 14},  // small
    };
    return table[int(size)];
}

VuvButton::VuvButton(const QString &label, VuvButtonVariant variant, VuvButtonSize size, QWidget *parent)
    : Pressable(parent), m_variant(variant), m_size(size),
      m_overlay(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_elevation(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_scale(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    setText(label);
    setAccessibleName(label);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_elevation, &AnimatedValue::valueChanged, this, [this] { updateOutset(); });
    connect(m_scale, &AnimatedValue::valueChanged, this, [this] { updateOutset(); });
    connect(&theme(), &Theme::changed, this, [this] {
        updateOutset();
        update();
    });
    connect(this, &Pressable::interactionChanged, this, [this] { updateOutset(); });
    interactionUpdated();
}

void VuvButton::setLabel(const QString &label)
{
    const bool changed = label != text();
    setText(label);
    if (changed)
        meaningChanged();
    setAccessibleName(label);
    updateGeometry();
    update();
}

void VuvButton::setIcon(std::optional<char32_t> icon, VuvButtonIconSide side, bool mirroredInRtl)
{
    m_icon = icon;
    m_iconSide = side;
    m_mirroredInRtl = mirroredInRtl;
    updateGeometry();
    update();
}

void VuvButton::setVariant(VuvButtonVariant variant)
{
    m_variant = variant;
    interactionUpdated();
    update();
}

void VuvButton::setButtonSize(VuvButtonSize size)
{
    m_size = size;
    updateGeometry();
    updateOutset();
    update();
}

void VuvButton::setLoading(bool loading)
{
    setBusy(loading);
    m_spin.setRunning(loading);
    interactionUpdated();
    updateGeometry();
    update();
}

void VuvButton::setExpand(bool expand)
{
    m_expand = expand;
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

bool VuvButton::enabledLook() const
{
    // A button switched off with setEnabled(false), or inside a disabled
    // container, keeps its action but must read as unavailable all the same.
    return isLoading() || (hasAction() && isEnabled());
}

QColor VuvButton::boxColor() const
{
    const ColorRoles &c = theme().colors();
    const VariantLook look = vuvButtonLookOf(m_variant, c);
    if (!enabledLook())
        return isTransparent(m_variant) ? QColor(Qt::transparent) : withAlpha(c.onSurface, 0.12);
    const qreal t = m_overlay->value();
    if (isTransparent(m_variant))
        return withAlpha(look.tint, t);
    return mix(look.fill, look.content, t);
}

QColor VuvButton::contentColor() const
{
    const ColorRoles &c = theme().colors();
    if (!enabledLook())
        return withAlpha(c.onSurface, 0.38);
    if (m_ink)
        return *m_ink;
    return vuvButtonLookOf(m_variant, c).content;
}

void VuvButton::setInk(std::optional<QColor> ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    update();
}

std::optional<QColor> VuvButton::outlineColor() const
{
    if (m_variant != VuvButtonVariant::secondary)
        return std::nullopt;
    const ColorRoles &c = theme().colors();
    return isEnabled() && !isBusy() ? c.outline : withAlpha(c.onSurface, 0.12);
}

int VuvButton::shadowLevel() const
{
    if (!vuvButtonLookOf(m_variant, theme().colors()).raised || !isEnabled() || isBusy() || isPressedDown())
        return 0;
    return isHovered() ? 2 : 1;
}

qreal VuvButton::pressScale() const
{
    return m_scale->value();
}

void VuvButton::interactionUpdated()
{
    const bool secondary = m_variant == VuvButtonVariant::secondary;
    const qreal t = isEnabled() && !isBusy()
                        ? overlayAmount(isPressedDown(), isHovered(), secondary ? 0.12 : 0.14, secondary ? 0.06 : 0.08)
                        : 0.0;
    m_overlay->animateTo(t, motion::stateMs, standardEasing());
    m_elevation->animateTo(shadowLevel(), motion::stateMs, standardEasing());
    m_scale->animateTo(isPressedDown() ? 0.97 : 1.0, motion::pressMs, linearEasing());
}

void VuvButton::showEvent(QShowEvent *event)
{
    Pressable::showEvent(event);
    updateOutset();
}

void VuvButton::updateOutset()
{
    const VuvTokenSet &tokens = theme().vuv().tokens;
    const qreal e = m_elevation->value();
    QList<Outset::Layer> layers;
    if (e > 0) {
        // Cross-fade: 0→1 brings level 1 in, 1→2 hands over to level 2.
        if (e <= 1)
            layers.append({tokens.shadow(1), e});
        else
            layers.append({{tokens.shadow(1), 2 - e}, {tokens.shadow(2), e - 1}});
    }
    Outset *o = outset();
    if (!o)
        return;
    o->setShadows(layers, buttonMetrics(m_size).radius);
    std::optional<FocusRing> ring;
    if (isFocusShown()) {
        const ColorRoles &c = theme().colors();
        // An ink of its own is chosen to read on the surface the button
        // stands on (a dark panel in the light theme): the ring takes it too.
        ring = FocusRing{buttonMetrics(m_size).radius, 2,
                         m_variant == VuvButtonVariant::destructive ? std::optional<QColor>(c.error) : m_ink};
    }
    o->setRing(ring);
    o->setScale(m_scale->value());
}

bool VuvButton::iconOnLeft() const
{
    const bool leading = m_iconSide == VuvButtonIconSide::leading;
    return leading == (layoutDirection() == Qt::LeftToRight);
}

// The narrower padding of the size table is the one on the icon's side.
std::pair<qreal, qreal> VuvButton::paddingFor(bool lead) const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    if (lead)
        return iconOnLeft() ? std::pair{m.padLeft, m.padRight} : std::pair{m.padRight, m.padLeft};
    return {m.padBare, m.padBare};
}

std::pair<qreal, qreal> VuvButton::padding() const
{
    return paddingFor(isLoading() || iconShown());
}

qreal VuvButton::leadWidthFor(bool lead) const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    if (!lead)
        return 0;
    if (isLoading())
        return kSpinnerSize + m.gap + 2;
    return m.iconSize + m.gap;
}

qreal VuvButton::leadWidth() const
{
    return leadWidthFor(isLoading() || iconShown());
}

// Narrower than its icon and whole label (a phone at a larger text), the
// button leaves its icon out: the label is what says what it does.
bool VuvButton::iconShown() const
{
    if (!m_icon)
        return false;
    const auto [left, right] = paddingFor(true);
    return width() - left - right - leadWidthFor(true) >= labelWidth();
}

qreal VuvButton::labelWidth() const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    return TextBlock::measure(text(), vuvText(m.fontSize, {.weight = 700}), 1e6, false).width();
}

QString VuvButton::shownLabel() const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    const auto [left, right] = padding();
    const qreal room = width() - left - right - leadWidth();
    return TextBlock::elided(text(), vuvText(m.fontSize, {.weight = 700}), std::max<qreal>(0, room));
}

QSize VuvButton::sizeHint() const
{
    const bool lead = isLoading() || m_icon;
    const auto [left, right] = paddingFor(lead);
    const qreal w = left + leadWidthFor(lead) + labelWidth() + right;
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    return QSize(int(std::ceil(std::max<qreal>(w, m.height))), m.height);
}

QSize VuvButton::minimumSizeHint() const
{
    const bool lead = isLoading() || m_icon;
    const auto [left, right] = paddingFor(lead);
    return QSize(int(std::ceil(left + leadWidthFor(lead) + right + 24)), buttonMetrics(m_size).height);
}

// ┌──────────────────────────────────────────────┐
// │ padL [icon|spinner] gap  label…       padR   │  height fixed; content centred
// └──────────────────────────────────────────────┘
// A trailing icon (or right-to-left text) swaps the row's two parts.
VuvButton::Row VuvButton::row() const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    const QRectF box = QRectF(rect());
    const auto [left, right] = padding();
    Row r;
    r.text = shownLabel();
    const qreal textWidth = TextBlock::measure(r.text, vuvText(m.fontSize, {.weight = 700}), 1e6, false).width();
    const qreal lead = leadWidth();
    const qreal room = box.width() - left - right;
    const qreal start = box.left() + left + std::max<qreal>(0, (room - lead - textWidth) / 2);
    const qreal cy = box.center().y();
    const qreal side = isLoading() ? kSpinnerSize : (iconShown() ? m.iconSize : 0);
    const qreal gap = lead - side;
    if (lead <= 0) {
        r.label = QRectF(start, box.top(), box.right() - right - start, box.height());
    } else if (iconOnLeft()) {
        r.lead = QRectF(start, cy - side / 2, side, side);
        const qreal x = start + lead;
        r.label = QRectF(x, box.top(), box.right() - right - x, box.height());
    } else {
        const qreal labelRoom = std::min(textWidth, room - lead);
        r.label = QRectF(start, box.top(), std::max<qreal>(0, labelRoom), box.height());
        r.lead = QRectF(start + labelRoom + gap, cy - side / 2, side, side);
    }
    return r;
}

QRectF VuvButton::iconRect() const
{
    return row().lead;
}

QRectF VuvButton::labelRect() const
{
    return row().label;
}

void VuvButton::paintEvent(QPaintEvent *)
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(opacity());
    const QRectF box = QRectF(rect());
    scaleAbout(p, box.center(), m_scale->value());

    p.setPen(Qt::NoPen);
    p.setBrush(boxColor());
    if (const auto outline = outlineColor()) {
        const qreal w = 1.5;
        p.drawRoundedRect(box, m.radius, m.radius);
        p.setPen(QPen(*outline, w));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), m.radius - w / 2, m.radius - w / 2);
    } else {
        p.drawRoundedRect(box, m.radius, m.radius);
    }

    const QColor content = contentColor();
    const TextStyle style = vuvText(m.fontSize, {.weight = 700});
    const Row r = row();
    if (isLoading()) {
        const QRectF ring =
            r.lead.adjusted(kSpinnerStroke / 2, kSpinnerStroke / 2, -kSpinnerStroke / 2, -kSpinnerStroke / 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(content, content.alphaF() * 0.35), kSpinnerStroke));
        p.drawEllipse(ring);
        const qreal turn = m_spin.value();
        p.setPen(QPen(content, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, int((90 - turn * 360) * 16), int(-100 * 16));
    } else if (m_icon && !r.lead.isEmpty()) {
        const bool mirror = m_mirroredInRtl && layoutDirection() == Qt::RightToLeft;
        p.save();
        if (mirror) {
            // Flipped about the icon's own centre.
            p.translate(r.lead.center());
            p.scale(-1, 1);
            p.translate(-r.lead.center());
        }
        VuvIcon::paint(p, r.lead, *m_icon, m.iconSize, content);
        p.restore();
    }
    TextBlock::paint(p, r.label, r.text, style, content, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv
