/*
 * Draws a segmented bar of tab buttons and keeps the chosen tab in view when the bar sits inside a
 * scrolling strip. The typed subclass passes looks and a selected index to setTabs(), which reuses
 * or rebuilds the buttons, marks the chosen one and lays them out from their size hints. A press
 * only reports its index through tapped(); the selection moves when setTabs() is called again.
 * Scrolling to the chosen tab is queued, so it runs after the layout work of the current event.
 */
#include "features/staff/widgets/HrTabs.h"
#include "ui/PaintedText.h"

#include "features/staff/widgets/HrTabButton.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/StripFade.h"
#include "ui/VuvIcon.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kHrTabsIcon = 18;
constexpr int kHrTabsGap = 6;
constexpr int kBadgeHeight = 18;
constexpr int kBadgeMinWidth = 20;
constexpr int kBadgePad = 5;
constexpr int kBetweenTabs = 2;

TextStyle hrTabsLabelStyle(bool compact)
{
    return vuvText(compact ? 12.5 : 13, {.weight = 700});
}

// Tabular figures have equal widths, so a count going from 11 to 18 keeps the badge, and with it
// the tab, the same width.
TextStyle badgeStyle()
{
    return vuvText(11, {.weight = 800, .tabularFigures = true});
}

// The rim between the bar's edge and its buttons. It is taken off twice in height: 32 - 2 × 2 = 28
// for a compact button, 36 - 2 × 3 = 30 otherwise.
int padOf(bool compact)
{
    return compact ? 2 : 3;
}

} // namespace

HrTabButton::HrTabButton(HrTabsBase::TabLook look, bool compact, QWidget *parent)
    : Pressable(parent), m_look(std::move(look)), m_compact(compact),
      m_fill(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setCheckable(true);
    setText(m_look.label);
    setAccessibleName(m_look.label);
    setAccessibleRole(QAccessible::PageTab);
}

// The checked state changes at once, while the fill fades towards it. The text and icon colours
// therefore switch immediately and only the pill behind them animates.
void HrTabButton::setSelected(bool selected)
{
    setChecked(selected);
    m_fill->animateTo(selected ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

// Tests whether a count is present, not its value, so 0 reads "0".
QString HrTabButton::badgeText() const
{
    return m_look.count ? QString::number(*m_look.count) : QString();
}

// Adds up the same parts that paintEvent() steps through, so a change to one must be made in both.
// For a regular tab with an icon, a 40.3 px label and a one-digit count that fits the minimum
// badge: 28 + 40.3 + 24 + 26 = 118.3, rounded up to 119 so the label is not squeezed.
QSize HrTabButton::sizeHint() const
{
    const int side = m_compact ? 10 : 14;
    qreal w = 2 * side + QFontMetricsF(hrTabsLabelStyle(m_compact).font()).horizontalAdvance(m_look.label);
    if (m_look.icon)
        w += kHrTabsIcon + kHrTabsGap;
    if (m_look.count)
        w += kHrTabsGap +
             std::max<qreal>(kBadgeMinWidth,
                             QFontMetricsF(badgeStyle().font()).horizontalAdvance(badgeText()) + 2 * kBadgePad);
    const int bar = m_compact ? 32 : 36;
    return {int(std::ceil(w)), bar - 2 * padOf(m_compact)};
}

void HrTabButton::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    const bool dark = theme().isDark();
    const qreal radius = m_compact ? 7 : 8;
    const qreal t = m_fill->value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The selected pill is drawn at the animation's current strength, so a tab losing the
    // selection still shows a fading one. The shadow belongs to the light theme only.
    if (t > 0) {
        if (!dark) {
            static const ShadowLevel shadow{BoxShadow{QColor(0x2A, 0x1F, 0x7A, 0x24), QPointF(0, 1), 3, 0}};
            p.setOpacity(t);
            paintBoxShadows(p, box, Corners(radius), shadow);
        }
        p.setOpacity(t);
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? c.surfaceContainerHighest : c.surfaceContainerLowest);
        p.drawRoundedRect(box, radius, radius);
        // Back to full opacity, or the hover tint, ring and label below would fade along with the
        // pill.
        p.setOpacity(1);
    }
    if (isHovered() && !isSelected()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(c.onSurface, isPressedDown(), true));
        p.drawRoundedRect(box, radius, radius);
    }
    if (isFocusShown()) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 2 px pen on each side so that the ring is not clipped by the widget's
        // edge; the radius shrinks by the same 1 px to stay parallel with the pill.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int side = m_compact ? 10 : 14;
    qreal x = side;
    // Here x counts from the leading edge, and only the slot is mirrored. In a tab 119 wide, the
    // icon's slot starts at 14 left to right, and at 119 - 14 - 18 = 87 right to left.
    auto place = [&](qreal w) { // a slot of width w along the reading direction
        const QRectF slot(rtl ? width() - x - w : x, 0, w, height());
        x += w;
        return slot;
    };
    if (m_look.icon) {
        const QRectF slot = place(kHrTabsIcon);
        VuvIcon::paint(p, QRectF(slot.x(), (height() - kHrTabsIcon) / 2.0, kHrTabsIcon, kHrTabsIcon), *m_look.icon,
                       kHrTabsIcon, isSelected() ? c.primary : c.onSurfaceVariant);
        x += kHrTabsGap;
    }
    const QFont font = hrTabsLabelStyle(m_compact).font();
    p.setFont(font);
    p.setPen(isSelected() ? c.onSurface : c.onSurfaceVariant);
    drawReportedText(p, place(QFontMetricsF(font).horizontalAdvance(m_look.label)), Qt::AlignCenter, m_look.label);
    if (m_look.count) {
        x += kHrTabsGap;
        const QString number = badgeText();
        // Must stay the same formula as in sizeHint(), or the badge would outgrow the room
        // reserved for it.
        const qreal w = std::max<qreal>(kBadgeMinWidth,
                                        QFontMetricsF(badgeStyle().font()).horizontalAdvance(number) + 2 * kBadgePad);
        const QRectF slot = place(w);
        const QRectF badge(slot.x(), (height() - kBadgeHeight) / 2.0, w, kBadgeHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.countColors ? m_look.countColors->first : c.primaryContainer);
        p.drawRoundedRect(badge, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        p.setFont(badgeStyle().font());
        p.setPen(m_look.countColors ? m_look.countColors->second : c.onPrimaryContainer);
        drawReportedText(p, badge, Qt::AlignCenter, number);
    }
}

