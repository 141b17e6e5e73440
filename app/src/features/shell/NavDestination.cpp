#include "features/shell/NavDestination.h"

namespace vuv {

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
        {QStringLiteral("Today"), 0xE8DF},
        {QStringLiteral("Reports"), 0xE873},
        {QStringLiteral("Attendance"), 0xEBCC, QStringLiteral("Attend.")},
        {QStringLiteral("Payslips"), 0xEF6E},
        {QStringLiteral("Me"), 0xF20B},
    };
}

QList<NavDestination> staffDestinations()
{
    return {
        {QStringLiteral("Dashboard"), 0xE66B, QStringLiteral("Home")},
        {QStringLiteral("DPR Reports"), 0xE156, QStringLiteral("Reports")},
        {QStringLiteral("Employees"), 0xF233, QStringLiteral("People")},
        {QStringLiteral("Attendance"), 0xEBCC, QStringLiteral("Attend.")},
        {QStringLiteral("Payroll"), 0xEF63},
        {QStringLiteral("Tools"), 0xEA3C},
        {QStringLiteral("Settings"), 0xE8B8, std::nullopt, std::nullopt, std::nullopt, true},
        {QStringLiteral("Users"), 0xEF3D, std::nullopt, std::nullopt, QStringLiteral("Admin")},
    };
}

QList<BottomItem> staffBottomItems()
{
    return {
        {0, {QStringLiteral("Home"), 0xE66B}},
        {1, {QStringLiteral("Reports"), 0xE873}},
        {2, {QStringLiteral("People"), 0xF233}},
        {3, {QStringLiteral("Attendance"), 0xEBCC}},
        {8, {QStringLiteral("More"), 0xE5D3}},
    };
}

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
    return int(items.size()) - 1;
}

} // namespace vuv
