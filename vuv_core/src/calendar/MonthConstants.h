#pragma once

#include <QJsonObject>

namespace vuv {

// The day counts of one month.
struct MonthConstants
{
    qint64 totalDays = 0;
    qint64 holidays = 0;
    qint64 weeklyOffs = 0;
    qint64 workingDays = 0;

    static MonthConstants fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const MonthConstants &) const = default;
};

} // namespace vuv
