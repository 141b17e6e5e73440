/*
 * Converts the streak record between JSON and its struct, using the same keys both ways; the
 * counts are taken as given and not checked against each other.
 */
#include "streak/DprStreak.h"

#include "Json.h"

namespace vuv {

using namespace Qt::StringLiterals;

DprStreak DprStreak::fromJson(const QJsonObject &o)
{
    // Designated initializers must follow the order in which the header declares the fields.
    return {
        .current = json::requireInt(o, u"current"_s),
        .filedThisMonth = json::requireInt(o, u"filedThisMonth"_s),
        .workingDaysThisMonth = json::requireInt(o, u"workingDaysThisMonth"_s),
        .lastFiled = json::maybeString(o, u"lastFiled"_s),
        .filedToday = json::optBool(o, u"filedToday"_s, false),
    };
}

QJsonObject DprStreak::toJson() const
{
    return {
        {u"current"_s, current},
        {u"filedThisMonth"_s, filedThisMonth},
        {u"workingDaysThisMonth"_s, workingDaysThisMonth},
        {u"lastFiled"_s, json::nullable(lastFiled)},
        {u"filedToday"_s, filedToday},
    };
}

} // namespace vuv
