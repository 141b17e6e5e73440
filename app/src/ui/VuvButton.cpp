/*
 * Draws a push button in five variants and four sizes, with an optional icon, a loading spinner
 * and a label that may wrap. State changes run through interactionUpdated(), which sets the
 * targets of three animated values: the overlay feeds boxColor(), while elevation and scale reach
 * the Outset through updateOutset(). Whatever alters the room for the label calls relayout(). The
 * geometry is not stored: row() works it out from the current width and state for painting as well
 * as for iconRect() and labelRect().
 */
#include "ui/VuvButton.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vuv {
namespace {

constexpr qreal kSpinnerSize = 16;
constexpr qreal kSpinnerStroke = 2.5;
// Above and below a label that fills the button's height, together.
constexpr qreal kTightMargin = 8;
// Above and below a label that makes the button taller, together.
constexpr qreal kGrownMargin = 20;

struct VariantLook
{
    QColor fill; // transparent for secondary and ghost
    QColor content;
    QColor tint; // overlay of transparent variants
    bool raised;
};

// The colours are copied from the scheme on each call, so a look should be used at once and not
// kept across a theme change.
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
    // Must name the same variants that vuvButtonLookOf() gives a transparent fill, since
    // boxColor() uses it to choose between tinting and mixing.
    return v == VuvButtonVariant::secondary || v == VuvButtonVariant::ghost;
}

} // namespace

const VuvButtonMetrics &buttonMetrics(VuvButtonSize size)
{
    // Indexed by the enumerator's value, so the rows must stay in the order of VuvButtonSize.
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
    // Shadow and scale are handed to the Outset as plain values, so every step of these animations
    // has to push them again.
    connect(m_elevation, &AnimatedValue::valueChanged, this, [this] { updateOutset(); });
    connect(m_scale, &AnimatedValue::valueChanged, this, [this] { updateOutset(); });
    connect(&theme(), &Theme::changed, this, [this] {
        updateOutset();
        if (m_wraps)
            followLines(); // the text may have changed size
        update();
    });
    // Focus changes none of the animated targets, so the focus ring is refreshed from this signal.
    connect(this, &Pressable::interactionChanged, this, [this] { updateOutset(); });
    // The animated values start flat and unscaled; this sends them to the resting state, which for
    // a raised variant is shadow level 1.
    interactionUpdated();
}

void VuvButton::setLabel(const QString &label)
{
    // Compared before setText() replaces the old label; setting the same label again does not
    // count as a change of meaning.
    const bool changed = label != text();
    setText(label);
    if (changed)
        meaningChanged();
    setAccessibleName(label);
    relayout();
    update();
}

void VuvButton::setIcon(std::optional<char32_t> icon, VuvButtonIconSide side, bool mirroredInRtl)
{
    m_icon = icon;
    m_iconSide = side;
    m_mirroredInRtl = mirroredInRtl;
    relayout();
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
    relayout();
    // The corner radius depends on the size, and the shadows and ring have to follow it.
    updateOutset();
    update();
}

void VuvButton::setLoading(bool loading)
{
    // Comes first because interactionUpdated() reads isBusy() when it picks its targets. The
    // relayout is needed since the spinner takes a different width from the icon.
    setBusy(loading);
    m_spin.setRunning(loading);
    interactionUpdated();
    relayout();
    update();
}

void VuvButton::setExpand(bool expand)
{
    m_expand = expand;
    // This policy is built from scratch, so the height-for-width flag of a wrapping button has to
    // be set again below.
    QSizePolicy policy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(m_wraps);
    setSizePolicy(policy);
    updateGeometry();
}

void VuvButton::setWraps(bool wraps)
{
    if (wraps == m_wraps)
        return;
    m_wraps = wraps;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    // Without a minimum of its own, the button gets its height from sizeHint() again through the
    // Fixed vertical policy.
    if (!wraps)
        setMinimumHeight(0);
    relayout();
    update();
}

void VuvButton::relayout()
{
    if (m_wraps)
        followLines();
    updateGeometry();
}

void VuvButton::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    // A new width can change the number of lines, and with it the height the button needs.
    if (m_wraps)
        followLines();
}

// Loading counts as enabled here, so a busy button keeps its full colours behind the spinner.
// Without an action the button looks unavailable even when the widget is enabled.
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
    // A transparent variant has no fill to mix with, so the overlay amount becomes the alpha of
    // its tint; a filled one moves from its fill towards its content colour.
    if (isTransparent(m_variant))
        return withAlpha(look.tint, t);
    return mix(look.fill, look.content, t);
}

