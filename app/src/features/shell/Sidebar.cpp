/*
 * Builds the staff navigation column: a header, a scrolling list of destinations and a foot with
 * the account and the collapse button. Presses leave as signals and change nothing here; the
 * selection and the width move when setSelected and setCollapsed are called. A new width runs from
 * setCollapsed through the animated value to applyWidth, which fixes it, lets updateCompact swap
 * the layout at the threshold and then emits widthChanged. An item keeps its badge and tag as
 * child widgets but paints its icon and label itself, so its resizeEvent and paintEvent have to
 * agree on positions.
 */
#include "features/shell/Sidebar.h"

#include "features/shell/NavBars.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/CountBadge.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace vuv {

namespace {

constexpr char32_t kExpandIcon = 0xF716;
constexpr char32_t kCollapseIcon = 0xF717;
constexpr qreal kSidebarIconSize = 21;
// Used by both resizeEvent and paintEvent of the item, so the child widgets and the painted label
// measure from the same trailing edge.
constexpr int kItemPad = 12;
constexpr int kIconGap = 12;
constexpr qreal kItemRadius = 12;

// The look holds copies of the current theme's colours, so it has to be built again whenever the
// theme changes.
PillLook tagLook(const QString &tag)
{
    const auto &c = theme().colors();
    // The admin tag stands out; any other (the payroll draft) stays neutral.
    if (tag == QLatin1String("Admin"))
        return {tag, c.tertiaryContainer, c.onTertiaryContainer};
    return {tag, c.surfaceContainerHighest, c.onSurfaceVariant};
}

QString roleText(const std::optional<Account> &account)
{
    return account ? label(account->role) : QString();
}

// The line the sidebar draws above a group of items.
class SidebarDivider : public QWidget
{
public:
    explicit SidebarDivider(QWidget *parent) : QWidget(parent)
    {
        // An odd height centres the one-pixel line: 8 px above, the line at y 8, 8 px below.
        setFixedHeight(17);
        // A press on the line is not taken by it and goes on to the list behind.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(8, height() / 2, width() - 16, 1), theme().colors().outlineVariant);
    }
};

} // namespace

// Returns the state after the flip, so a caller can pass it straight on to the sidebar.
bool SidebarCollapsed::toggle()
{
    setState(!state());
    return state();
}

