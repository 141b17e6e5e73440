/*
 * Lays out and paints the bottom bar and the rail, both rows of NavItem widgets. New destinations
 * are written into the existing items while their number stays the same, otherwise the items are
 * built anew. A tap only emits a signal, and the selection is set from outside, so it has to be
 * set again after a rebuild. When labels grow too wide, the bar picks a smaller text size for all
 * its items, whereas the rail makes itself wider.
 */
#include "features/shell/NavBars.h"

#include "features/shell/NavItem.h"
#include "features/shell/Sidebar.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/BrandMark.h"
#include "widgets/ScrollingPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace vuv {

BottomBar::BottomBar(QWidget *parent) : FootBar(parent)
{
    followTheme(this);
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    // The 1 px at the top keeps the items off the line that paintEvent() draws there.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    // A theme change can alter how wide the labels measure, so the size is chosen again.
    connect(&theme(), &Theme::changed, this, &BottomBar::fitLabels);
}

void BottomBar::setItems(const QList<BottomItem> &items)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // With the same number of items the widgets stay, and with them their selection and focus.
    if (items.size() == m_items.size()) {
        for (int i = 0; i < items.size(); ++i) {
            m_items[i]->setDestination(items[i].second);
            m_branches[i] = items[i].first;
        }
        fitLabels();
        return;
    }
    // Deleting a widget also takes it out of the row's layout, so only the two lists are left to
    // clear.
    qDeleteAll(m_items);
    m_items.clear();
    m_branches.clear();
    for (const BottomItem &item : items) {
        auto *w = new NavItem(NavItem::Kind::bar, item.second, this);
        const int branch = item.first;
        w->setOnPressed([this, branch] { emit branchTapped(branch); });
        row->addWidget(w, 1);
        m_items.append(w);
        m_branches.append(branch);
    }
    fitLabels();
}

// An index outside the list, such as -1, leaves no item selected.
void BottomBar::setSelectedItem(int index)
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
}

int BottomBar::selectedItem() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isSelected())
            return i;
    return -1;
}

void BottomBar::resizeEvent(QResizeEvent *event)
{
    FootBar::resizeEvent(event);
    fitLabels();
}

// Tries the larger size first and keeps the first that fits. Since one label at a time is bold,
// the width needed is the sum of the plain labels plus the largest growth that bold brings to any
// of them. Plain widths of 60, 70 and 80 that grow by 3, 5 and 4 need 210 + 5 = 215 px, so a bar
// 214 px wide tries the next size.
void BottomBar::fitLabels()
{
    if (m_items.isEmpty())
        return;
    // The bar's own label size, then the type scale's smaller label size.
    // Whichever item is selected (its label bold), the labels must fit side
    // by side, so that choosing another never changes the size of them all.
    const TextTheme scale = vuvTextTheme(QColor());
    const qreal steps[] = {scale[TextRole::labelMedium].size, scale[TextRole::labelSmall].size};
    // Stays in force when neither size fits; each item then shrinks its own label further in
    // NavItem::labelStyle().
    qreal chosen = steps[1];
    for (const qreal size : steps) {
        qreal total = 0;
        qreal bolder = 0;
        for (const NavItem *item : std::as_const(m_items)) {
            const qreal plain = item->labelRoom(size, false);
            total += plain;
            bolder = std::max(bolder, item->labelRoom(size, true) - plain);
        }
        if (total + bolder <= width()) {
            chosen = size;
            break;
        }
    }
    for (NavItem *item : std::as_const(m_items))
        item->setLabelSize(chosen);
}

void BottomBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    p.fillRect(rect(), c.surfaceContainer);
    p.fillRect(QRect(0, 0, width(), 1), c.outlineVariant);
}

NavRail::NavRail(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedWidth(m_width);
    // A larger desktop text widens the rail rather than cut a label ("Attend.").
    connect(&theme(), &Theme::changed, this, &NavRail::fitLabels);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(0);
    column->addWidget(new BrandMark(40, false, this), 0, Qt::AlignHCenter);

    // Sets m_list, whose layout setDestinations() fills. The stretch of 1 gives the list the
    // height left over, which keeps the account at the foot.
    column->addWidget(scrollingColumn(this, &m_list, {}, 0), 1);
}

void NavRail::setDestinations(const QList<NavDestination> &destinations)
{
    if (destinations.size() == m_items.size()) {
        for (int i = 0; i < destinations.size(); ++i)
            m_items[i]->setDestination(destinations[i]);
        fitLabels();
        return;
    }
    auto *items = static_cast<QVBoxLayout *>(m_list->layout());
    // The layout's last entry stays in place, and new items go in just before it. The entries
    // taken out include the gaps, which have no widget; deleting null is harmless.
    while (items->count() > 1) {
        QLayoutItem *old = items->takeAt(0);
        delete old->widget();
        delete old;
    }
    m_items.clear();
    for (int i = 0; i < destinations.size(); ++i) {
        auto *w = new NavItem(NavItem::Kind::rail, destinations[i], m_list);
        // The position in the list is also the branch number that a tap reports.
        w->setOnPressed([this, i] { emit branchTapped(i); });
        items->insertSpacing(items->count() - 1, 14);
        items->insertWidget(items->count() - 1, w, 0, Qt::AlignHCenter);
        // 72 wide, less when a scroll bar (the list scrolled clear of a
        // snack) takes its room: narrower rather than cut.
        w->setMaximumWidth(m_width - 8);
        w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
        m_items.append(w);
    }
    orderTabs();
    fitLabels();
}

void NavRail::fitLabels()
{
    // Starting from railWidth each time lets the rail narrow again once the labels do. An item's
    // usual hint of 56 + 8 = 64 px gives 64 + 16 = 80, the plain rail; a hint of 74 widens it to
    // 90, with items up to 82.
    int width = railWidth;
    for (const NavItem *item : std::as_const(m_items))
        width = std::max(width, item->sizeHint().width() + 16);
    // An unchanged width ends here, so widthChanged() is emitted only for a real change, and after
    // m_width holds the new value.
    if (width == m_width)
        return;
    m_width = width;
    setFixedWidth(width);
    for (NavItem *item : std::as_const(m_items))
        item->setMaximumWidth(width - 8);
    emit widthChanged();
}

void NavRail::orderTabs()
{
    // Runs from both setDestinations() and setAccount(), as either may come first; the chain is
    // made once both the items and the account button exist.
    if (!m_account || m_items.isEmpty())
        return;
    QWidget *previous = m_items.first();
    for (NavItem *item : std::as_const(m_items).mid(1)) {
        setTabOrder(previous, item);
        previous = item;
    }
    setTabOrder(previous, m_account);
}

void NavRail::setAccount(const std::optional<Account> &account)
{
    if (!m_account) {
        // At the window's foot: a snack stands above it.
        auto *foot = new FootBar(this);
        auto *holder = new QVBoxLayout(foot);
        holder->setContentsMargins(0, 8, 0, 0);
        m_account = new SidebarAccount(foot);
        m_account->setCompact(true);
        m_account->setOnPressed([this] { emit accountTapped(); });
        holder->addWidget(m_account, 0, Qt::AlignHCenter);
        static_cast<QVBoxLayout *>(layout())->addWidget(foot);
        orderTabs();
    }
    // Without an account the button still stands, with an empty role text.
    m_account->setAccount(account, account ? label(account->role) : QString());
}

void NavRail::setSelected(int index)
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
}

void NavRail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    p.fillRect(rect(), c.surfaceContainerLow);
}

} // namespace vuv
