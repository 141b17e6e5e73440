#include "features/staff/widgets/import/PunchReasons.h"

#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "text/ShownText.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace vuv::staff {

namespace {

std::optional<QDate> dayKeyOf(const std::optional<QString> &text)
{
    if (!text || text->size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

bool hasLeft(const Employee &e)
{
    return !e.active || e.leavingDate.has_value();
}

} // namespace

void PunchSkips::add(const PunchRowResult &row)
{
    if (row.status == u"matched" || row.status == u"no_out" || row.status == u"locked")
        return;
    // An ID that matched no one is said first: its date is of no use.
    if (!row.employee && row.status != u"invalid") {
        ++unknownIds;
    } else if (!dayKeyOf(row.date)) {
        ++badDates;
    } else if (row.employee) {
        Refused &refusedFor = refused[row.employee->id];
        refusedFor.employee = *row.employee;
        ++refusedFor.rows;
    } else {
        ++unreadable;
    }
}

QString punchRowReason(const PunchRowResult &row, const PunchPeople &people)
{
    // An unknown ID says so in its employee cell.
    if (row.status == u"matched" || row.status == u"no_out" || row.status == u"locked" ||
        (!row.employee && row.status != u"invalid"))
        return {};
    const std::optional<QDate> day = dayKeyOf(row.date);
    if (!day)
        return row.date && !row.date->isEmpty()
                   ? QStringLiteral("Bad date: %1 can't be read").arg(shownLine(*row.date, 24))
                   : QStringLiteral("Bad date: the row has none");
    if (!row.employee)
        return QStringLiteral("No time could be read");
    const auto found = people.constFind(row.employee->id);
    if (found == people.cend())
        return QStringLiteral("Not taken for this employee");
    const Employee &e = *found;
    const QString id = shownLine(row.id, 24);
    if (hasLeft(e)) {
        const std::optional<QDate> left = dayKeyOf(e.leavingDate);
        return left ? QStringLiteral("Left on %1; ID %2 is still theirs").arg(dateShort(*left), id)
                    : QStringLiteral("Has left; ID %1 is still theirs").arg(id);
    }
    if (const std::optional<QDate> joined = dayKeyOf(e.joiningDate); joined && *day < *joined)
        return QStringLiteral("Joined on %1, after this day").arg(dateShort(*joined));
    return QStringLiteral("Not taken for this employee");
}

QString punchSkipsCaption(const PunchSkips &skips, const PunchPeople &people)
{
    const QString unmatched = QString::fromUtf8("unmatched \u00b7 ");
    qint64 leftRows = 0;
    qint64 otherRows = 0;
    QStringList leavers;
    for (const PunchSkips::Refused &refused : skips.refused) {
        const auto found = people.constFind(refused.employee.id);
        if (found != people.cend() && hasLeft(*found)) {
            leftRows += refused.rows;
            leavers.append(refused.employee.name);
        } else {
            otherRows += refused.rows;
        }
    }
    if (leftRows + otherRows + skips.badDates + skips.unreadable == 0)
        return skips.unknownIds > 0 ? unmatched + QStringLiteral("unknown IDs") : QString();
    QStringList parts;
    if (skips.unknownIds > 0)
        parts.append(counted(skips.unknownIds, QStringLiteral("unknown ID")));
    if (leftRows > 0)
        parts.append(leavers.size() == 1
                         ? grouped(leftRows) +
                               QStringLiteral(" under the ID of %1, who has left").arg(shownLine(leavers.first(), 40))
                         : grouped(leftRows) + QStringLiteral(" under IDs of employees who have left"));
    if (otherRows > 0)
        parts.append(grouped(otherRows) + QStringLiteral(" not taken for their employee"));
    if (skips.badDates > 0)
        parts.append(counted(skips.badDates, QStringLiteral("bad date")));
    if (skips.unreadable > 0)
        parts.append(counted(skips.unreadable, QStringLiteral("row"), QStringLiteral("rows")) +
                     QStringLiteral(" without a time"));
    return unmatched + parts.join(QStringLiteral(", "));
}

} // namespace vuv::staff
