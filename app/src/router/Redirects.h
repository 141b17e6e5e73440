#pragma once

#include "state/SessionState.h"

#include <QString>

#include <optional>

namespace vuv {

// The staff sections that a path's second segment names ("/hr/<segment>"),
// with the title an employee is told about on the denied page.
struct StaffSection
{
    QString segment;
    QString title;
};
const QList<StaffSection> &staffSections();
std::optional<QString> sectionTitle(const QString &segment);

// A path belongs to the employee's pages when it equals one of their prefixes
// or continues one with "/" ("/reports/2025-01-31", not "/reportsx").
bool isEmployeePath(const QString &path);

// The integer id of a report as it appears in "/hr/inbox/<id>"; nothing for
// anything that is not a positive decimal number.
std::optional<qint64> reportIdOf(const QString &segment);

// Where a location must lead instead for this session, or nothing to stay.
// Only the path is examined. No session value means the session is not known
// yet: nothing moves until it is.
std::optional<QString> redirectFor(const std::optional<SessionState> &session, const QString &location);

} // namespace vuv
