#pragma once

#include "features/shell/NavDestination.h"
#include "platform/router/ShellNavigator.h"
#include "widgets/Screen.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vuv {

class BottomBar;
class NavRail;
class ProviderContainer;
class Sidebar;

// The frame around a role's shell: the branch in front, with the role's
// destinations as a bottom bar on narrow windows, a rail on medium ones and,
// for staff from 1280 px, the collapsible sidebar. Staff also see the
// unreviewed-report count and the payroll draft tag (rail and sidebar only).
class AppShell : public Screen
{
    Q_OBJECT
public:
    AppShell(ProviderContainer &container, ShellNavigator *navigator, QList<NavDestination> destinations,
             std::optional<QList<BottomItem>> bottomItems, bool staff, QWidget *parent = nullptr);

    NavLayout navLayout() const { return m_layout; }
    bool isStaff() const { return m_staff; }
    // The destinations as shown now, indicators included.
    const QList<NavDestination> &shownDestinations() const { return m_shown; }
    QList<BottomItem> bottomItems() const;

    BottomBar *bottomBar() const { return m_bar; }
    NavRail *rail() const { return m_rail; }
    Sidebar *sidebar() const { return m_sidebar; }
    ShellNavigator *navigator() const { return m_navigator; }

    // What a tap on a destination does: shows its branch, or brings the branch
    // in front back to its first page.
    void goBranch(int index);

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    // Widened from the bottom bar while a branch only the bar leads to is in front.
    void leavePhoneOnlyBranch();
    void updateSelection();
    void applyDestinations();

    ProviderContainer &m_container;
    QPointer<ShellNavigator> m_navigator;
    QList<NavDestination> m_destinations;
    QList<NavDestination> m_shown;
    std::optional<QList<BottomItem>> m_bottomItems;
    bool m_staff;
    NavLayout m_layout = NavLayout::rail;
    BottomBar *m_bar;
    NavRail *m_rail;
    Sidebar *m_sidebar = nullptr;
};

} // namespace vuv
