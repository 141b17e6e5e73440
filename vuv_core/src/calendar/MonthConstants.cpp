/*
 * Converts a month's day counts to and from JSON, all four keys being required. workingDays is
 * read from its own key and is not derived from the other three.
 */
#include "calendar/MonthConstants.h"

#include "Json.h"

namespace vuv {

using namespace Qt::StringLiterals;

MonthConstants MonthConstants::fromJson(const QJsonObject &o)
{
    return {
        .totalDays = json::requireInt(o, u"totalDays"_s),
        .holidays = json::requireInt(o, u"holidays"_s),
        .weeklyOffs = json::requireInt(o, u"weeklyOffs"_s),
        .workingDays = json::requireInt(o, u"workingDays"_s),
    };
}

QJsonObject MonthConstants::toJson() const
{
    return {
        {u"totalDays"_s, totalDays},
        {u"holidays"_s, holidays},
        {u"weeklyOffs"_s, weeklyOffs},
        {u"workingDays"_s, workingDays},
    };
}

} // namespace vuv
