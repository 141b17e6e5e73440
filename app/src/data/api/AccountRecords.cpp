/*
 * Builds typed records from the JSON objects the server answers with. Each fromJson picks its keys
 * through the json helpers, whose prefix sets how strict a key is: require for those the record
 * cannot do without, opt and maybe for the rest. A nested record is read by handing its sub-object
 * to that type's own fromJson, so an error thrown deep inside ends the whole read and no
 * half-filled record comes back. Nothing here keeps state between calls.
 */
#include "data/api/AccountRecords.h"

#include "Json.h"
#include "dates/Dates.h"

namespace vuv {

using namespace json;

ServerHealth ServerHealth::fromJson(const QJsonObject &o)
{
    // Values fill the struct by position, so their order must follow the fields in the header.
    // companyName, city and version are all QString: swapping two would still compile.
    return {
        optBool(o, QStringLiteral("setupRequired")), optString(o, QStringLiteral("companyName")),
        optString(o, QStringLiteral("city")),        optString(o, QStringLiteral("version")),
        maybeString(o, QStringLiteral("branch")),
    };
}

SessionResult SessionResult::fromJson(const QJsonObject &o)
{
    return {
        requireString(o, QStringLiteral("token")),
        Account::fromJson(requireObject(o, QStringLiteral("account"))),
        optBool(o, QStringLiteral("mustChangePassword")),
    };
}

ReportWithEditState ReportWithEditState::fromJson(const QJsonObject &o)
{
    ReportWithEditState r{
        DprReport::fromJson(requireObject(o, QStringLiteral("report"))),
        requireBool(o, QStringLiteral("canEdit")),
        std::nullopt,
    };
    // A deadline the client cannot read is treated as no deadline: the server
    // still decides with canEdit and refuses late edits itself.
    const QJsonValue until = o.value(QStringLiteral("editableUntil"));
    // An absent key gives an undefined value and null is not a string, so both leave the deadline
    // empty.
    if (until.isString())
        r.editableUntil = parseInstant(until.toString());
    return r;
}

NotificationFeed NotificationFeed::fromJson(const QJsonObject &o)
{
    return {
        requireInt(o, QStringLiteral("unread")),
        optList<AppNotification>(o, QStringLiteral("notifications"), &AppNotification::fromJson),
    };
}

CompanyCard CompanyCard::fromJson(const QJsonObject &o)
{
    return {
        requireString(o, QStringLiteral("name")), optString(o, QStringLiteral("branch")),
        optString(o, QStringLiteral("city")),     maybeString(o, QStringLiteral("address")),
        maybeBool(o, QStringLiteral("hasLogo")),
    };
}

MyProfile MyProfile::fromJson(const QJsonObject &o)
{
    return {
        Employee::fromJson(requireObject(o, QStringLiteral("employee"))),
        CompanyCard::fromJson(requireObject(o, QStringLiteral("company"))),
        requireString(o, QStringLiteral("validUntil")),
        ElBalance::fromJson(requireObject(o, QStringLiteral("el"))),
    };
}

// An entry without its date or name throws instead of giving a holiday with a blank field.
QList<Holiday> readDatedHolidays(const QJsonObject &o, const QString &key)
{
    return optList<Holiday>(o, key, [](const QJsonObject &h) {
        return Holiday{0, requireString(h, QStringLiteral("date")), requireString(h, QStringLiteral("name"))};
    });
}

MyAttendance MyAttendance::fromJson(const QJsonObject &o)
{
    MyAttendance a;
    a.month = requireString(o, QStringLiteral("month"));
    a.constants = MonthConstants::fromJson(requireObject(o, QStringLiteral("constants")));
    a.holidays = readDatedHolidays(o, QStringLiteral("holidays"));
    const QJsonArray offs = optArray(o, QStringLiteral("weeklyOffs"));
    // The index goes into the label, so the third entry is read under the name weeklyOffs[2].
    for (qsizetype i = 0; i < offs.size(); ++i)
        a.weeklyOffs.append(toInt(offs.at(i), QStringLiteral("weeklyOffs[%1]").arg(i)));
    a.days = optList<AttendanceDay>(o, QStringLiteral("days"), &AttendanceDay::fromJson);
    a.summary = AttendanceSummary::fromJson(requireObject(o, QStringLiteral("summary")));
    // Read from its own key, not looked up in days, so it does not depend on what that list holds.
    a.today = AttendanceDay::fromJson(requireObject(o, QStringLiteral("today")));
    a.el = ElBalance::fromJson(requireObject(o, QStringLiteral("el")));
    return a;
}

MyPayslips MyPayslips::fromJson(const QJsonObject &o)
{
    // fy and fyNetPaise are both qint64 and filled by position: keep this order.
    return {
        optList<PayslipSummary>(o, QStringLiteral("payslips"), &PayslipSummary::fromJson),
        requireInt(o, QStringLiteral("fy")),
        requireInt(o, QStringLiteral("fyNetPaise")),
        maybeString(o, QStringLiteral("pendingMonth")),
    };
}

} // namespace vuv
