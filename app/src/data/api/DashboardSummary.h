#pragma once

#include "enums/AttendanceCode.h"
#include "models/EmployeeRef.h"
#include "payroll/PayrollStatus.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vuv {

// One day of the report submission rate.
struct RateDay
{
    QString date;
    bool off = false;
    qint64 filed = 0;
    qint64 expected = 0;
    // Percent; none on days nobody was expected to file.
    std::optional<qint64> rate;

    static RateDay fromJson(const QJsonObject &o);
    bool operator==(const RateDay &) const = default;
};

// One entry of the list of things that need attention.
struct AttentionItem
{
    QString kind;
    QString title;
    QString detail;
    std::optional<qint64> count;
    std::optional<qint64> reportId;
    std::optional<QString> employeeId;
    std::optional<QString> date;
    std::optional<QString> month;

    static AttentionItem fromJson(const QJsonObject &o);
    bool operator==(const AttentionItem &) const = default;
};

struct UpcomingHoliday
{
    QString date;
    QString name;
    qint64 daysAway = 0;
    bool longWeekend = false;

    static UpcomingHoliday fromJson(const QJsonObject &o);
    bool operator==(const UpcomingHoliday &) const = default;
};

// An employee on leave today, with the leave's code.
struct OnLeaveToday
{
    EmployeeRef employee;
    AttendanceCode code = AttendanceCode::earnedLeave;

    bool operator==(const OnLeaveToday &) const = default;
};

// The dashboard's answer, its nested sections flattened into one record: each
// field is prefixed with the section it comes from.
struct DashboardSummary
{
    QString date;
    qint64 fy = 0;

    qint64 employeesActive = 0;
    qint64 employeesJoinedThisMonth = 0;
    qint64 employeesLeft = 0;

    QMap<AttendanceCode, qint64> attendanceByCode;
    qint64 attendancePresent = 0;
    qint64 attendanceInOffice = 0;
    qint64 attendanceWfh = 0;
    QList<OnLeaveToday> attendanceOnLeave;
    qint64 attendanceUnmarked = 0;

    qint64 dprFiled = 0;
    qint64 dprExpected = 0;
    qint64 dprMissing = 0;
    qint64 dprUnreviewed = 0;
    // "HH:mm".
    QString dprLocksAt;

    QList<RateDay> submissionRateDays;
    std::optional<qint64> submissionRateAverage;

    QString payrollMonth;
    PayrollStatus payrollStatus = PayrollStatus::draft;
    qint64 payrollNetPaise = 0;
    qint64 payrollEmployees = 0;
    qint64 payrollAdjustedRows = 0;

    QList<AttentionItem> needsAttention;
    QList<UpcomingHoliday> upcomingHolidays;

    static DashboardSummary fromJson(const QJsonObject &o);
    bool operator==(const DashboardSummary &) const = default;
};

} // namespace vuv