SidebarItem::SidebarItem(const NavDestination &destination, QWidget *parent)
    : Pressable(parent), m_destination(destination),
      m_fill(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_hover(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)), m_badge(new CountBadge(0, this)),
      m_tag(new VuvPill(PillLook{}, PillSize::tag, this))
{
    setCheckable(true);
    // A page of the program, the current one selected: not a check box.
    setAccessibleRole(QAccessible::PageTab);
    setFixedHeight(itemHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followTheme(this);
    connect(m_fill, &AnimatedValue::valueChanged, this, [this] { update(); });
    connect(m_hover, &AnimatedValue::valueChanged, this, [this] { update(); });
    // The tag keeps the colours it was given, so a repaint alone would leave it in the old theme.
    connect(&theme(), &Theme::changed, this, [this] {
        if (m_destination.tag)
            m_tag->setLook(tagLook(*m_destination.tag));
        // The tag and the badge take their sizes from the text size: placed again.
        QResizeEvent placed(size(), size());
        // Called directly, since the item's own size has not changed and Qt would send no resize
        // event.
        resizeEvent(&placed);
    });
    // The badge and the tag lie on top of the item; without this they would take presses and hover
    // meant for it.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

void SidebarItem::setDestination(const NavDestination &destination)
{
    if (destination == m_destination)
        return;
    m_destination = destination;
    refresh();
}

void SidebarItem::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    refresh();
}

// The checked state switches at once, and with it the icon, the text weight and the content
// colour; the fill behind them fades in or out through m_fill.
void SidebarItem::setSelected(bool selected)
{
    setChecked(selected);
    m_fill->animateTo(selected ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

// Brings the children in line with m_destination and m_compact. Visibility has to be settled
// before the layout step, because resizeEvent gives no room to a hidden badge or tag.
void SidebarItem::refresh()
{
    setAccessibleName(m_destination.label);
    // Compact items paint no label, so the tooltip carries it; expanded ones clear it.
    setToolTip(m_compact ? m_destination.label : QString());
    m_badge->setCount(int(m_destination.badge.value_or(0)));
    m_badge->setVisible(!m_compact && m_destination.showsBadge());
    if (m_destination.tag)
        m_tag->setLook(tagLook(*m_destination.tag));
    m_tag->setVisible(!m_compact && m_destination.tag.has_value());
    // The handler ignores its event, so a null one is fine here.
    resizeEvent(nullptr);
    update();
}

QSize SidebarItem::sizeHint() const
{
    // The expanded width less the list's 12 px margin on both sides: 248 - 24 = 224.
    return {Sidebar::expandedWidth - 24, itemHeight};
}

void SidebarItem::interactionUpdated()
{
    // A selected item gets no hover tint, as its own fill already marks it.
    m_hover->animateTo(isHovered() && !isChecked() ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

void SidebarItem::resizeEvent(QResizeEvent *)
{
    // Badge and tag sit at the trailing edge, the tag outermost.
    int right = width() - kItemPad;
    // isHidden tells whether the child itself was hidden. isVisible would also be false while the
    // window is not yet shown, and the child would then stay unplaced.
    if (!m_tag->isHidden()) {
        const QSize s = m_tag->sizeHint();
        m_tag->setGeometry(right - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        // Moves the edge past the tag and a 6 px gap. In a 224 px item a 40 px tag starts at 172,
        // so a badge beside it ends at 166.
        right -= s.width() + 6;
    }
    if (!m_badge->isHidden()) {
        const QSize s = m_badge->sizeHint();
        m_badge->setGeometry(right - s.width(), (height() - s.height()) / 2, s.width(), s.height());
    }
}

//   ┌────────────────────────────────────┐
//   │ 12 ▣ 12 Label……………  [12] [Draft] 12 │  44 px, radius 12
//   └────────────────────────────────────┘
void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QRectF box = QRectF(rect());
    const bool selected = isChecked();

    p.setPen(Qt::NoPen);
    // The hover tint gives way as the selection fill comes in: at full hover and half fill its
    // alpha is 0.06 × 0.5 = 0.03.
    p.setBrush(withAlpha(c.onSurface, 0.06 * m_hover->value() * (1 - m_fill->value())));
    p.drawRoundedRect(box, kItemRadius, kItemRadius);
    p.setBrush(withAlpha(c.primaryContainer, c.primaryContainer.alphaF() * m_fill->value()));
    p.drawRoundedRect(box, kItemRadius, kItemRadius);
    if (isFocusShown())
        FocusRing{kItemRadius, -4, std::nullopt}.paint(p, box);

    const QColor content = selected ? c.onPrimaryContainer : c.onSurfaceVariant;
    if (m_compact) {
        // Centres the icon box: in an item 56 wide and 44 high it starts at x 16, y 10. The child
        // badge is hidden while compact, so a painted dot on the box's upper right corner stands
        // in for it.
        const QRectF icon((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24);
        VuvIcon::paint(p, icon, m_destination.icon, kSidebarIconSize, content, selected);
        if (m_destination.showsBadge()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawEllipse(QRectF(icon.right() - 4, icon.top() - 2, 8, 8));
        }
        return;
    }
    const QRectF icon(kItemPad, (height() - 24) / 2.0, 24, 24);
    VuvIcon::paint(p, icon, m_destination.icon, kSidebarIconSize, content, selected);
    // The label ends 6 px before the leftmost child shown. The badge is checked last because it
    // sits left of the tag: with the tag at 172 and a 20 px badge at 146, the label stops at 140.
    qreal right = width() - kItemPad;
    if (!m_tag->isHidden())
        right = m_tag->x() - 6;
    if (!m_badge->isHidden())
        right = m_badge->x() - 6;
    // With a 12 px pad and a 24 px icon box this comes to 36 + 12 - 3 = 45.
    const qreal left = icon.right() + kIconGap - 3;
    const TextStyle text = vuvText(14, {.weight = selected ? 700 : 500});
    // Wide children can leave less than no room for the label; the floor of 0 keeps the rectangle
    // from getting a negative width.
    TextBlock::paint(p, QRectF(left, 0, std::max<qreal>(0, right - left), height()), m_destination.label, text,
                     selected ? c.onPrimaryContainer : c.onSurface, false, Qt::AlignLeft | Qt::AlignVCenter);
}

//   ┌──────────────────────────────┐
//   │ 6 (avatar 34) 10 Name……… 6   │  radius 12; hover fill, focus ring inside
//   │                  Role         │
//   └──────────────────────────────┘
SidebarAccount::SidebarAccount(QWidget *parent)
    : Pressable(parent), m_hover(new AnimatedValue(this, 0)), m_avatar(new VuvAvatar({}, 34, this)),
      m_text(new QWidget(this)), m_name(new VuvLabel({}, vuvText(14, {.weight = 700}), m_text)),
      m_role(new VuvLabel({}, vuvText(12), m_text))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QString tip = QStringLiteral("Account");
    setToolTip(tip);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);
    // The labels were created as children of m_text in the initialiser list, so m_text has to stay
    // declared before m_name and m_role.
    auto *texts = new QVBoxLayout(m_text);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    m_role->setColorRole(&ColorRoles::onSurfaceVariant);
    texts->addWidget(m_name);
    texts->addWidget(m_role);
    row->addWidget(m_avatar);
    // The stretch gives the texts all the width the avatar leaves.
    row->addWidget(m_text, 1);
    // The whole block is the button: its parts take no pointer of their own.
    for (QWidget *part :
         {static_cast<QWidget *>(m_avatar), m_text, static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_role)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QWidget::update has several overloads; the empty qOverload picks the one without arguments,
    // which drops the animated value.
    connect(m_hover, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

// Without an account the name is empty, the avatar is hidden and the accessible name falls back to
// the plain word, so the button still announces itself. The role comes ready as text from
// Sidebar::setAccount.
void SidebarAccount::setAccount(const std::optional<Account> &account, const QString &role)
{
    const QString name = account ? account->name : QString();
    m_name->setText(name);
    m_role->setText(role);
    m_avatar->setName(name);
    m_avatar->setAccessibleName(name);
    m_avatar->setVisible(account.has_value());
    setAccessibleName(name.isEmpty() ? QStringLiteral("Account") : QStringLiteral("Account · ") + name);
}

void SidebarAccount::setCompact(bool compact)
{
    // Hiding the one parent hides both labels, and the avatar alone is left to size the button.
    m_text->setVisible(!compact);
    updateGeometry();
}

void SidebarAccount::interactionUpdated()
{
    // A press holds the tint even without hover, as when it comes from the keyboard.
    m_hover->animateTo(isHovered() || isPressedDown() ? 1 : 0, motion::stateMs, standardEasing());
    update();
}

void SidebarAccount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(c.onSurface, 0.06 * m_hover->value()));
    p.drawRoundedRect(box, kItemRadius, kItemRadius);
    if (isFocusShown())
        FocusRing{kItemRadius, -4, std::nullopt}.paint(p, box);
}

// The animation starts from m_width, which therefore has to stay declared before m_widthMotion.
Sidebar::Sidebar(QWidget *parent)
    : QWidget(parent), m_widthMotion(new AnimatedValue(this, m_width, AnimatedValue::ReducedMotion::jump))
{
    followTheme(this);
    setFixedWidth(m_width);
    // Each step of the animation arrives here as a fraction and is rounded to whole pixels before
    // it becomes the width.
    connect(m_widthMotion, &AnimatedValue::valueChanged, this, [this](qreal v) { applyWidth(qRound(v)); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    auto *header = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    header->setContentsMargins(16, 18, 16, 14);
    header->setSpacing(12);
    m_mark = new BrandMark(40, false, m_header);
    m_headerText = new QWidget(m_header);
    auto *headerText = new QVBoxLayout(m_headerText);
    headerText->setContentsMargins(0, 0, 0, 0);
    headerText->setSpacing(2);
    m_product = new VuvLabel(QStringLiteral("Vozivida"), vuvText(17, {.weight = 800}), m_headerText);
    m_headerRole = new VuvLabel({}, vuvText(12), m_headerText);
    m_headerRole->setColorRole(&ColorRoles::onSurfaceVariant);
    // At a larger desktop text the office goes to a second line, whole.
    m_headerRole->setWordWrap(true);
    headerText->addWidget(m_product);
    headerText->addWidget(m_headerRole);
    header->addWidget(m_mark);
    header->addWidget(m_headerText, 1);
    column->addWidget(m_header);

    // The stretch gives the list the height left between header and foot. The call also fills
    // m_list, whose layout the next line takes to be a vertical box.
    column->addWidget(scrollingColumn(this, &m_list, {12, 6, 12, 6}, 2), 1);
    m_listLayout = static_cast<QVBoxLayout *>(m_list->layout());

    // At the window's foot: a snack stands above it.
    m_footer = new FootBar(this);
    // A plain QBoxLayout, not a QHBoxLayout, because updateCompact turns its direction and casts
    // to this type.
    auto *footer = new QBoxLayout(QBoxLayout::LeftToRight, m_footer);
    footer->setContentsMargins(8, 6, 10, 8);
    footer->setSpacing(4);
    m_accountButton = new SidebarAccount(m_footer);
    m_accountButton->setOnPressed([this] { emit accountTapped(); });
    m_toggle = new VuvIconButton(kCollapseIcon, QStringLiteral("Collapse sidebar"), VuvIconButtonStyle::standard, 40,
                                 20, m_footer);
    // The sidebar does not collapse itself: it asks, and the width changes when setCollapsed is
    // called.
    m_toggle->setOnPressed([this] { emit toggleRequested(); });
    footer->addWidget(m_accountButton, 1);
    footer->addWidget(m_toggle);
    column->addWidget(m_footer);

    setAccount(std::nullopt);
    // Has to come last, since it touches the header, the foot, the list layout and the toggle.
    updateCompact();
}

// With an unchanged count the items are updated in place, which keeps their selection and running
// animations. Another count rebuilds the list; the new items are not selected here, so setSelected
// has to follow.
void Sidebar::setDestinations(const QList<NavDestination> &destinations)
{
    if (destinations.size() == m_items.size()) {
        for (int i = 0; i < destinations.size(); ++i)
            m_items[i]->setDestination(destinations[i]);
        return;
    }
    // Empties the list down to its last layout entry. That one stays at the end, and new rows are
    // inserted before it.
    while (m_listLayout->count() > 1) {
        QLayoutItem *old = m_listLayout->takeAt(0);
        // A layout item does not own its widget, so each is deleted on its own.
        delete old->widget();
        delete old;
    }
    m_items.clear();
    m_dividers.clear();
    for (int i = 0; i < destinations.size(); ++i) {
        if (destinations[i].dividerBefore) {
            auto *line = new SidebarDivider(m_list);
            m_dividers.append(line);
            m_listLayout->insertWidget(m_listLayout->count() - 1, line);
        }
        auto *item = new SidebarItem(destinations[i], m_list);
        // Items made while the sidebar is collapsed would otherwise start out expanded.
        item->setCompact(m_compact);
        // The index is captured by value and stays right for the item's life, because items are
        // never reordered, only replaced together.
        item->setOnPressed([this, i] { emit branchTapped(i); });
        m_listLayout->insertWidget(m_listLayout->count() - 1, item);
        m_items.append(item);
    }
    update();
}

// An index that matches no item, such as -1, clears the selection.
void Sidebar::setSelected(int index)
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
}

void Sidebar::setAccount(const std::optional<Account> &account)
{
    m_account = account;
    const QString role = roleText(account);
    m_headerRole->setText(role + QStringLiteral(" · Head office"));
    m_accountButton->setAccount(account, role);
}

// Both ways set the animated value, whose change signal leads to applyWidth; the width is not set
// here.
void Sidebar::setCollapsed(bool collapsed, bool animated)
{
    const int target = collapsed ? collapsedWidth : expandedWidth;
    if (animated)
        m_widthMotion->animateTo(target, animationMs, standardEasing());
    else
        m_widthMotion->jumpTo(target);
}

void Sidebar::applyWidth(int width)
{
    // Neighbouring animation steps can round to the same pixel, as 176.2 and 176.4 both give 176;
    // these cause no new layout and no signal.
    if (width == m_width)
        return;
    // Stored first because updateCompact reads it; the signal goes last, so listeners find the
    // width and the layout already settled.
    m_width = width;
    setFixedWidth(width);
    updateCompact();
    emit widthChanged(width);
}

// Rebuilds the arrangement only when the width crosses the threshold: 200 is still expanded, 199
// is compact. The other animation steps return early.
void Sidebar::updateCompact()
{
    const bool compact = m_width < compactBelow;
    // The property is unset until the first run. That run must go through even though m_compact
    // already matches the expanded start, or the initial arrangement would never be applied.
    const bool first = m_header->property("laidOut").isNull();
    if (compact == m_compact && !first)
        return;
    m_header->setProperty("laidOut", true);
    m_compact = compact;

    auto *header = static_cast<QBoxLayout *>(m_header->layout());
    m_mark->setMarkSize(compact ? 32 : 40);
    m_headerText->setVisible(!compact);
    // An empty alignment lets the mark fill its cell again instead of being centred.
    header->setAlignment(m_mark, compact ? Qt::AlignHCenter : Qt::Alignment());
    header->setContentsMargins(compact ? 8 : 16, 18, compact ? 8 : 16, 14);

    auto *footer = static_cast<QBoxLayout *>(m_footer->layout());
    // Side by side the account and the toggle do not suit the narrow column, so they are stacked
    // there.
    footer->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    footer->setAlignment(m_accountButton, compact ? Qt::AlignHCenter : Qt::Alignment());
    footer->setAlignment(m_toggle, compact ? Qt::AlignHCenter : Qt::Alignment());
    footer->setContentsMargins(8, 6, compact ? 8 : 10, 8);
    m_accountButton->setCompact(compact);
    m_toggle->setIcon(compact ? kExpandIcon : kCollapseIcon);
    const QString tip = compact ? QStringLiteral("Expand sidebar") : QStringLiteral("Collapse sidebar");
    m_toggle->setToolTip(tip);
    m_toggle->setAccessibleName(tip);

    // At 76 px wide the compact margins leave 76 - 20 = 56 for an item.
    m_listLayout->setContentsMargins(compact ? 10 : 12, 6, compact ? 10 : 12, 6);
    for (SidebarItem *item : m_items)
        item->setCompact(compact);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    p.fillRect(rect(), c.surfaceContainerLow);
    p.fillRect(QRect(width() - 1, 0, 1, height()), c.outlineVariant);
    // Drawn on the foot's top row and one pixel short of the right, where the edge line already
    // runs.
    p.fillRect(QRect(0, m_footer->y(), width() - 1, 1), c.outlineVariant);
}

} // namespace vuv

namespace vuv {

const NotifierProvider<SidebarCollapsed> sidebarCollapsedProvider{Lifetime::KeepAlive};

} // namespace vuv
