/*
 * Reads and writes one month's payroll: its status, month constants, employee lines, totals and
 * the people whose attendance is still unmarked. Lines and totals are read by their own types and
 * stored side by side, with no check here that they agree. The one value worked out from the lines
 * is the statutory flag.
 */
#include "payroll/PayrollRegister.h"

#include "Json.h"

#include <QJsonArray>

#include <algorithm>

namespace vuv {

using namespace Qt::StringLiterals;

UnmarkedEmployee UnmarkedEmployee::fromJson(const QJsonObject &o)
{
    QStringList days;
    const QJsonArray list = json::requireArray(o, u"days"_s);
    // Each entry is converted with its position in the label, such as "days[2]" for the third, so
    // that a bad entry can be told apart from its neighbours.
    for (qsizetype i = 0; i < list.size(); ++i)
        days.append(json::toString(list.at(i), u"days[%1]"_s.arg(i)));
    return {
        .employeeId = json::requireString(o, u"employeeId"_s),
        .code = json::requireString(o, u"code"_s),
        .name = json::requireString(o, u"name"_s),
        .days = days,
    };
}

QJsonObject UnmarkedEmployee::toJson() const
{
    return {
        {u"employeeId"_s, employeeId},
        {u"code"_s, code},
        {u"name"_s, name},
        {u"days"_s, QJsonArray::fromStringList(days)},
    };
}

// Looks at the lines' flags, not at their amounts, so a line flagged statutory with zero PF and
// ESI counts. A register without lines gives false.
bool PayrollRegister::statutory() const
{
    return std::any_of(lines.begin(), lines.end(), [](const PayrollLine &l) { return l.statutory; });
}

PayrollRegister PayrollRegister::fromJson(const QJsonObject &o)
{
    using namespace json;
    return {
        .yearMonth = requireString(o, u"yearMonth"_s),
        .status = fromWire<PayrollStatus>(requireString(o, u"status"_s)),
        .constants = MonthConstants::fromJson(requireObject(o, u"constants"_s)),
        .lines = requireList<PayrollLine>(o, u"lines"_s, &PayrollLine::fromJson),
        .totals = PayrollTotals::fromJson(requireObject(o, u"totals"_s)),
        .finalisedBy = maybeString(o, u"finalisedBy"_s),
        .finalisedAt = maybeString(o, u"finalisedAt"_s),
        .reopenedBy = maybeString(o, u"reopenedBy"_s),
        .reopenedAt = maybeString(o, u"reopenedAt"_s),
        .unmarkedDays = optInt(o, u"unmarkedDays"_s, 0),
        .unmarkedEmployees = optInt(o, u"unmarkedEmployees"_s, 0),
        .unmarked = optList<UnmarkedEmployee>(o, u"unmarked"_s, &UnmarkedEmployee::fromJson),
    };
}

QJsonObject PayrollRegister::toJson() const
{
    return {
        {u"yearMonth"_s, yearMonth},
        {u"status"_s, wire(status)},
        {u"constants"_s, constants.toJson()},
        {u"lines"_s, json::toArray(lines)},
        {u"totals"_s, totals.toJson()},
        {u"finalisedBy"_s, json::nullable(finalisedBy)},
        {u"finalisedAt"_s, json::nullable(finalisedAt)},
        {u"reopenedBy"_s, json::nullable(reopenedBy)},
        {u"reopenedAt"_s, json::nullable(reopenedAt)},
        {u"unmarkedDays"_s, unmarkedDays},
        {u"unmarkedEmployees"_s, unmarkedEmployees},
        {u"unmarked"_s, json::toArray(unmarked)},
    };
}

} // namespace vuv
