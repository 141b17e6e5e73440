/*
 * Works out a notification's route, day group and texts from its raw fields. The functions keep no
 * state between calls but two fixed date patterns, and take today as an argument, so the caller
 * can judge a whole feed against one day. A time that does not parse is left out of the text.
 */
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
        // Skips the seven characters of the prefix; the payslip branch skips eight.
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
    // An empty day never equals today, so an unreadable time lands in the earlier group. Each
    // group keeps the feed's order.
    for (const AppNotification &n : feed)
        (localDayOf(n) == today ? groups.today : groups.earlier).append(n);
    return groups;
}

QString notificationTitle(const AppNotification &n, const QString &petName)
{
    return n.kind == u"reminder" ? petName + QStringLiteral(": ") + n.title : n.title;
}

QString notificationBody(const AppNotification &n)
{
    if (n.body.isEmpty())
        return {};
    const bool quoted = n.kind == u"comment" || n.kind == u"sent_back" || n.kind == u"reply";
    return quoted ? QStringLiteral("\u201C") + n.body + QStringLiteral("\u201D") : n.body;
}

QString notificationTime(const AppNotification &n, QDate today)
{
    static const DatePattern clock(u"h:mm a");
    static const DatePattern day(u"d MMM");
    const std::optional<QDateTime> at = parseInstant(n.createdAt);
    if (!at)
        return {};
    // With today 4 June, 14:05 today reads "2:05 PM" and any time on 3 June reads "3 Jun".
    return dayOnly(*at) == today ? clock.format(at->time()) : day.format(dayOnly(*at));
}

// NotificationRow::detailFor() joins the same parts with the same separator, while the row's
// height is measured from this text, so the two must stay alike.
QString notificationDetail(const AppNotification &n, QDate today)
{
    QStringList parts;
    if (const QString body = notificationBody(n); !body.isEmpty())
        parts << body;
    if (const QString time = notificationTime(n, today); !time.isEmpty())
        parts << time;
    return parts.join(QStringLiteral(" · "));
}

} // namespace vuv::employee
