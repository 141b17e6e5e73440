#pragma once

#include "features/shell/NavDestination.h"
#include "platform/providers/Providers.h"

#include <QCoroTask>

namespace vuv {

namespace detail {
QCoro::Task<StaffNavBadges> loadStaffNavBadges(Ref ref);
}

// The unreviewed-report count and whether this month's payroll is still a
// draft, both asked of the server at once. Lives while a staff shell watches it.
extern const FutureProvider<StaffNavBadges> staffNavBadgesProvider;

} // namespace vuv
