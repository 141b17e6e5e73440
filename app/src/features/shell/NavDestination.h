#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vuv {

// One place the navigation leads to: destination i of a shell stands for
// branch i.
struct NavDestination
{
    QString label;
    char32_t icon = 0;
    std::optional<QString> shortLabel{}; // the rail's label when set
    std::optional<qint64> badge{};       // a count, shown only above 0
    std::optional<QString> tag{};        // a small pill after the label in the sidebar
    bool dividerBefore = false;          // the sidebar draws a line above the item

    QString railLabel() const { return shortLabel.value_or(label); }
    bool showsBadge() const { return badge.value_or(0) > 0; }
    bool operator==(const NavDestination &) const = default;
};

// A bottom-bar item and the branch it opens.
using BottomItem = QPair<int, NavDestination>;

enum class NavLayout { bar, rail, sidebar };

// Bottom bar below 600 logical pixels, the staff sidebar from 1280, else the rail.
NavLayout navLayoutFor(int width, bool staff);

QList<NavDestination> employeeDestinations();
// Branch 8 ("More") has no destination here: it is reached from the phone bar.
QList<NavDestination> staffDestinations();
QList<BottomItem> staffBottomItems();

// What the staff navigation shows next to "DPR Reports" and "Payroll".
struct StaffNavBadges
{
    bool payrollDraft = false;
    qint64 unreviewed = 0;
    bool operator==(const StaffNavBadges &) const = default;
};

// The destinations with the unreviewed count on the reports item and, while
// the month is a draft, the "Draft" tag on payroll.
QList<NavDestination> withStaffIndicators(QList<NavDestination> destinations, const StaffNavBadges &badges);

// The bottom-bar item to mark as selected: the first that opens `branch`,
// else the last ("More" for staff, whose phone bar has no item for payroll).
int selectedBottomItem(const QList<BottomItem> &items, int branch);

} // namespace vuv