HrTabsBase::HrTabsBase(bool compact, QWidget *parent) : QWidget(parent), m_compact(compact)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HrTabsBase::setTabs(const QList<TabLook> &tabs, int selected)
{
    // Compared before m_selected is overwritten on the next line.
    const bool moved = selected != m_selected;
    m_selected = selected;
    // Rebuilt only when the tabs themselves change, so a new value animates.
    bool same = tabs.size() == m_buttons.size();
    // Lists of different length start with same false, so the loop never indexes past the existing
    // buttons.
    for (int i = 0; same && i < tabs.size(); ++i) {
        const TabLook &a = m_buttons[i]->look();
        same = a.label == tabs[i].label && a.icon == tabs[i].icon && a.count == tabs[i].count &&
               a.countColors == tabs[i].countColors;
    }
    if (!same) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (int i = 0; i < tabs.size(); ++i) {
            auto *button = new HrTabButton(tabs[i], m_compact, this);
            // The captured index stays right because a change in the number of tabs rebuilds the
            // whole list.
            button->setOnPressed([this, i] { tapped(i); });
            // A child added to a parent that is already visible stays hidden until it is shown.
            button->show();
            m_buttons << button;
        }
    }
    // Runs for reused buttons too, which is what animates the change. An index of -1 leaves no tab
    // selected.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(i == selected);
    // Called directly, since a resize event comes only if the bar's size really changes.
    place();
    updateGeometry();
    // A repeated call with nothing new leaves the strip where the user scrolled it.
    if (moved || !same)
        showSelectedSoon();
}

void HrTabsBase::showSelectedSoon()
{
    // Once the strip has its width: on a turn of its own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The index is read when the queued call runs, so it is checked against the buttons
            // present by then.
            if (m_selected >= 0 && m_selected < m_buttons.size())
                bringIntoStripView(m_buttons[m_selected]);
        },
        Qt::QueuedConnection);
}

// Three tabs of 100, 80 and 90 in a regular bar give 6 + 270 + 2 × 2 = 280. The max() keeps an
// empty bar from counting -1 gaps.
QSize HrTabsBase::sizeHint() const
{
    const int pad = padOf(m_compact);
    int w = 2 * pad;
    for (HrTabButton *b : m_buttons)
        w += b->sizeHint().width();
    w += kBetweenTabs * std::max<qsizetype>(0, m_buttons.size() - 1);
    return {w, m_compact ? 32 : 36};
}

// Right to left, x is measured from the right edge: the first tab, 100 wide in a bar of 280,
// starts at 280 - 3 - 100 = 177.
void HrTabsBase::place()
{
    const int pad = padOf(m_compact);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = pad;
    for (HrTabButton *b : m_buttons) {
        const QSize s = b->sizeHint();
        b->setGeometry(rtl ? width() - x - s.width() : x, pad, s.width(), height() - 2 * pad);
        x += s.width() + kBetweenTabs;
    }
}

// A bar wider than the window is put in a strip that scrolls sideways. The
// strip is only as high as the bar: a scroll bar under it would take that room
// and cut the tabs, so it scrolls by wheel, by dragging and by the keyboard
// focus, without one.
bool HrTabsBase::event(QEvent *event)
{
    // Being put in a scroll area reparents the bar to its viewport. Show also covers a change
    // higher up, which sends the bar no ParentChange.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        hideStripScrollBar();
        showSelectedSoon();
    }
    return QWidget::event(event);
}

// The chosen tab stays in view when the strip narrows with its window.
bool HrTabsBase::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the strip handles it, so the scroll must be queued to meet
    // the new width.
    if (watched == m_strip && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        showSelectedSoon();
    return QWidget::eventFilter(watched, event);
}

void HrTabsBase::hideStripScrollBar()
{
    QWidget *viewport = parentWidget();
    auto *strip = viewport ? qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    // Accepts only a bar that is a direct child of the scroll area's own viewport.
    if (!strip || strip->viewport() != viewport)
        return;
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (strip != m_strip) {
        if (m_strip)
            m_strip->removeEventFilter(this);
        // A QPointer, so a strip that has been destroyed reads as null and is skipped above.
        m_strip = strip;
        strip->installEventFilter(this);
    }
}

void HrTabsBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void HrTabsBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().surfaceContainer);
    const qreal radius = m_compact ? 9 : 10;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace vuv::staff
