#pragma once

#include "enums/TaskStatus.h"

#include <QJsonObject>
#include <QString>

namespace vuv {

// One task of a daily report.
struct DprTask
{
    QString name;
    QString description;
    TaskStatus status = TaskStatus::completed;

    static DprTask fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const DprTask &) const = default;
};

} // namespace vuv
