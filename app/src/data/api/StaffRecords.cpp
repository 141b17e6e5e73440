/*
 * Turns JSON answers of the staff endpoints into plain records. Each fromJson reads its keys
 * through the json helpers, using the require forms for fields the record cannot do without and
 * the maybe forms for those it stores as optional, and nested objects go to their own type's
 * fromJson. The records are filled by position, so the order of the values here must follow the
 * order of the members in the header.
 */
#include "data/api/StaffRecords.h"

#include "Json.h"

namespace vuv {

using namespace json;

// A missing text gives none before fromCode is reached, so only a text that is there gets
// converted.
std::optional<AttendanceCode> maybeAttendanceCode(const QJsonObject &o, const QString &key)
{
    const std::optional<QString> text = maybeString(o, key);
    if (!text)
        return std::nullopt;
    return fromCode(*text);
}

AttendanceCode requireAttendanceCode(const QJsonObject &o, const QString &key)
{
    return fromCode(requireString(o, key));
}

EmployeeDetail EmployeeDetail::fromJson(const QJsonObject &o)
{
    return {
        Employee::fromJson(requireObject(o, QStringLiteral("employee"))),
        ElBalance::fromJson(requireObject(o, QStringLiteral("el"))),
    };
}

CreatedEmployee CreatedEmployee::fromJson(const QJsonObject &o)
{
    return {
        Employee::fromJson(requireObject(o, QStringLiteral("employee"))),
        maybeString(o, QStringLiteral("temporaryPassword")),
    };
}

EmployeeImpact EmployeeImpact::fromJson(const QJsonObject &o)
{
    // All three are qint64, so swapping two lines would still compile and silently mix up the
    // counts.
    return {
        requireInt(o, QStringLiteral("reports")),
        requireInt(o, QStringLiteral("attendanceDays")),
        requireInt(o, QStringLiteral("payslips")),
    };
}

ReportCounts ReportCounts::fromJson(const QJsonObject &o)
{
    // Read this list row by row, not down the columns: date, filed, unreviewed, missing,
    // unreviewedAll.
    return {
        requireString(o, QStringLiteral("date")),       requireInt(o, QStringLiteral("filed")),
        requireInt(o, QStringLiteral("unreviewed")),    requireInt(o, QStringLiteral("missing")),
        requireInt(o, QStringLiteral("unreviewedAll")),
    };
}

MissingReport MissingReport::fromJson(const QJsonObject &o)
{
    return {
        Employee::fromJson(requireObject(o, QStringLiteral("employee"))),
        maybeString(o, QStringLiteral("lastFiledAt")),
        maybeString(o, QStringLiteral("lastFiledDate")),
        maybeAttendanceCode(o, QStringLiteral("attendanceCode")),
        maybeString(o, QStringLiteral("reminderSentAt")),
    };
}

EmployeeEl EmployeeEl::fromJson(const QJsonObject &o)
{
    return {
        EmployeeRef::fromJson(requireObject(o, QStringLiteral("employee"))),
        ElBalance::fromJson(requireObject(o, QStringLiteral("el"))),
    };
}

LegacyImportSummary LegacyImportSummary::fromJson(const QJsonObject &o)
{
    // The empty braces stand for the warnings, which are appended below once the required fields
    // have been read.
    LegacyImportSummary s{
        requireInt(o, QStringLiteral("employeesNew")),
        requireInt(o, QStringLiteral("employeesUpdated")),
        requireInt(o, QStringLiteral("attendanceEntries")),
        requireString(o, QStringLiteral("companyName")),
        {},
    };
    const QJsonArray warnings = optArray(o, QStringLiteral("warnings"));
    // Each entry is read under its own label, so the third one goes by "warnings[2]"; an empty
    // array leaves the list empty.
    for (qsizetype i = 0; i < warnings.size(); ++i)
        s.warnings.append(toString(warnings.at(i), QStringLiteral("warnings[%1]").arg(i)));
    return s;
}

} // namespace vuv
