#pragma once

#include <QJsonObject>
#include <QString>

namespace vuv {

// A company holiday. Answers that list holidays by date and name only build
// it with the id 0.
struct Holiday
{
    qint64 id = 0;
    // Day key.
    QString date;
    QString name;

    static Holiday fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const Holiday &) const = default;
};

} // namespace vuv
