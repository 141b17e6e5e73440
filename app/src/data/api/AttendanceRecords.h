#pragma once

#include "attendance/AttendanceDay.h"
#include "calendar/Holiday.h"
#include "calendar/MonthConstants.h"
#include "enums/AttendanceCode.h"
#include "models/EmployeeRef.h"
#include "settings/AppSettings.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The staff attendance sheet, month grid and punch import.
namespace vuv {

// One employee's entry in the body of a day's attendance save.
struct AttendanceInput
{
    QString employeeId;
    std::optional<AttendanceCode> code;
    // "HH:mm".
    std::optional<QString> inTime;
    std::optional<QString> outTime;
    std::optional<qint64> otMinutes;

    // Always all five keys; a missing value is written as null so the server
    // clears it rather than keeping an old one.
    QJsonObject toJson() const;
    bool operator==(const AttendanceInput &) const = default;
};

// One employee on the day's sheet.
struct AttendanceSheetRow
{
    EmployeeRef employee;
    std::optional<AttendanceDay> entry;
    AttendanceCode suggestedCode = AttendanceCode::present;
    std::optional<QString> suggestedIn;
    std::optional<QString> suggestedOut;
    double elBalance = 0;

    static AttendanceSheetRow fromJson(const QJsonObject &o);
    bool operator==(const AttendanceSheetRow &) const = default;
};

struct AttendanceSheet
{
    QString date;
    // "working", "holiday", or another text for a weekly off.
    QString dayKind;
    std::optional<QString> holidayName;
    bool locked = false;
    AttendanceSettings defaults;
    QList<AttendanceSheetRow> rows;

    static AttendanceSheet fromJson(const QJsonObject &o);
    bool operator==(const AttendanceSheet &) const = default;
};

struct AttendanceGridRow
{
    EmployeeRef employee;
    QList<AttendanceDay> days;
    AttendanceSummary summary;

    static AttendanceGridRow fromJson(const QJsonObject &o);
    bool operator==(const AttendanceGridRow &) const = default;
};

// The staff month grid.
struct AttendanceGrid
{
    QString month;
    QString today;
    MonthConstants constants;
    QList<Holiday> holidays;
    bool locked = false;
    QList<AttendanceGridRow> rows;

    static AttendanceGrid fromJson(const QJsonObject &o);
    bool operator==(const AttendanceGrid &) const = default;
};

// One row of a punch import as the server judged it.
struct PunchRowResult
{
    QString id;
    std::optional<QString> date;
    std::optional<QString> inTime;
    std::optional<QString> outTime;
    QString status;
    std::optional<EmployeeRef> employee;

    static PunchRowResult fromJson(const QJsonObject &o);
    bool operator==(const PunchRowResult &) const = default;
};

struct PunchImportResult
{
    bool dryRun = false;
    qint64 read = 0;
    qint64 matched = 0;
    qint64 matchedEmployees = 0;
    qint64 unmatched = 0;
    qint64 noOut = 0;
    qint64 skipped = 0;
    QList<PunchRowResult> rows;

    static PunchImportResult fromJson(const QJsonObject &o);
    bool operator==(const PunchImportResult &) const = default;
};

} // namespace vuv
