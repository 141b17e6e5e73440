#pragma once

#include "attendance/AttendanceDay.h"
#include "calendar/Holiday.h"
#include "calendar/MonthConstants.h"
#include "leave/ElBalance.h"
#include "models/Account.h"
#include "models/AppNotification.h"
#include "models/DprReport.h"
#include "models/Employee.h"
#include "payroll/Payslip.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Answers of the sign-in and the employee's own endpoints. Required keys that
// are missing, null or mistyped throw JsonTypeError; unknown codes FormatError.
namespace vuv {

struct ServerHealth
{
    bool setupRequired = false;
    QString companyName;
    QString city;
    QString version;
    std::optional<QString> branch;

    static ServerHealth fromJson(const QJsonObject &o);
    bool operator==(const ServerHealth &) const = default;
};

// The answer of both sign-ins and of the first-administrator setup.
struct SessionResult
{
    QString token;
    Account account;
    bool mustChangePassword = false;

    static SessionResult fromJson(const QJsonObject &o);
    bool operator==(const SessionResult &) const = default;
};

// One of the employee's own reports and whether it may still be edited.
struct ReportWithEditState
{
    DprReport report;
    bool canEdit = false;
    // None when absent, null or not a readable ISO-8601 date-time.
    std::optional<QDateTime> editableUntil;

    static ReportWithEditState fromJson(const QJsonObject &o);
    bool operator==(const ReportWithEditState &) const = default;
};

struct NotificationFeed
{
    qint64 unread = 0;
    QList<AppNotification> notifications;

    static NotificationFeed fromJson(const QJsonObject &o);
    bool operator==(const NotificationFeed &) const = default;
};

// The company as printed on the employee's ID card.
struct CompanyCard
{
    QString name;
    QString branch;
    QString city;
    std::optional<QString> address;
    std::optional<bool> hasLogo;

    static CompanyCard fromJson(const QJsonObject &o);
    bool operator==(const CompanyCard &) const = default;
};

struct MyProfile
{
    Employee employee;
    CompanyCard company;
    QString validUntil;
    ElBalance el;

    static MyProfile fromJson(const QJsonObject &o);
    bool operator==(const MyProfile &) const = default;
};

// The employee's attendance month.
struct MyAttendance
{
    QString month;
    MonthConstants constants;
    // Listed by date and name only, so each has the id 0.
    QList<Holiday> holidays;
    QList<qint64> weeklyOffs;
    QList<AttendanceDay> days;
    AttendanceSummary summary;
    AttendanceDay today;
    ElBalance el;

    static MyAttendance fromJson(const QJsonObject &o);
    bool operator==(const MyAttendance &) const = default;
};

struct MyPayslips
{
    QList<PayslipSummary> payslips;
    // Start year of the financial year.
    qint64 fy = 0;
    qint64 fyNetPaise = 0;
    std::optional<QString> pendingMonth;

    static MyPayslips fromJson(const QJsonObject &o);
    bool operator==(const MyPayslips &) const = default;
};

// Holidays that an answer lists by "date" and "name" alone.
QList<Holiday> readDatedHolidays(const QJsonObject &o, const QString &key);

} // namespace vuv
