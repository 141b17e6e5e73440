#include "features/shell/NavItem.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv {

namespace {

struct Metrics
{
    QSizeF pill;
    qreal iconSize;
    qreal labelSize;
    int height;
};

Metrics metricsOf(NavItem::Kind kind)
{
    if (kind == NavItem::Kind::bar)
        return {{58, 32}, 23, 12, 76};
    return {{56, 32}, 22, 11, 56};
}

constexpr qreal kLabelGap = 4;
constexpr qreal kRailLabelInset = 2;  // each side
constexpr qreal kLeastLabelSize = 10; // px
constexpr int kLeastBarItem = 44;     // a 36 px pill and its ring

} // namespace

NavItem::NavItem(Kind kind, const NavDestination &destination, QWidget *parent)
    : Pressable(parent), m_kind(kind), m_destination(destination),
      m_fill(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)), m_labelSize(metricsOf(kind).labelSize)
{
    setCheckable(true);
    setAccessibleName(destination.label);
    // A page of the program, the current one selected: not a check box.
    setAccessibleRole(QAccessible::PageTab);
    followTheme(this);
    // Its least width follows the label's size, which the desktop's text size sets.
    connect(&theme(), &Theme::changed, this, [this] { updateGeometry(); });
    connect(m_fill, &AnimatedValue::valueChanged, this, [this] { update(); });
}

void NavItem::setDestination(const NavDestination &destination)
{
    if (destination == m_destination)
        return;
    m_destination = destination;
    setAccessibleName(destination.label);
    update();
}

