#pragma once

#include "enums/AttendanceCode.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vuv {

// One employee's attendance of one day. Times of day are "HH:mm" as sent.
struct AttendanceDay
{
    // Day key.
    QString date;
    // Nothing: the day is not marked.
    std::optional<AttendanceCode> code;
    std::optional<QString> inTime;
    std::optional<QString> outTime;
    qint64 otMinutes = 0;
    // As the server counted them.
    std::optional<qint64> workedMinutes;
    // The server implied the code instead of it being marked.
    bool implied = false;
    bool late = false;
    // Where the mark came from.
    std::optional<QString> source;

    // A working day with an in-time but no out-time yet.
    bool missingOut() const;

    static AttendanceDay fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const AttendanceDay &) const = default;
};

// The attendance totals of one employee's month.
struct AttendanceSummary
{
    qint64 present = 0;
    // A half day from home counts 0.5.
    double wfh = 0;
    qint64 halfDay = 0;
    qint64 earnedLeave = 0;
    qint64 unpaidLeave = 0;
    qint64 absent = 0;
    qint64 compOff = 0;
    qint64 holidays = 0;
    qint64 weeklyOffs = 0;
    qint64 otMinutes = 0;
    // Days with a mark.
    qint64 marked = 0;

    static AttendanceSummary fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const AttendanceSummary &) const = default;
};

} // namespace vuv
