/*
 * Chooses the navigation layout for a window and supplies the destination lists of the two roles.
 * A destination's position is its branch number, so reordering a list changes what its items open;
 * bottom-bar items carry their branch explicitly instead.
 */
#include "features/shell/NavDestination.h"

namespace vuv {

// Staff get the bar at 599 px, the rail from 600 and the sidebar from 1280; an employee keeps the
// rail at 1280.
NavLayout navLayoutFor(int width, bool staff)
{
    if (width < 600)
        return NavLayout::bar;
    if (width >= 1280 && staff)
        return NavLayout::sidebar;
    return NavLayout::rail;
}

QList<NavDestination> employeeDestinations()
{
    return {
        {.label = QStringLiteral("Today"), .icon = 0xE8DF},
        {.label = QStringLiteral("Reports"), .icon = 0xE873},
        {.label = QStringLiteral("Attendance"), .icon = 0xEBCC, .shortLabel = QStringLiteral("Attend.")},
        {.label = QStringLiteral("Payslips"), .icon = 0xEF6E},
        {.label = QStringLiteral("Me"), .icon = 0xF20B},
    };
}

QList<NavDestination> staffDestinations()
{
    return {
        {.label = QStringLiteral("Dashboard"), .icon = 0xE66B, .shortLabel = QStringLiteral("Home")},
        {.label = QStringLiteral("DPR Reports"), .icon = 0xE156, .shortLabel = QStringLiteral("Reports")},
        {.label = QStringLiteral("Employees"), .icon = 0xF233, .shortLabel = QStringLiteral("People")},
        {.label = QStringLiteral("Attendance"), .icon = 0xEBCC, .shortLabel = QStringLiteral("Attend.")},
        {.label = QStringLiteral("Payroll"), .icon = 0xEF63},
        {.label = QStringLiteral("Tools"), .icon = 0xEA3C},
        {.label = QStringLiteral("Settings"), .icon = 0xE8B8, .dividerBefore = true},
        {.label = QStringLiteral("Users"), .icon = 0xEF3D, .tag = QStringLiteral("Admin")},
    };
}

QList<BottomItem> staffBottomItems()
{
    return {
        {0, {.label = QStringLiteral("Home"), .icon = 0xE66B}},
        {1, {.label = QStringLiteral("Reports"), .icon = 0xE873}},
        {2, {.label = QStringLiteral("People"), .icon = 0xF233}},
        {3, {.label = QStringLiteral("Attendance"), .icon = 0xEBCC}},
        {8, {.label = QStringLiteral("More"), .icon = 0xE5D3}},
    };
}

// Works on its own copy and never removes a tag, so pass the plain list each time for "Draft" to
// disappear. Positions 1 and 4 are written, hence the check for at least five entries.
QList<NavDestination> withStaffIndicators(QList<NavDestination> destinations, const StaffNavBadges &badges)
{
    if (destinations.size() <= 4)
        return destinations;
    destinations[1].badge = badges.unreviewed;
    if (badges.payrollDraft)
        destinations[4].tag = QStringLiteral("Draft");
    return destinations;
}

int selectedBottomItem(const QList<BottomItem> &items, int branch)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].first == branch)
            return i;
    // Payroll, branch 4, has no staff item, so this gives 5 - 1 = 4, "More". An empty list gives
    // -1.
    return int(items.size()) - 1;
}

} // namespace vuv
