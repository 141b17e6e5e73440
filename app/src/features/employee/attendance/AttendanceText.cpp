/*
 * Works out the limits, rows and wording of the attendance page from plain records, without
 * drawing anything. The functions keep no state, and the ones that depend on the day or the time
 * take it as an argument, so equal input gives equal text.
 */
#include "features/employee/attendance/AttendanceText.h"

#include "dates/Dates.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/widgets/EmployeeText.h"
#include "ui/AttendanceUi.h"

#include <algorithm>

namespace vuv::employee {

namespace {

// The sign is added after rounding: -2.5 gives U+2212 and "2.5", while -0.04 rounds to "0.0" and
// stays without a sign.
QString oneDecimal(double value)
{
    const QString text = QString::number(std::abs(value), 'f', 1);
    // "-0.0" is not a value anyone has.
    return value < 0 && text != u"0.0" ? QStringLiteral("\u2212") + text : text;
}

} // namespace

QDate oldestAttendanceMonth(QDate today)
{
    return QDate(fyStartYear(today) - 1, 4, 1);
}

std::optional<QDate> steppedMonth(QDate month, int step, QDate today)
{
    // Both limits are tested on the month it starts from, which is enough for steps of one. Any
    // day of the current month is on or after its first, so it refuses a step forward.
    const QDate current(today.year(), today.month(), 1);
    if (step > 0 && month >= current)
        return std::nullopt;
    if (step < 0 && month <= oldestAttendanceMonth(today))
        return std::nullopt;
    return QDate(month.year(), month.month(), 1).addMonths(step);
}

QString overtimeText(qint64 minutes)
{
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u'h';
    return hoursMinutes(int(minutes));
}

QHash<QString, AttendanceDay> daysByKey(const QList<AttendanceDay> &days)
{
    QHash<QString, AttendanceDay> map;
    for (const AttendanceDay &day : days)
        map.insert(day.date, day);
    return map;
}

QList<Holiday> holidaysOf(const QList<Holiday> &holidays, const QString &monthKey)
{
    QList<Holiday> out;
    // The dash makes the whole month match: a key "2026-1" would not take in "2026-10-02".
    for (const Holiday &holiday : holidays)
        if (holiday.date.startsWith(monthKey + u'-') && parseDay(holiday.date))
            out.append(holiday);
    // Stable, so holidays on the same date keep the order they came in.
    std::stable_sort(out.begin(), out.end(), [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
    return out;
}

QList<ElLine> elLines(const ElBalance &b)
{
    QList<ElLine> lines;
    // With 3 carried over and an opening of 12, the card gets just the carried-over row; with
    // neither above 0 it starts at the earned row.
    if (b.carriedOver > 0)
        lines.append({QStringLiteral("Carried over from ") + fyLabel(int(b.fy) - 1), oneDecimal(b.carriedOver)});
    else if (b.opening > 0)
        lines.append({QStringLiteral("Opening balance"), oneDecimal(b.opening)});
    lines.append({QStringLiteral("Earned so far"), oneDecimal(b.earned)});
    lines.append({QStringLiteral("Used"), oneDecimal(b.used)});
    lines.append({QStringLiteral("Remaining"), oneDecimal(b.remaining()), true});
    return lines;
}

qreal elShareLeft(const ElBalance &b)
{
    const double total = b.opening + b.earned;
    if (total <= 0)
        return 0;
    // Opening 6, earned 6 and used 3 leave 9 / 12 = 0.75; using 15 would give -0.25, which is held
    // at 0.
    return std::clamp((total - b.used) / total, 0.0, 1.0);
}

QString elCentre(const ElBalance &b)
{
    const QString text = dayCount(std::abs(b.remaining()));
    return b.remaining() < 0 ? QStringLiteral("\u2212") + text : text;
}

TodayText todayText(const AttendanceDay &day, const QDateTime &now)
{
    if (!day.code)
        return {QStringLiteral("–"), QStringLiteral("Today · not marked yet"),
                QStringLiteral("HR marks attendance through the day")};
    const AttendanceCode code = *day.code;
    const QString badge = AttendanceUi::display(code);
    if (!isWorking(code))
        return {badge, QStringLiteral("Today · ") + label(code),
                AttendanceUi::chipLabel(code) +
                    (isPaid(code) ? QStringLiteral(" · paid") : QStringLiteral(" · unpaid"))};

    std::optional<qint64> worked = day.workedMinutes;
    const std::optional<int> in = parseTimeOfDay(day.inTime);
    // An out-time that is present but empty also ends the pending state, though it adds no "out"
    // part below.
    const bool pending = !day.outTime && in.has_value();
    if (pending) {
        const int clock = now.time().hour() * 60 + now.time().minute();
        // In at 09:30 (570) and now 11:45 (705) gives 135 minutes, in place of any recorded value.
        // An in-time later than the clock gives 0.
        worked = std::clamp<qint64>(clock - *in, 0, 1440);
    }
    const QString title = QStringLiteral("Today · ") + (worked ? hoursMinutes(int(*worked)) : label(code));
    QStringList parts;
    if (day.inTime && !day.inTime->isEmpty())
        parts << QStringLiteral("In ") + *day.inTime;
    if (pending)
        parts << QStringLiteral("out pending");
    else if (day.outTime && !day.outTime->isEmpty())
        parts << QStringLiteral("out ") + *day.outTime;
    if (pending)
        parts << hoursMinutes(int(*worked)) + QStringLiteral(" so far");
    if (day.late)
        parts << QStringLiteral("late");
    return {badge, title, parts.join(QStringLiteral(" · "))};
}

} // namespace vuv::employee
