#pragma once

#include "models/DprTask.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace vuv {

// A report as the employee files it. The same map is the body of the filing
// request and the payload of a local draft or outbox entry.
struct DprInput
{
    // Day key.
    QString reportDate;
    QList<DprTask> tasks;
    QString roadblocks;
    QString planTomorrow;

    static DprInput fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const DprInput &) const = default;
};

} // namespace vuv
