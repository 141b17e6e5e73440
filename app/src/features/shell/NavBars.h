#pragma once

#include "features/shell/NavDestination.h"
#include "models/Account.h"

#include "ui/FootBar.h"

#include <QWidget>

#include <optional>

namespace vuv {

class NavItem;
class SidebarAccount;

// The phone's bottom bar: 76 px with a line along its top; the items share
// its width equally and show their full labels. Where a larger desktop text
// makes the labels too wide for equal shares, the long ones take their room
// from the short ones; where even that leaves them too close, every label
// steps down the type scale together.
class BottomBar : public FootBar
{
    Q_OBJECT
public:
    static constexpr int barHeight = 76;

    explicit BottomBar(QWidget *parent = nullptr);

    void setItems(const QList<BottomItem> &items);
    void setSelectedItem(int index);
    int selectedItem() const;
    QList<NavItem *> items() const { return m_items; }

signals:
    // The branch of the tapped item.
    void branchTapped(int branch);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<NavItem *> m_items;
    QList<int> m_branches;

    void fitLabels();
};

// The rail at the leading edge: 80 px wide (wider where a larger desktop text
// needs it for a whole label), the brand mark, then one item per
// destination; it scrolls when they do not fit. Badges, but no tags or dividers.
// Given an account (staff), its avatar stands at the foot, the way to the
// account page as in the wide sidebar.
class NavRail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int railWidth = 80;

    explicit NavRail(QWidget *parent = nullptr);

    // The width it takes now: railWidth, or what its widest label needs.
    int currentWidth() const { return m_width; }

    void setDestinations(const QList<NavDestination> &destinations);
    // -1 selects nothing (a branch without a destination).
    void setSelected(int index);
    QList<NavItem *> items() const { return m_items; }
    // Shows the account button at the foot (made on the first call).
    void setAccount(const std::optional<Account> &account);
    SidebarAccount *accountButton() const { return m_account; }

signals:
    void branchTapped(int branch);
    void accountTapped();
    void widthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_list;
    QList<NavItem *> m_items;
    SidebarAccount *m_account = nullptr;
    int m_width = railWidth;

    void fitLabels();

    // The account stands after the destinations in the Tab order, as on screen.
    void orderTabs();
};

} // namespace vuv
