/*
 * Reads the arguments of a page out of its route match: the report id and the attendance day are
 * parsed, the others are handed on as text.
 */
#include "router/RouteArgs.h"

#include "Errors.h"
#include "dates/Dates.h"
#include "router/Redirects.h"

namespace vuv::routeargs {

std::optional<QString> deniedSection(const RouteMatch &match)
{
    return match.queryValue(QStringLiteral("section"));
}

qint64 reportId(const RouteMatch &match)
{
    // Uses the same check as the staff redirect, so 12 passes both, while 0 or abc passes neither.
    const auto id = reportIdOf(match.param(QStringLiteral("id")));
    if (!id)
        throw FormatError(QStringLiteral("That report link is not valid."));
    return *id;
}

std::optional<QDate> attendanceDay(const RouteMatch &match)
{
    return parseDay(match.queryValue(QStringLiteral("date")));
}

QString dayKey(const RouteMatch &match)
{
    return match.param(QStringLiteral("date"));
}

QString monthKey(const RouteMatch &match)
{
    return match.param(QStringLiteral("month"));
}

QString employeeId(const RouteMatch &match)
{
    return match.param(QStringLiteral("id"));
}

} // namespace vuv::routeargs
