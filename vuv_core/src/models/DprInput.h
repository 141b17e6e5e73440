#pragma once

#include "models/DprTask.h"

#include <QByteArray>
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
    // jsonBytes(toJson()) byte for byte (a lone surrogate written as U+FFFD),
    // written without building the map: the editor stores its draft on every
    // pause in typing, and the map and its writer cost several times the
    // database write.
    QByteArray toJsonText() const;
    bool operator==(const DprInput &) const = default;
};

} // namespace vuv
