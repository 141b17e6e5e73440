#pragma once

#include "enums/AttendanceCode.h"
#include "leave/ElBalance.h"
#include "models/Employee.h"
#include "models/EmployeeRef.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Answers of the staff endpoints for people, reports, leave and backups.
namespace vuv {

struct EmployeeDetail
{
    Employee employee;
    ElBalance el;

    static EmployeeDetail fromJson(const QJsonObject &o);
    bool operator==(const EmployeeDetail &) const = default;
};

struct CreatedEmployee
{
    Employee employee;
    // The one-time password of a login created with the employee.
    std::optional<QString> temporaryPassword;

    static CreatedEmployee fromJson(const QJsonObject &o);
    bool operator==(const CreatedEmployee &) const = default;
};

// What deleting an employee would remove.
struct EmployeeImpact
{
    qint64 reports = 0;
    qint64 attendanceDays = 0;
    qint64 payslips = 0;

    static EmployeeImpact fromJson(const QJsonObject &o);
    bool operator==(const EmployeeImpact &) const = default;
};

struct ReportCounts
{
    QString date;
    qint64 filed = 0;
    qint64 unreviewed = 0;
    qint64 missing = 0;
    // Unreviewed reports of every day.
    qint64 unreviewedAll = 0;

    static ReportCounts fromJson(const QJsonObject &o);
    bool operator==(const ReportCounts &) const = default;
};

// One employee without a report on a day.
struct MissingReport
{
    Employee employee;
    std::optional<QString> lastFiledAt;
    std::optional<QString> lastFiledDate;
    // None while the day is not marked.
    std::optional<AttendanceCode> attendanceCode;
    // Set once a reminder was sent for that day.
    std::optional<QString> reminderSentAt;

    static MissingReport fromJson(const QJsonObject &o);
    bool operator==(const MissingReport &) const = default;
};

// One employee's earned-leave balance.
struct EmployeeEl
{
    EmployeeRef employee;
    ElBalance el;

    static EmployeeEl fromJson(const QJsonObject &o);
    bool operator==(const EmployeeEl &) const = default;
};

// What importing the older app's backup did, or would do in a dry run.
struct LegacyImportSummary
{
    qint64 employeesNew = 0;
    qint64 employeesUpdated = 0;
    qint64 attendanceEntries = 0;
    QString companyName;
    QStringList warnings;

    static LegacyImportSummary fromJson(const QJsonObject &o);
    bool operator==(const LegacyImportSummary &) const = default;
};

// Shared by the answers that carry attendance codes.
std::optional<AttendanceCode> maybeAttendanceCode(const QJsonObject &o, const QString &key);
AttendanceCode requireAttendanceCode(const QJsonObject &o, const QString &key);

} // namespace vuv
