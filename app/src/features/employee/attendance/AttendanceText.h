#pragma once

// What the attendance page works out from a month before it draws it.

#include "attendance/AttendanceDay.h"
#include "calendar/Holiday.h"
#include "data/api/AccountRecords.h"
#include "leave/ElBalance.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vuv::employee {

// The first month the page goes back to: April of the year before the
// current financial year starts (January 2026 → April 2024).
QDate oldestAttendanceMonth(QDate today);
// The month `step` months from `month` when the page may show it (not after
// today's month, not before the oldest), else none.
std::optional<QDate> steppedMonth(QDate month, int step, QDate today);

// Overtime as the counts show it: whole hours "2h" (also "0h"), else "1h 30m".
QString overtimeText(qint64 minutes);

// The month's days by day key; a later entry of a day replaces an earlier one.
QHash<QString, AttendanceDay> daysByKey(const QList<AttendanceDay> &days);
// The holidays dated in `monthKey`, earliest first; one whose date does not
// read is left out.
QList<Holiday> holidaysOf(const QList<Holiday> &holidays, const QString &monthKey);

struct ElLine
{
    QString label;
    QString value;
    bool primary = false;
    bool operator==(const ElLine &) const = default;
};
// The earned-leave card's rows: the carried-over row (beats the opening one)
// or the opening balance when above 0, then earned, used and remaining, each
// with one decimal; a negative remaining value takes the minus sign U+2212.
QList<ElLine> elLines(const ElBalance &balance);
// The share of the year's leave that is left, 0 to 1 (0 without any leave).
qreal elShareLeft(const ElBalance &balance);
// The ring's centre: the days left, whole or with one decimal.
QString elCentre(const ElBalance &balance);

// Today's card: the badge, the title and the detail (empty: no line). The
// pending worked time is counted from the in-time to `now`.
struct TodayText
{
    QString badge;
    QString title;
    QString detail;
    bool operator==(const TodayText &) const = default;
};
TodayText todayText(const AttendanceDay &day, const QDateTime &now);

} // namespace vuv::employee
