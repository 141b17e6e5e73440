#pragma once

// What the notifications page works out from a notification.

#include "models/AppNotification.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vuv::employee {

// The route a notification's link leads to: "today" → "/today",
// "report:<day key>" → "/reports/<day>", "payslip:<month key>" →
// "/payslips/<month>". The rest of a link must read as a key of its kind;
// anything else leads nowhere.
std::optional<QString> routeForLink(const QString &link);

// The local day of a notification's time; none when it does not read.
std::optional<QDate> localDayOf(const AppNotification &n);

struct NotificationGroups
{
    QList<AppNotification> today;
    QList<AppNotification> earlier; // also those whose time does not read
};
NotificationGroups groupByDay(const QList<AppNotification> &feed, QDate today);

// The row's title: the pet's name before a reminder's title.
QString notificationTitle(const AppNotification &n, const QString &petName);
// The body (in curly quotes for a comment, a reply or a report sent back) and
// the time ("h:mm a" today, else "d MMM"), joined with " · ".
QString notificationDetail(const AppNotification &n, QDate today);
// Its two parts: the body as shown (empty when none) and the time (empty when
// it does not read).
QString notificationBody(const AppNotification &n);
QString notificationTime(const AppNotification &n, QDate today);

} // namespace vuv::employee
