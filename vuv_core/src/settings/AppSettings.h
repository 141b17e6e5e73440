#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The company's settings in five sections. Unlike every other record they are
// read leniently: a missing key, a null or a value of the wrong kind takes the
// section's default, because an older server may lack a key and the screens
// must still work. Each section's toJson is the body staff save it with.
namespace vuv {

struct CompanySettings
{
    QString name = QStringLiteral("Brellcourt");
    QString branch = QStringLiteral("Head office");
    QString city = QStringLiteral("Pune");
    QString address;
    QString gstin;
    QString phone;
    QString email;
    std::optional<QString> reportingManagerEmployeeId;

    // Lenient, except "reportingManagerEmployeeId": a value that is not a text throws JsonTypeError.
    static CompanySettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    QStringList validate() const;

    bool operator==(const CompanySettings &) const = default;
};

struct AttendanceSettings
{
    QString defaultIn = QStringLiteral("09:30");
    QString defaultOut = QStringLiteral("18:30");
    QString halfDayOut = QStringLiteral("13:30");
    int lateGraceMinutes = 10;
    int otAfterMinutes = 540;
    // Weekday numbers, 1 = Monday to 7 = Sunday.
    QList<int> weeklyOffs{6, 7};

    static AttendanceSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    QStringList validate() const;

    // The time of day ("HH:mm") from which an arrival is late; wraps past
    // midnight. Nothing when defaultIn is not a valid time of day.
    std::optional<QString> lateAfter() const;

    bool operator==(const AttendanceSettings &) const = default;
};

struct DprSettings
{
    QString reminderTime = QStringLiteral("18:30");
    QString editCutoffTime = QStringLiteral("23:59");
    int editGraceDays = 0;
    int backfillDays = 3;
    int maxTasks = 30;

    static DprSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    QStringList validate() const;

    bool operator==(const DprSettings &) const = default;
};

struct PayrollSettings
{
    bool statutoryDeductions = false;
    int pfRateBp = 1200;
    qint64 pfWageCeilingPaise = 1500000;
    int esiRateBp = 75;
    qint64 esiWageLimitPaise = 2100000;
    int otAutoRateBp = 80;

    static PayrollSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    QStringList validate() const;

    bool operator==(const PayrollSettings &) const = default;
};

struct LeaveSettings
{
    double perMonth = 1.0;
    int minAttendancePct = 70;
    bool carryOver = true;
    double carryOverCap = 15.0;

    static LeaveSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    QStringList validate() const;

    bool operator==(const LeaveSettings &) const = default;
};

struct AppSettings
{
    CompanySettings company;
    AttendanceSettings attendance;
    DprSettings dpr;
    std::optional<PayrollSettings> payroll; // absent from answers to non-staff users
    LeaveSettings leave;
    bool hasLogo = false;

    // A section (or "hasLogo") of the wrong kind throws JsonTypeError; inside a
    // section every key is lenient.
    static AppSettings fromJson(const QJsonObject &o);
    QJsonObject toJson() const;

    bool operator==(const AppSettings &) const = default;
};

} // namespace vuv
