/*
 * Works out when the coming week's reminders fall and what they say, from its arguments alone: the
 * current time is passed in, so equal input gives equal slots.
 */
#include "features/employee/reminders/ReminderSlots.h"

#include "dates/Dates.h"

#include <optional>

namespace vuv::employee {

namespace {

std::optional<int> piece(const QStringList &pieces, int index)
{
    if (index >= pieces.size())
        return std::nullopt;
    bool ok = false;
    const int value = pieces.at(index).trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

QList<QDateTime> reminderSlots(const QString &time, const QDateTime &now, const QSet<QString> &skip,
                               const QList<qint64> &weeklyOffs)
{
    // The time is never rejected: "9" gives 9:30, "x:15" gives 18:15, and "25:10" is clamped to
    // 23:10 and then becomes 21:00.
    const QStringList pieces = time.split(u':');
    int hour = std::clamp(piece(pieces, 0).value_or(18), 0, 23);
    int minute = std::clamp(piece(pieces, 1).value_or(30), 0, 59);
    // Nobody is nudged about work late in the evening.
    if (hour > 21 || (hour == 21 && minute > 0)) {
        hour = 21;
        minute = 0;
    }
    QList<QDateTime> times;
    for (int i = 0; i < 7; ++i) {
        const QDate day = now.date().addDays(i);
        if (weeklyOffs.contains(day.dayOfWeek()) || skip.contains(formatDay(day)))
            continue;
        const QDateTime at(day, QTime(hour, minute));
        // Can only drop today's slot: at exactly 18:30 an 18:30 reminder is no longer ahead.
        if (at > now)
            times << at;
    }
    return times;
}

QString reminderBody(qint64 streak)
{
    if (streak < 1)
        return QStringLiteral("It takes about two minutes.");
    return QStringLiteral("Keep your %1-day streak going.").arg(streak);
}

} // namespace vuv::employee
