#pragma once

// How each route's arguments are read from its match: one function per
// argument, used both by the route table when it builds the page and by the
// live page when the router hands it new arguments (RoutePage::setRouteArgs),
// so the two paths cannot disagree. A bad argument throws FormatError with
// the text the router's error page shows; neither path checks it again.
//
//   void StaffReportScreen::setRouteArgs(const RouteMatch &match) { show(routeargs::reportId(match)); }

#include "platform/router/RouteTypes.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vuv::routeargs {

// "/denied?section=…": the section a staff link named; shown as plain text.
std::optional<QString> deniedSection(const RouteMatch &match);
// "/hr/inbox/:id": a report id; throws FormatError for anything else.
qint64 reportId(const RouteMatch &match);
// "/hr/attendance?date=…": the day, none when absent or not a day.
std::optional<QDate> attendanceDay(const RouteMatch &match);
// "/dpr/:date", "/reports/:date": the day key as the link wrote it.
QString dayKey(const RouteMatch &match);
// "/payslips/:month": the month key as the link wrote it.
QString monthKey(const RouteMatch &match);
// "/hr/employees/:id".
QString employeeId(const RouteMatch &match);

} // namespace vuv::routeargs
