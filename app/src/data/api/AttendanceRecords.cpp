/*
 * Turns the server's JSON for the day sheet, the month grid and a punch import into plain structs,
 * and writes one employee's entry back as JSON. Each reader fills its struct in one braced list
 * and hands nested objects and rows to their own readers, so a sheet or grid is built from the top
 * down. The lists are positional: their order must follow the member order in the header.
 */
#include "data/api/AttendanceRecords.h"

#include "Json.h"
#include "data/api/AccountRecords.h"
#include "data/api/StaffRecords.h"

namespace vuv {

using namespace json;

namespace {

// Tests for the key first, so a missing record becomes nullopt and T::fromJson runs only on an
// object that requireObject has accepted.
template<typename T>
std::optional<T> maybeRecord(const QJsonObject &o, const QString &key)
{
    if (!isPresent(o, key))
        return std::nullopt;
    return T::fromJson(requireObject(o, key));
}

} // namespace

QJsonObject AttendanceInput::toJson() const
{
    // The member code hides the function of the same name here, hence vuv::code.
    return {
        {QStringLiteral("employeeId"), employeeId},
        {QStringLiteral("code"), code ? QJsonValue(vuv::code(*code)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("inTime"), nullable(inTime)},
        {QStringLiteral("outTime"), nullable(outTime)},
        {QStringLiteral("otMinutes"), nullable(otMinutes)},
    };
}

AttendanceSheetRow AttendanceSheetRow::fromJson(const QJsonObject &o)
{
    // A row without an entry still needs its suggestedCode and elBalance; only the suggested times
    // may be missing too.
    return {
        EmployeeRef::fromJson(requireObject(o, QStringLiteral("employee"))),
        maybeRecord<AttendanceDay>(o, QStringLiteral("entry")),
        requireAttendanceCode(o, QStringLiteral("suggestedCode")),
        maybeString(o, QStringLiteral("suggestedIn")),
        maybeString(o, QStringLiteral("suggestedOut")),
        requireNumber(o, QStringLiteral("elBalance")),
    };
}

AttendanceSheet AttendanceSheet::fromJson(const QJsonObject &o)
{
    return {
        requireString(o, QStringLiteral("date")),
        requireString(o, QStringLiteral("dayKind")),
        maybeString(o, QStringLiteral("holidayName")),
        requireBool(o, QStringLiteral("locked")),
        AttendanceSettings::fromJson(requireObject(o, QStringLiteral("defaults"))),
        optList<AttendanceSheetRow>(o, QStringLiteral("rows"), &AttendanceSheetRow::fromJson),
    };
}

AttendanceGridRow AttendanceGridRow::fromJson(const QJsonObject &o)
{
    return {
        EmployeeRef::fromJson(requireObject(o, QStringLiteral("employee"))),
        optList<AttendanceDay>(o, QStringLiteral("days"), &AttendanceDay::fromJson),
        AttendanceSummary::fromJson(requireObject(o, QStringLiteral("summary"))),
    };
}

AttendanceGrid AttendanceGrid::fromJson(const QJsonObject &o)
{
    // month and today are both text: swapped, they would still compile.
    return {
        requireString(o, QStringLiteral("month")),
        requireString(o, QStringLiteral("today")),
        MonthConstants::fromJson(requireObject(o, QStringLiteral("constants"))),
        readDatedHolidays(o, QStringLiteral("holidays")),
        requireBool(o, QStringLiteral("locked")),
        optList<AttendanceGridRow>(o, QStringLiteral("rows"), &AttendanceGridRow::fromJson),
    };
}

PunchRowResult PunchRowResult::fromJson(const QJsonObject &o)
{
    // Two to a line, read across: id, date, inTime, outTime, status, employee.
    return {
        requireString(o, QStringLiteral("id")),     maybeString(o, QStringLiteral("date")),
        maybeString(o, QStringLiteral("inTime")),   maybeString(o, QStringLiteral("outTime")),
        requireString(o, QStringLiteral("status")), maybeRecord<EmployeeRef>(o, QStringLiteral("employee")),
    };
}

PunchImportResult PunchImportResult::fromJson(const QJsonObject &o)
{
    // Six counts of one type in a row: swapping matched and unmatched would compile and report
    // wrong totals. They are kept as sent, not compared with the number of rows.
    return {
        requireBool(o, QStringLiteral("dryRun")),
        requireInt(o, QStringLiteral("read")),
        requireInt(o, QStringLiteral("matched")),
        requireInt(o, QStringLiteral("matchedEmployees")),
        requireInt(o, QStringLiteral("unmatched")),
        requireInt(o, QStringLiteral("noOut")),
        requireInt(o, QStringLiteral("skipped")),
        optList<PunchRowResult>(o, QStringLiteral("rows"), &PunchRowResult::fromJson),
    };
}

} // namespace vuv
