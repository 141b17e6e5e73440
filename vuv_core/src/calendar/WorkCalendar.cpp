/*
 * Classifies a date by its day key among the holidays, then by its weekday number.
 */
#include "calendar/WorkCalendar.h"

#include "dates/Dates.h"

namespace vuv {

WorkCalendar WorkCalendar::build(const QList<Holiday> &holidays, const QList<int> &weeklyOffs)
{
    WorkCalendar calendar;
    for (const Holiday &h : holidays)
        calendar.holidays.insert(h.date, h.name);
    calendar.weeklyOffs = weeklyOffs;
    return calendar;
}

DayKind WorkCalendar::kindOf(QDate date) const
{
    // Matches only holidays whose date text is exactly what formatDay writes, such as 2024-01-05.
    if (holidays.contains(formatDay(date)))
        return DayKind::holiday;
    if (weeklyOffs.contains(date.dayOfWeek()))
        return DayKind::weeklyOff;
    return DayKind::working;
}

} // namespace vuv
