#pragma once

#include "enums/DprStatus.h"
#include "models/DprComment.h"
#include "models/DprTask.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vuv {

// A filed report as the server holds it. Dates are day keys and instants
// ISO-8601 texts, both as sent.
struct DprReport
{
    qint64 id = 0;
    QString employeeId;
    QString employeeCode;
    QString employeeName;
    QString department;
    QString reportDate;
    QList<DprTask> tasks;
    QString roadblocks;
    QString planTomorrow;
    QString createdAt;
    QString updatedAt;
    std::optional<QString> reviewedAt;
    std::optional<QString> reviewedBy;
    QList<DprComment> comments;
    // Without a "status" key: reviewed when reviewedAt is set, else submitted.
    DprStatus status = DprStatus::submitted;
    std::optional<QString> statusBy;
    std::optional<QString> statusAt;
    // When the report was last reopened for editing.
    std::optional<QString> reopenedAt;
    qint64 unreadComments = 0;
    qint64 commentCount = 0;

    qsizetype delayedCount() const;

    static DprReport fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const DprReport &) const = default;
};

} // namespace vuv