QColor VuvButton::contentColor() const
{
    const ColorRoles &c = theme().colors();
    // The unavailable look wins over a custom ink.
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
    // A press drops the shadow to nothing even while hovered, so the button seems to sink.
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
    // A disabled or busy button aims for no overlay, so a hover or press tint fades out when it
    // becomes unavailable.
    const qreal t = isEnabled() && !isBusy()
                        ? overlayAmount(isPressedDown(), isHovered(), secondary ? 0.12 : 0.14, secondary ? 0.06 : 0.08)
                        : 0.0;
    m_overlay->animateTo(t, motion::stateMs, standardEasing());
    m_elevation->animateTo(shadowLevel(), motion::stateMs, standardEasing());
    m_scale->animateTo(isPressedDown() ? 0.97 : 1.0, motion::pressMs, linearEasing());
}

void VuvButton::showEvent(QShowEvent *event)
{
    // Pushes the current shadow, ring and scale once more, as updateOutset() does nothing while
    // there is no Outset.
    Pressable::showEvent(event);
    updateOutset();
}

void VuvButton::updateOutset()
{
    const VuvTokenSet &tokens = theme().vuv().tokens;
    const qreal e = m_elevation->value();
    QList<Outset::Layer> layers;
    // Halfway through a hover, at e = 1.5, both levels are drawn at strength 0.5. At e = 0 the
    // list stays empty, which leaves no shadow.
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
    // Set even when empty, so that the ring goes away with the focus.
    o->setRing(ring);
    o->setScale(m_scale->value());
}

bool VuvButton::iconOnLeft() const
{
    // True also for a trailing icon in a right-to-left layout: both sides of the comparison are
    // then false.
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

// Padding for what is shown right now; paddingFor() answers for a given case and does not look at
// the width.
std::pair<qreal, qreal> VuvButton::padding() const
{
    return paddingFor(isLoading() || iconShown());
}

qreal VuvButton::leadWidthFor(bool lead) const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    if (!lead)
        return 0;
    // The spinner stands 2 px further from the label than an icon does; row() recovers that
    // distance as the lead width less the spinner's side.
    if (isLoading())
        return kSpinnerSize + m.gap + 2;
    return m.iconSize + m.gap;
}

qreal VuvButton::leadWidth() const
{
    return leadWidthFor(isLoading() || iconShown());
}

// Narrower than its icon and whole label (a phone at a larger text), the
// button leaves its icon out: the label is what says what it does. One that
// wraps keeps it beside the label's lines.
bool VuvButton::iconShown() const
{
    if (!m_icon)
        return false;
    if (m_wraps)
        return true;
    // Asks paddingFor() and leadWidthFor() directly, because padding() and leadWidth() call this
    // method and would recurse without end.
    const auto [left, right] = paddingFor(true);
    return width() - left - right - leadWidthFor(true) >= labelWidth();
}

qreal VuvButton::labelWidth() const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    return TextBlock::measure(text(), vuvText(m.fontSize, {.weight = 700}), 1e6, false).width();
}

qreal VuvButton::labelRoomAt(int width) const
{
    const auto [left, right] = padding();
    // Never negative, however narrow the button is.
    return std::max<qreal>(0, width - left - right - leadWidth());
}

int VuvButton::labelLinesAt(int width) const
{
    const TextStyle style = vuvText(buttonMetrics(m_size).fontSize, {.weight = 700});
    const qreal room = labelRoomAt(width);
    // A label that fits unbroken takes one line, so the line breaking below runs just for a
    // wrapping button that is too narrow.
    if (!m_wraps || text().isEmpty() || TextBlock::measure(text(), style, 1e6, false).width() <= room)
        return 1;
    return std::max<int>(1, TextBlock::lines(text(), style, room, true).size());
}

// The lines the label is drawn in now: those it needs at this width, as far
// as the height the button was given holds them.
int VuvButton::shownLines() const
{
    const int wanted = labelLinesAt(width());
    if (wanted <= 1)
        return 1;
    const qreal line = vuvText(buttonMetrics(m_size).fontSize, {.weight = 700}).lineHeight();
    // With lines of 20 px, a height of 66 holds int(58 / 20) = 2 of them. The clamp keeps at least
    // one line even in a very low button.
    return std::clamp(int((height() - kTightMargin) / line), 1, wanted);
}

