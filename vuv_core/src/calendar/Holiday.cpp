/*
 * Reads and writes a holiday as JSON; all three keys are required, so a missing id throws instead
 * of becoming 0.
 */
#include "calendar/Holiday.h"

#include "Json.h"

namespace vuv {

using namespace Qt::StringLiterals;

Holiday Holiday::fromJson(const QJsonObject &o)
{
    return {
        .id = json::requireInt(o, u"id"_s),
        .date = json::requireString(o, u"date"_s),
        .name = json::requireString(o, u"name"_s),
    };
}

QJsonObject Holiday::toJson() const
{
    return {{u"id"_s, id}, {u"date"_s, date}, {u"name"_s, name}};
}

} // namespace vuv
