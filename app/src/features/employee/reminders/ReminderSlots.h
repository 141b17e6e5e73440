#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace vuv::employee {

// The instants of the coming seven days' reminders, in day order: the time of
// day "HH:mm" (an unreadable hour reads as 18, minute as 30, and anything after
// 21:00 as 21:00) on each day from today that is not a weekly off (1 Monday …
// 7 Sunday) and not in `skip` (day keys), and only those later than `now`.
QList<QDateTime> reminderSlots(const QString &time, const QDateTime &now, const QSet<QString> &skip,
                               const QList<qint64> &weeklyOffs);

// What a reminder says for the current streak.
QString reminderBody(qint64 streak);

} // namespace vuv::employee
