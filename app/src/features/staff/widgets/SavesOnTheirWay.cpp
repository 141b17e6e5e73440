/*
 * Looks up the writes still in flight for a kind of record and turns their labels into a sentence
 * saying why an export is held back. The three ...NotExportedYet() functions join the two halves:
 * they collect labels through labelsUnder(), return nullopt when there are none, and otherwise
 * pass them to the matching text function.
 */
#include "features/staff/widgets/SavesOnTheirWay.h"

#include "widgets/WritesInFlight.h"

namespace vuv::staff {

using namespace Qt::StringLiterals;

namespace {

// Each label is listed once, in the order first met, so two saves for one person still read as one
// name and keep the singular sentence. A null `writes` counts as nothing on its way.
QStringList labelsUnder(const WritesInFlight *writes, const QString &prefix)
{
    QStringList names;
    if (!writes)
        return names;
    for (const WriteInFlight &w : writes->under(prefix))
        if (!w.label.isEmpty() && !names.contains(w.label))
            names << w.label;
    return names;
}

// Needs at least one name, since last() on an empty list is invalid. One name stands alone; Asha,
// Meena and Ravi become "Asha, Meena and Ravi".
QString whoOf(const QStringList &names)
{
    QString who = names.last();
    if (names.size() > 1)
        who = names.mid(0, names.size() - 1).join(u", "_s) + u" and "_s + who;
    return who;
}

} // namespace

QStringList adjustmentsOnTheirWay(const WritesInFlight *writes, const QString &month)
{
    return labelsUnder(writes, recordsOfMonthAdjustments(month));
}

QStringList attendanceOnItsWay(const WritesInFlight *writes, const QString &month)
{
    return labelsUnder(writes, recordsOfAttendanceMonth(month));
}

QStringList employeesOnTheirWay(const WritesInFlight *writes)
{
    return labelsUnder(writes, recordsOfEmployees());
}

// `names` must not be empty, as whoOf() requires; the same holds for the two text functions below.
QString adjustmentsStillSavingText(const QStringList &names)
{
    const QString who = whoOf(names);
    return names.size() == 1 ? u"Not exported: the adjustment for "_s + who + u" is still being saved."_s
                             : u"Not exported: the adjustments for "_s + who + u" are still being saved."_s;
}

QString profilesStillSavingText(const QStringList &names)
{
    const QString who = whoOf(names);
    return names.size() == 1 ? u"Not exported: the profile of "_s + who + u" is still being saved."_s
                             : u"Not exported: the profiles of "_s + who + u" are still being saved."_s;
}

QString attendanceStillSavingText(const QStringList &days)
{
    const QString which = whoOf(days);
    return days.size() == 1 ? u"Not exported: the attendance of "_s + which + u" is still being saved."_s
                            : u"Not exported: the attendance of "_s + which + u" are still being saved."_s;
}

std::optional<QString> payrollNotExportedYet(const WritesInFlight *writes, const QString &month)
{
    const QStringList names = adjustmentsOnTheirWay(writes, month);
    // This return also keeps the empty list away from the text function, which cannot take one.
    if (names.isEmpty())
        return std::nullopt;
    return adjustmentsStillSavingText(names);
}

std::optional<QString> employeesNotExportedYet(const WritesInFlight *writes)
{
    const QStringList names = employeesOnTheirWay(writes);
    if (names.isEmpty())
        return std::nullopt;
    return profilesStillSavingText(names);
}

std::optional<QString> attendanceNotExportedYet(const WritesInFlight *writes, const QString &month)
{
    const QStringList days = attendanceOnItsWay(writes, month);
    if (days.isEmpty())
        return std::nullopt;
    return attendanceStillSavingText(days);
}

} // namespace vuv::staff