void NavItem::setSelected(bool selected)
{
    const bool changed = selected != isChecked();
    setChecked(selected);
    // The selected bar label turns bold and may need more than an equal share
    // of a crowded bar (the staff bar's "Attendance" at 360 px): the item asks
    // its bar for the room to show it whole at its own size.
    if (changed && m_kind == Kind::bar)
        updateGeometry();
    m_fill->animateTo(selected ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

QString NavItem::shownLabel() const
{
    return m_kind == Kind::bar ? m_destination.label : m_destination.railLabel();
}

namespace {

qreal insetOf(NavItem::Kind kind)
{
    return kind == NavItem::Kind::bar ? NavItem::labelInset : kRailLabelInset;
}

} // namespace

void NavItem::setLabelSize(qreal size)
{
    if (size == m_labelSize)
        return;
    m_labelSize = size;
    updateGeometry();
    update();
}

qreal NavItem::labelRoom(qreal size, bool bold) const
{
    const TextStyle style = vuvText(size, {.weight = bold ? 700 : 500});
    return TextBlock::measure(shownLabel(), style, QWIDGETSIZE_MAX, false).width() + 2 * insetOf(m_kind);
}

TextStyle NavItem::labelStyle() const
{
    const bool selected = isSelected();
    const qreal room = width() - 2 * insetOf(m_kind);
    const QString text = shownLabel();
    qreal size = m_labelSize;
    TextStyle style = vuvText(size, {.weight = selected ? 700 : 500});
    while (size > kLeastLabelSize && TextBlock::measure(text, style, QWIDGETSIZE_MAX, false).width() > room) {
        size -= 0.25;
        style = vuvText(size, {.weight = selected ? 700 : 500});
    }
    return style;
}

bool NavItem::labelFits() const
{
    return TextBlock::measure(shownLabel(), labelStyle(), QWIDGETSIZE_MAX, false).width() <=
           width() - 2 * insetOf(m_kind);
}

int NavItem::labelNeed() const
{
    return int(std::ceil(labelRoom(metricsOf(m_kind).labelSize, true)));
}

QSize NavItem::sizeHint() const
{
    const Metrics m = metricsOf(m_kind);
    // The bar shares its width out by stretch; what an item asks for is only
    // what it must have, so a crowded bar can narrow the short ones.
    if (m_kind == Kind::bar)
        return minimumSizeHint();
    // The pill and its ring, or a label wider than that at a larger text.
    return {std::max(int(m.pill.width()) + 8, labelNeed()), m.height};
}

QSize NavItem::minimumSizeHint() const
{
    const Metrics m = metricsOf(m_kind);
    int least = int(m.pill.width());
    if (m_kind == Kind::bar) {
        // Every label asks for the room to read whole at the bar's size with
        // its neighbours clear of it, so a larger desktop text takes its room
        // from the shorter labels beside it ("Me", "Today") instead of
        // cutting a long word ("Attendance") or running it into the next.
        least = std::max(kLeastBarItem, int(std::ceil(labelRoom(m_labelSize, isSelected()))));
    }
    return {least, m.height};
}

QRectF NavItem::pillRect() const
{
    const Metrics m = metricsOf(m_kind);
    const qreal labelHeight = vuvText(m.labelSize).lineHeight();
    // On the rail the pill keeps clear of the item's top edge by the focus
    // ring's reach, so that the ring is not cut there.
    constexpr qreal ringReach = 2 + FocusRing::width;
    const qreal top = m_kind == Kind::bar
                          ? (height() - (m.pill.height() + kLabelGap + labelHeight)) / 2.0
                          : std::min(ringReach, std::max(0.0, height() - (m.pill.height() + kLabelGap + labelHeight)));
    // A crowded bar (a larger text's long labels beside it) narrows the pill
    // of a short label rather than cut the long one.
    const qreal pillWidth = m_kind == Kind::bar ? std::min(m.pill.width(), qreal(width() - 8)) : m.pill.width();
    return {(width() - pillWidth) / 2.0, top, pillWidth, m.pill.height()};
}

void NavItem::interactionUpdated()
{
    update();
}

//   ┌──────────────┐
//   │  ╭────────╮● │  pill 58×32 (rail 56×32), badge at its top right
//   │  │  icon  │  │
//   │  ╰────────╯  │
//   │    label     │  4 px below the pill
//   └──────────────┘
void NavItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const Metrics m = metricsOf(m_kind);
    const QRectF pill = pillRect();
    const qreal radius = pill.height() / 2;
    const bool selected = isChecked();

    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(c.primaryContainer, c.primaryContainer.alphaF() * m_fill->value()));
    p.drawRoundedRect(pill, radius, radius);
    const QColor overlay = stateOverlay(c.onSurface, isPressedDown(), isHovered());
    if (overlay.alpha() > 0) {
        p.setBrush(overlay);
        p.drawRoundedRect(pill, radius, radius);
    }
    if (isFocusShown())
        FocusRing{radius, 2, std::nullopt}.paint(p, pill);

    VuvIcon::paint(p, pill, m_destination.icon, m.iconSize, selected ? c.onPrimaryContainer : c.onSurfaceVariant,
                   selected);

    const TextStyle label = labelStyle();
    const qreal labelTop = pill.bottom() + kLabelGap;
    // The line keeps the height of the label's own size, so a smaller one
    // stands where the others do.
    const qreal line = vuvText(m.labelSize).lineHeight();
    const qreal inset = insetOf(m_kind);
    TextBlock::paint(p, QRectF(inset, labelTop, width() - 2 * inset, line), shownLabel(), label,
                     selected ? c.onSurface : c.onSurfaceVariant, false, Qt::AlignHCenter | Qt::AlignTop);

    if (m_destination.showsBadge()) {
        const QString count = QString::number(*m_destination.badge);
        const TextStyle badgeText = vuvText(10, {.weight = 700, .tabularFigures = true});
        const qreal textWidth = TextBlock::measure(count, badgeText, QWIDGETSIZE_MAX, false).width();
        const qreal w = std::max<qreal>(16, textWidth + 8);
        // 16 high, or as high as a larger desktop text needs, and never
        // reaching above the item, which would cut its number.
        const qreal h = std::max<qreal>(16, std::ceil(badgeText.lineHeight()));
        const QRectF badge(pill.right() - 6 - w / 2, std::max<qreal>(0, pill.top() - 4), w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(c.error);
        p.drawRoundedRect(badge, h / 2, h / 2);
        TextBlock::paint(p, badge, count, badgeText, c.onError, false, Qt::AlignCenter);
    }
}

} // namespace vuv
