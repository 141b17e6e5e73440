#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vuv {

// An employee's report-filing streak as the server counts it.
struct DprStreak
{
    qint64 current = 0;
    qint64 filedThisMonth = 0;
    qint64 workingDaysThisMonth = 0;
    // Day key of the last filed report.
    std::optional<QString> lastFiled;
    bool filedToday = false;

    static DprStreak fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const DprStreak &) const = default;
};

} // namespace vuv