int VuvButton::heightForWidth(int width) const
{
    const VuvButtonMetrics &m = buttonMetrics(m_size);
    const int lines = labelLinesAt(width);
    if (lines <= 1)
        return m.height;
    const qreal line = vuvText(m.fontSize, {.weight = 700}).lineHeight();
    // Two lines of 20 px ask for 60. At that height shownLines() finds room for int(52 / 20) = 2,
    // so the lines asked for are the lines drawn.
    return std::max(m.height, int(std::ceil(lines * line + kGrownMargin)));
}

QString VuvButton::shownLabel() const
{
    const TextStyle style = vuvText(buttonMetrics(m_size).fontSize, {.weight = 700});
    const qreal room = labelRoomAt(width());
    const int lines = shownLines();
    return lines > 1 ? TextBlock::clamped(text(), style, room, lines) : TextBlock::elided(text(), style, room);
}

QSize VuvButton::sizeHint() const
{
    // Counts the icon whether or not it fits now. Were this to use iconShown(), a narrow button
    // that left its icon out would ask for less width and might not get the icon back.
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
    // Leaves 24 px for the label, which is elided or wrapped at that width.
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
    const TextStyle style = vuvText(m.fontSize, {.weight = 700});
    const qreal lead = leadWidth();
    const qreal room = box.width() - left - right;
    Row r;
    r.text = shownLabel();
    r.wrapped = shownLines() > 1;
    // Measures the text as shown, after eliding or clamping, so that what is really drawn gets
    // centred.
    const qreal textWidth = r.wrapped
                                ? std::min(room - lead, TextBlock::measure(r.text, style, room - lead, true).width())
                                : TextBlock::measure(r.text, style, 1e6, false).width();
    // With a room of 164, a lead of 28 and a text of 60, the content starts (164 - 28 - 60) / 2 =
    // 38 px after the left padding. Content wider than the room starts at the padding itself.
    const qreal start = box.left() + left + std::max<qreal>(0, (room - lead - textWidth) / 2);
    const qreal cy = box.center().y();
    const qreal side = isLoading() ? kSpinnerSize : (iconShown() ? m.iconSize : 0);
    const qreal gap = lead - side;
    if (r.wrapped) {
        // The lines centred on one another, as a block where one line would stand.
        const qreal x = iconOnLeft() ? start + lead : start;
        r.label = QRectF(x, box.top(), textWidth + 1, box.height());
        if (lead > 0)
            r.lead = QRectF(iconOnLeft() ? start : start + textWidth + gap, cy - side / 2, side, side);
    } else if (lead <= 0) {
        // The rectangle runs on to the right padding; the text is drawn from its left edge, so the
        // spare width does not move it.
        r.label = QRectF(start, box.top(), box.right() - right - start, box.height());
    } else if (iconOnLeft()) {
        r.lead = QRectF(start, cy - side / 2, side, side);
        const qreal x = start + lead;
        r.label = QRectF(x, box.top(), box.right() - right - x, box.height());
    } else {
        // Here the label's rectangle ends where the text does, because the icon is placed right
        // after it.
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
    // Scales the drawing alone; the widget's geometry stays as it is during a press.
    scaleAbout(p, box.center(), m_scale->value());

    p.setPen(Qt::NoPen);
    p.setBrush(boxColor());
    if (const auto outline = outlineColor()) {
        const qreal w = 1.5;
        p.drawRoundedRect(box, m.radius, m.radius);
        p.setPen(QPen(*outline, w));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path moves in by half the width, 0.75 px, to
        // keep the outline inside the box. The radius shrinks by as much to stay concentric with
        // the fill.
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
        // The faint full circle takes 35% of the content's own alpha, so it stays fainter than the
        // arc for a translucent colour too.
        p.setPen(QPen(withAlpha(content, content.alphaF() * 0.35), kSpinnerStroke));
        p.drawEllipse(ring);
        const qreal turn = m_spin.value();
        p.setPen(QPen(content, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // QPainter counts sixteenths of a degree, anticlockwise from three o'clock. A turn of 0
        // starts at the top and a turn of 0.25 at three o'clock; the negative span sweeps 100
        // degrees clockwise.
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
    // A single line is aligned left because row() has already centred it by its starting point;
    // centring it again would shift it within the wider rectangle.
    TextBlock::paint(p, r.label, r.text, style, content, r.wrapped,
                     r.wrapped ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv
