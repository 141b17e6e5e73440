/*
 * Reads a report to be filed from a JSON map and writes it back in two ways: as a map, or straight
 * as compact JSON text. The two writers must agree, so a field added to toJson also needs its
 * place in toJsonText.
 */
#include "models/DprInput.h"

#include "Json.h"
#include "text/JsonText.h"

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

QByteArray DprInput::toJsonText() const
{
    // Room for every text at its longest (appendJsonString), so that no
    // append moves what is written.
    qsizetype units = reportDate.size() + roadblocks.size() + planTomorrow.size();
    // The 16 units stand for the status, whose longest text, "in_progress", has 11.
    for (const DprTask &t : tasks)
        units += t.name.size() + t.description.size() + 16;
    QByteArray out;
    out.reserve(6 * units + 64 * (tasks.size() + 2));
    // A QJsonObject keeps its keys sorted, and writes them so.
    out.append("{\"planTomorrow\":");
    appendJsonString(out, planTomorrow);
    out.append(",\"reportDate\":");
    appendJsonString(out, reportDate);
    out.append(",\"roadblocks\":");
    appendJsonString(out, roadblocks);
    out.append(",\"tasks\":[");
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const DprTask &t = tasks.at(i);
        // The comma goes before each task but the first, so an empty list gives "[]". Inside a
        // task the keys are sorted too: description, name, status.
        out.append(i == 0 ? "{\"description\":" : ",{\"description\":");
        appendJsonString(out, t.description);
        out.append(",\"name\":");
        appendJsonString(out, t.name);
        out.append(",\"status\":");
        appendJsonString(out, wire(t.status));
        out.append('}');
    }
    out.append("]}");
    return out;
}

} // namespace vuv
