/*
 * Converts one task of a report to and from its JSON map; the report types call it for each entry
 * of their task lists.
 */
#include "models/DprTask.h"

#include "Json.h"

namespace vuv {

DprTask DprTask::fromJson(const QJsonObject &o)
{
    using namespace json;
    DprTask t;
    t.name = requireString(o, QStringLiteral("name"));
    t.description = requireString(o, QStringLiteral("description"));
    // All three keys are required, and an unknown status text throws FormatError rather than
    // leaving the default, completed.
    t.status = fromWire<TaskStatus>(requireString(o, QStringLiteral("status")));
    return t;
}

QJsonObject DprTask::toJson() const
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("status"), wire(status)},
    };
}

} // namespace vuv
