#pragma once

#include "calendar/DayKind.h"
#include "calendar/Holiday.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace vuv {

// Which days are worked. Built by its callers, never read from a map; an
// empty calendar makes every day a working day.
struct WorkCalendar
{
    // Day key to holiday name.
    QHash<QString, QString> holidays;
    // Weekday numbers, 1 = Monday to 7 = Sunday.
    QList<int> weeklyOffs;

    // A later holiday on the same day replaces the name of an earlier one.
    static WorkCalendar build(const QList<Holiday> &holidays, const QList<int> &weeklyOffs);

    // A holiday on a weekly off is a holiday.
    DayKind kindOf(QDate date) const;
    bool operator==(const WorkCalendar &) const = default;
};

} // namespace vuv
