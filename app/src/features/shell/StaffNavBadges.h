#pragma once

#include "features/shell/NavDestination.h"
#include "platform/providers/Providers.h"

#include <QCoroTask>

namespace vuv {

namespace detail {
QCoro::Task<StaffNavBadges> loadStaffNavBadges(Ref ref);
}

// The unreviewed-report count and whether this month's payroll is still a
// draft, both asked at once; the register comes from payrollProvider, the
// copy the payroll page shows. Lives while a staff shell watches it.
extern const FutureProvider<StaffNavBadges> staffNavBadgesProvider;

// Asks the server for both indicators again (a navigation tap).
void refreshStaffNavBadges(ProviderContainer &container);
// Asks the count of reports to review again (a review, an approval, a report
// sent back changed it); the tag follows.
void refreshStaffReportCount(ProviderContainer &container);

} // namespace vuv
