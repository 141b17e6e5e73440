/*
 * Lays out one navigation control, a bottom bar, a rail or a sidebar, beside the navigator that
 * holds the pages, chosen by the shell's width and whether it serves staff. Taps on any of them go
 * through goBranch to the navigator, whose index change comes back to updateSelection, so the
 * controls mark the same branch. Staff shells also watch the container for the sidebar's collapsed
 * state, the account and the badges. Width changes of the rail or sidebar run the layout again.
 */
#include "features/shell/AppShell.h"

#include "features/shell/NavBars.h"
#include "features/shell/Sidebar.h"
#include "features/shell/StaffNavBadges.h"
#include "platform/router/ShellNavigator.h"
#include "state/SessionController.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QResizeEvent>

namespace vuv {

AppShell::AppShell(ProviderContainer &container, ShellNavigator *navigator, QList<NavDestination> destinations,
                   std::optional<QList<BottomItem>> bottomItems, bool staff, QWidget *parent)
    : Screen(&container, parent), m_container(container), m_navigator(navigator),
      m_destinations(std::move(destinations)), m_shown(m_destinations), m_bottomItems(std::move(bottomItems)),
      m_staff(staff), m_bar(new BottomBar(this)), m_rail(new NavRail(this))
{
    followTheme(this);
    // The shell becomes the navigator's Qt parent, so it deletes it and can place it in its own
    // coordinates. The navigator must not be null here, though later methods check for it.
    m_navigator->setParent(this);
    m_bar->setItems(this->bottomItems());
    connect(m_bar, &BottomBar::branchTapped, this, &AppShell::goBranch);
    connect(m_rail, &NavRail::branchTapped, this, &AppShell::goBranch);
    connect(m_rail, &NavRail::widthChanged, this, &AppShell::relayout);
    connect(m_navigator, &ShellNavigator::currentIndexChanged, this, &AppShell::updateSelection);

    if (m_staff) {
        m_sidebar = new Sidebar(this);
        connect(m_sidebar, &Sidebar::branchTapped, this, &AppShell::goBranch);
        connect(m_sidebar, &Sidebar::accountTapped, this, [this] { go(QStringLiteral("/hr/more/account")); });
        // The rail has no room for the account's name, but the way there stays.
        connect(m_rail, &NavRail::accountTapped, this, [this] { go(QStringLiteral("/hr/more/account")); });
        m_rail->setAccount(std::nullopt);
        connect(m_sidebar, &Sidebar::toggleRequested, this,
                [this] { m_container.notifier(sidebarCollapsedProvider).toggle(); });
        connect(m_sidebar, &Sidebar::widthChanged, this, &AppShell::relayout);
    }
    applyDestinations();
    relayout();
    attachWhenReady();
}

void AppShell::attached(ProviderContainer &container)
{
    // Only staff shells have a sidebar; returning here is what lets the callbacks below use
    // m_sidebar unchecked.
    if (!m_staff)
        return;
    container.watch(this, sidebarCollapsedProvider, [this](bool collapsed) { m_sidebar->setCollapsed(collapsed); });
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &session) {
        const SessionState *s = session.valueOrNull();
        m_sidebar->setAccount(s ? s->account : std::nullopt);
        m_rail->setAccount(s ? s->account : std::nullopt);
    });
    // The last indicators that loaded stay while a reload runs or after it
    // failed; without any the destinations show as they are.
    container.watch(this, staffNavBadgesProvider, [this](const AsyncValue<StaffNavBadges> &badges) {
        // Indicators are put on the plain m_destinations each time, not on m_shown, so old ones
        // never pile up.
        m_shown = badges.hasValue() ? withStaffIndicators(m_destinations, badges.value()) : m_destinations;
        applyDestinations();
    });
}

QList<BottomItem> AppShell::bottomItems() const
{
    // Without a list of its own the bar shows each destination under its index: three destinations
    // give branches 0, 1 and 2.
    if (m_bottomItems)
        return *m_bottomItems;
    QList<BottomItem> items;
    for (int i = 0; i < m_destinations.size(); ++i)
        items.append({i, m_destinations[i]});
    return items;
}

void AppShell::goBranch(int index)
{
    if (!m_navigator)
        return;
    // Every staff tap asks for fresh badges, even one on the branch already in front.
    if (m_staff)
        refreshStaffNavBadges(m_container);
    // The second argument is true only when the tapped branch is already the current one.
    m_navigator->goBranch(index, index == m_navigator->currentIndex());
}

void AppShell::applyDestinations()
{
    m_rail->setDestinations(m_shown);
    if (m_sidebar)
        m_sidebar->setDestinations(m_shown);
    updateSelection();
}

void AppShell::updateSelection()
{
    const int current = m_navigator ? m_navigator->currentIndex() : -1;
    // A branch that only the bar lists has an index past the destinations: with four of them,
    // index 4 becomes -1 for the rail and sidebar, while the bar still gets 4.
    const int destination = current >= 0 && current < m_shown.size() ? current : -1;
    m_bar->setSelectedItem(selectedBottomItem(bottomItems(), current));
    m_rail->setSelected(destination);
    if (m_sidebar)
        m_sidebar->setSelected(destination);
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    // Kept before relayout() overwrites m_layout, since the check below needs both layouts.
    const NavLayout before = m_layout;
    relayout();
    // A widget's first resize carries an invalid old size, so the initial layout does not count as
    // widening and leaves the chosen branch alone.
    if (before == NavLayout::bar && m_layout != NavLayout::bar && event->oldSize().width() > 0 && isVisible())
        leavePhoneOnlyBranch();
}

void AppShell::leavePhoneOnlyBranch()
{
    // The bar's "More" page has no place among the rail's or the sidebar's
    // destinations: widened there, the window would show a page that nothing
    // around it names. It lands on the first destination, chosen. A page
    // opened from it (the account) stays: the sidebar leads there too.
    const int current = m_navigator ? m_navigator->currentIndex() : -1;
    // With four destinations, index 4 on its first page moves to branch 0; index 2, or a page
    // opened deeper in branch 4, stays.
    if (current < 0 || current < m_destinations.size() || !m_navigator->atFirstPage(current) ||
        m_destinations.isEmpty())
        return;
    goBranch(0);
}

void AppShell::relayout()
{
    m_layout = navLayoutFor(width(), m_staff);
    m_bar->setVisible(m_layout == NavLayout::bar);
    m_rail->setVisible(m_layout == NavLayout::rail);
    if (m_sidebar)
        m_sidebar->setVisible(m_layout == NavLayout::sidebar);
    if (!m_navigator)
        return;
    switch (m_layout) {
    case NavLayout::bar:
        m_bar->setGeometry(0, height() - BottomBar::barHeight, width(), BottomBar::barHeight);
        m_navigator->setGeometry(0, 0, width(), height() - BottomBar::barHeight);
        break;
    case NavLayout::rail:
        m_rail->setGeometry(0, 0, m_rail->currentWidth(), height());
        m_navigator->setGeometry(m_rail->currentWidth(), 0, width() - m_rail->currentWidth(), height());
        break;
    // Needs m_sidebar, which exists only when m_staff is true, so navLayoutFor must give this
    // layout to staff alone.
    case NavLayout::sidebar: {
        const int w = m_sidebar->currentWidth();
        m_sidebar->setGeometry(0, 0, w, height());
        m_navigator->setGeometry(w, 0, width() - w, height());
        break;
    }
    }
}

void AppShell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

} // namespace vuv
