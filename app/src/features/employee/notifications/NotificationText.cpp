#include "features/employee/notifications/NotificationText.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"

namespace vuv::employee {

std::optional<QString> routeForLink(const QString &link)
{
    if (link == u"today")
        return QStringLiteral("/today");
    // The rest of a link becomes a path segment: only a real key may.
    if (link.startsWith(u"report:")) {
        const QString day = link.mid(7);
        if (parseDay(day))
            return QStringLiteral("/reports/") + day;
        return std::nullopt;
    }
    if (link.startsWith(u"payslip:")) {
        const QString month = link.mid(8);
        if (parseMonth(month))
            return QStringLiteral("/payslips/") + month;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QDate> localDayOf(const AppNotification &n)
{
    const std::optional<QDateTime> at = parseInstant(n.createdAt);
    if (!at)
        return std::nullopt;
    return dayOnly(*at);
}

NotificationGroups groupByDay(const QList<AppNotification> &feed, QDate today)
{
    NotificationGroups groups;
    for (const AppNotification &n : feed)
        (localDayOf(n) == today ? groups.today : groups.earlier).append(n);
    return groups;
}

QString notificationTitle(const AppNotification &n, const QString &petName)
{
    return n.kind == u"reminder" ? petName + QStringLiteral(": ") + n.title : n.title;
}

QString notificationDetail(const AppNotification &n, QDate today)
{
    static const DatePattern clock(u"h:mm a");
    static const DatePattern day(u"d MMM");
    QStringList parts;
    if (!n.body.isEmpty()) {
        const bool quoted = n.kind == u"comment" || n.kind == u"sent_back" || n.kind == u"reply";
        parts << (quoted ? QStringLiteral("\u201C") + n.body + QStringLiteral("\u201D") : n.body);
    }
    if (const std::optional<QDateTime> at = parseInstant(n.createdAt))
        parts << (dayOnly(*at) == today ? clock.format(at->time()) : day.format(dayOnly(*at)));
    return parts.join(QStringLiteral(" · "));
}

} // namespace vuv::employee
