#include "models/DprInput.h"

#include "Json.h"

namespace vuv {

DprInput DprInput::fromJson(const QJsonObject &o)
{
    using namespace json;
    DprInput in;
    in.reportDate = requireString(o, QStringLiteral("reportDate"));
    in.tasks = requireList<DprTask>(o, QStringLiteral("tasks"), &DprTask::fromJson);
    in.roadblocks = optString(o, QStringLiteral("roadblocks"));
    in.planTomorrow = requireString(o, QStringLiteral("planTomorrow"));
    return in;
}

QJsonObject DprInput::toJson() const
{
    return {
        {QStringLiteral("reportDate"), reportDate},
        {QStringLiteral("tasks"), json::toArray(tasks)},
        {QStringLiteral("roadblocks"), roadblocks},
        {QStringLiteral("planTomorrow"), planTomorrow},
    };
}

} // namespace vuv
