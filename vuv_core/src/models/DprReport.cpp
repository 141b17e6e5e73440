/*
 * Turns the server's map of a filed report into a struct and back, with its tasks and comments
 * converted by their own types. Dates and instants stay as texts and are not checked here. A
 * report that carries no status gets one derived from its review instant, so the order of reading
 * matters.
 */
#include "models/DprReport.h"

#include "Json.h"

#include <algorithm>

namespace vuv {

qsizetype DprReport::delayedCount() const
{
    // Counted afresh on each call, so the result follows any change to tasks; an empty list gives
    // 0.
    return std::count_if(tasks.cbegin(), tasks.cend(),
                         [](const DprTask &t) { return t.status == TaskStatus::delayed; });
}

DprReport DprReport::fromJson(const QJsonObject &o)
{
    using namespace json;
    DprReport r;
    r.id = requireInt(o, QStringLiteral("id"));
    r.employeeId = requireString(o, QStringLiteral("employeeId"));
    r.employeeCode = requireString(o, QStringLiteral("employeeCode"));
    r.employeeName = requireString(o, QStringLiteral("employeeName"));
    r.department = optString(o, QStringLiteral("department"));
    r.reportDate = requireString(o, QStringLiteral("reportDate"));
    r.tasks = requireList<DprTask>(o, QStringLiteral("tasks"), &DprTask::fromJson);
    r.roadblocks = optString(o, QStringLiteral("roadblocks"));
    r.planTomorrow = requireString(o, QStringLiteral("planTomorrow"));
    r.createdAt = requireString(o, QStringLiteral("createdAt"));
    r.updatedAt = requireString(o, QStringLiteral("updatedAt"));
    // Must be read before the status below, which falls back on it.
    r.reviewedAt = maybeString(o, QStringLiteral("reviewedAt"));
    r.reviewedBy = maybeString(o, QStringLiteral("reviewedBy"));
    // Comments are an optional list, while tasks are a required one.
    r.comments = optList<DprComment>(o, QStringLiteral("comments"), &DprComment::fromJson);
    // A status that is sent wins over reviewedAt: "sent_back" stays sentBack even when a review
    // instant is set. An unknown text throws instead of falling back to the derived value.
    if (const auto status = maybeString(o, QStringLiteral("status")))
        r.status = fromWire<DprStatus>(*status);
    else
        r.status = r.reviewedAt ? DprStatus::reviewed : DprStatus::submitted;
    r.statusBy = maybeString(o, QStringLiteral("statusBy"));
    r.statusAt = maybeString(o, QStringLiteral("statusAt"));
    r.reopenedAt = maybeString(o, QStringLiteral("reopenedAt"));
    r.unreadComments = optInt(o, QStringLiteral("unreadComments"));
    // Taken as sent and never compared with the size of the comments list, so the two can differ.
    r.commentCount = optInt(o, QStringLiteral("commentCount"));
    return r;
}

QJsonObject DprReport::toJson() const
{
    using json::nullable;
    // The status is written even when it was derived. Reading this map back therefore takes the
    // written value and no longer looks at reviewedAt.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("employeeId"), employeeId},
        {QStringLiteral("employeeCode"), employeeCode},
        {QStringLiteral("employeeName"), employeeName},
        {QStringLiteral("department"), department},
        {QStringLiteral("reportDate"), reportDate},
        {QStringLiteral("tasks"), json::toArray(tasks)},
        {QStringLiteral("roadblocks"), roadblocks},
        {QStringLiteral("planTomorrow"), planTomorrow},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("updatedAt"), updatedAt},
        {QStringLiteral("reviewedAt"), nullable(reviewedAt)},
        {QStringLiteral("reviewedBy"), nullable(reviewedBy)},
        {QStringLiteral("comments"), json::toArray(comments)},
        {QStringLiteral("status"), wire(status)},
        {QStringLiteral("statusBy"), nullable(statusBy)},
        {QStringLiteral("statusAt"), nullable(statusAt)},
        {QStringLiteral("reopenedAt"), nullable(reopenedAt)},
        {QStringLiteral("unreadComments"), unreadComments},
        {QStringLiteral("commentCount"), commentCount},
    };
}

} // namespace vuv
