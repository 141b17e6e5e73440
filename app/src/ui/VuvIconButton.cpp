/*
 * Paints a round button in layers: a filled circle, a state tint, an outline for one style, then
 * the icon glyph. Style and enabled state pick the colours at paint time from the current theme,
 * so no colour is cached apart from the optional override. Interaction changes only set the target
 * of the overlay animation, whose current value the paint code reads as the tint's opacity.
 */
#include "ui/VuvIconButton.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"

#include <QPainter>

namespace vuv {

VuvIconButton::VuvIconButton(char32_t icon, const QString &tooltip, VuvIconButtonStyle style, int boxSize,
                             qreal iconSize, QWidget *parent)
    : Pressable(parent), m_icon(icon), m_style(style), m_box(boxSize), m_iconSize(iconSize),
      m_overlay(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(boxSize, boxSize);
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    connect(this, &Pressable::interactionChanged, this, [this] {
        // With no focus to show and no outset yet, there is no ring to draw or clear.
        if (!isFocusShown() && !hasOutset())
            return;
        if (Outset *o = outset())
            o->setRing(isFocusShown() ? std::optional(FocusRing{m_box / 2.0, 2, std::nullopt}) : std::nullopt);
    });
}

void VuvIconButton::setIcon(char32_t icon)
{
    m_icon = icon;
    update();
}

void VuvIconButton::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

QColor VuvIconButton::contentColor() const
{
    const ColorRoles &c = theme().colors();
    // Tested before the style, so a disabled button also ignores a colour given to setColor().
    if (!isEnabled())
        return withAlpha(c.onSurface, 0.38);
    switch (m_style) {
    case VuvIconButtonStyle::filled:
        return c.onPrimary;
    case VuvIconButtonStyle::standard:
        return m_color ? *m_color : c.onSurfaceVariant;
    case VuvIconButtonStyle::tonal:
        return c.onPrimaryContainer;
    case VuvIconButtonStyle::outlined:
        return c.onSurface;
    }
    return c.onSurface;
}

QColor VuvIconButton::fillColor() const
{
    const ColorRoles &c = theme().colors();
    switch (m_style) {
    case VuvIconButtonStyle::filled:
        return isEnabled() ? c.primary : withAlpha(c.onSurface, 0.12);
    case VuvIconButtonStyle::tonal:
        return isEnabled() ? c.primaryContainer : withAlpha(c.onSurface, 0.12);
    default:
        return Qt::transparent;
    }
}

QSize VuvIconButton::sizeHint() const
{
    return {m_box, m_box};
}

void VuvIconButton::interactionUpdated()
{
    // Disabling sends the tint back to zero even while the pointer is still over the button.
    m_overlay->animateTo(isEnabled() ? overlayAmount(isPressedDown(), isHovered()) : 0.0, motion::stateMs,
                         standardEasing());
}

void VuvIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QColor content = contentColor();
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawEllipse(box);
    if (m_overlay->value() > 0) {
        // The tint takes the content colour, so it contrasts with whichever fill lies below it.
        p.setBrush(withAlpha(content, m_overlay->value()));
        p.drawEllipse(box);
    }
    if (m_style == VuvIconButtonStyle::outlined) {
        const ColorRoles &c = theme().colors();
        // Without this the outline's ellipse would be filled with the brush left from the fill or
        // tint.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(isEnabled() ? c.outline : withAlpha(c.onSurface, 0.12), 1.5));
        // Inset by half the 1.5 pen, which straddles its path: in a 40 box the path runs from 0.75
        // to 39.25 and the stroke ends exactly at 0 and 40, unclipped.
        p.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    VuvIcon::paint(p, box, m_icon, m_iconSize, content);
}

} // namespace vuv
