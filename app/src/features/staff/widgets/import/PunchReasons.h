#pragma once

// Why the server would not take a row of the punch import, as the preview
// says it. The server answers a status and, where an ID matched, the
// employee; the row's own date and times and the directory's record of that
// employee (who has left, who joined when) tell the reason. A device may hand
// a leaver's number to a joiner: the joiner's punches then come back as the
// leaver's, refused, and the person must see that rather than "a bad date".

#include "data/api/AttendanceRecords.h"
#include "models/Employee.h"

#include <QHash>
#include <QString>

namespace vuv::staff {

// The rows of an answer the server would not take, counted by what their
// own fields say, over every row (the preview keeps only the first ones).
struct PunchSkips
{
    // Matched no employee.
    qint64 unknownIds = 0;
    // No date, or one that is no day.
    qint64 badDates = 0;
    // Neither, and no employee: a row the server could not read.
    qint64 unreadable = 0;
    // Refused for an employee the ID matched, by that employee's id: the
    // employee and how many rows.
    struct Refused
    {
        EmployeeRef employee;
        qint64 rows = 0;
    };
    QHash<QString, Refused> refused;

    void add(const PunchRowResult &row);
    bool operator==(const PunchSkips &) const = default;
};

// The directory's records of the employees rows were refused for, by id.
using PunchPeople = QHash<QString, Employee>;

// The reason shown under a skipped row's employee cell; "" for a row that
// needs none (matched, no out punch, a locked month, an unknown ID: its cell
// says "Unknown ID").
QString punchRowReason(const PunchRowResult &row, const PunchPeople &people);

// The caption of the preview's count of rows not imported: "unmatched ·
// unknown IDs" when that is all they are, else what they are, counted
// ("unmatched · 9 under the ID of Ravi Kumar, who has left, 1 bad date");
// "" when no row was counted.
QString punchSkipsCaption(const PunchSkips &skips, const PunchPeople &people);

} // namespace vuv::staff
