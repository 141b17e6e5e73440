/*
 * Judges from the server's copy of a report whether a filing took effect. showsFiling first
 * requires matching text through holdsReportText, then looks at the status, and last compares a
 * fresh serverCopyMark with the one taken before the write. Nothing is kept between calls, so the
 * caller must hold on to that earlier mark.
 */
#include "state/ReportOnServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vuv {

namespace {

QString roadblocksOf(const QString &text)
{
    // Trimming comes first, so " None " becomes "None" and then empty, equal to a field left
    // blank.
    const QString trimmed = text.trimmed();
    return trimmed == u"None" ? QString() : trimmed;
}

bool sameTask(const DprTask &a, const DprTask &b)
{
    return a.status == b.status && a.name.trimmed() == b.name.trimmed() &&
           a.description.trimmed() == b.description.trimmed();
}

} // namespace

bool holdsReportText(const DprReport &onServer, const DprInput &filed)
{
    // The loop indexes both lists by the filed size, so the sizes must match first. Tasks are
    // compared by position: the same tasks in another order do not match.
    if (onServer.reportDate != filed.reportDate || onServer.tasks.size() != filed.tasks.size())
        return false;
    for (qsizetype i = 0; i < filed.tasks.size(); ++i)
        if (!sameTask(onServer.tasks[i], filed.tasks[i]))
            return false;
    return roadblocksOf(onServer.roadblocks) == roadblocksOf(filed.roadblocks) &&
           onServer.planTomorrow.trimmed() == filed.planTomorrow.trimmed();
}

QString serverCopyMark(const DprReport &onServer)
{
    QJsonArray tasks;
    for (const DprTask &task : onServer.tasks)
        tasks.append(task.toJson());
    const auto optional = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); };
    const QJsonObject mark{{"tasks", tasks},
                           {"roadblocks", onServer.roadblocks},
                           {"planTomorrow", onServer.planTomorrow},
                           {"status", wire(onServer.status)},
                           {"statusAt", optional(onServer.statusAt)},
                           {"reviewedAt", optional(onServer.reviewedAt)},
                           {"reopenedAt", optional(onServer.reopenedAt)}};
    return QString::fromUtf8(QJsonDocument(mark).toJson(QJsonDocument::Compact));
}

bool showsFiling(const DprReport &onServer, const DprInput &filed, const std::optional<QString> &writtenOver)
{
    if (!holdsReportText(onServer, filed))
        return false;
    if (onServer.status == DprStatus::submitted)
        return true;
    if (!writtenOver)
        return onServer.status != DprStatus::sentBack;
    // Marks hold the text untrimmed, so a difference in spacing alone, which holdsReportText
    // overlooks, counts as a change here.
    return serverCopyMark(onServer) != *writtenOver;
}

QString reportFilingKey(const QString &day)
{
    return QStringLiteral("file ") + day;
}

} // namespace vuv
