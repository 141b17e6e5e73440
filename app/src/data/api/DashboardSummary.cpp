/*
 * Turns the dashboard's JSON answer into plain value types. DashboardSummary::fromJson is the
 * entry point: it opens each nested section of the answer and copies its values into one flat
 * object, handing the entries of the lists to the smaller fromJson functions or to a lambda.
 * Nothing is computed here, so totals, averages and counts are the ones the answer carries. The
 * functions share no state and depend only on the object passed in.
 */
#include "data/api/DashboardSummary.h"

#include "Json.h"
#include "data/api/StaffRecords.h"

namespace vuv {

using namespace json;

RateDay RateDay::fromJson(const QJsonObject &o)
{
    // The values are matched to the members by position, not by name. "filed" and "expected" are
    // both integers, so swapping them would still compile and silently exchange the two counts.
    return {
        requireString(o, QStringLiteral("date")), requireBool(o, QStringLiteral("off")),
        requireInt(o, QStringLiteral("filed")),   requireInt(o, QStringLiteral("expected")),
        maybeInt(o, QStringLiteral("rate")),
    };
}

AttentionItem AttentionItem::fromJson(const QJsonObject &o)
{
    // Kind, title and detail are required of every item; the rest go through the maybe readers.
    // Neighbours such as employeeId, date and month share a type, so their order here must follow
    // the struct's.
    return {
        requireString(o, QStringLiteral("kind")),   requireString(o, QStringLiteral("title")),
        requireString(o, QStringLiteral("detail")), maybeInt(o, QStringLiteral("count")),
        maybeInt(o, QStringLiteral("reportId")),    maybeString(o, QStringLiteral("employeeId")),
        maybeString(o, QStringLiteral("date")),     maybeString(o, QStringLiteral("month")),
    };
}

UpcomingHoliday UpcomingHoliday::fromJson(const QJsonObject &o)
{
    return {
        requireString(o, QStringLiteral("date")),
        requireString(o, QStringLiteral("name")),
        requireInt(o, QStringLiteral("daysAway")),
        requireBool(o, QStringLiteral("longWeekend")),
    };
}

DashboardSummary DashboardSummary::fromJson(const QJsonObject &o)
{
    DashboardSummary d;
    d.date = requireString(o, QStringLiteral("date"));
    d.fy = requireInt(o, QStringLiteral("fy"));

    const QJsonObject employees = requireObject(o, QStringLiteral("employees"));
    d.employeesActive = requireInt(employees, QStringLiteral("active"));
    d.employeesJoinedThisMonth = requireInt(employees, QStringLiteral("joinedThisMonth"));
    d.employeesLeft = requireInt(employees, QStringLiteral("left"));

    const QJsonObject attendance = requireObject(o, QStringLiteral("attendanceToday"));
    const QJsonObject byCode = requireObject(attendance, QStringLiteral("byCode"));
    // The codes are the keys of the object, so they are walked rather than looked up by name. The
    // label given to toInt carries the key: for a key "X" it is "byCode.X".
    for (auto it = byCode.begin(); it != byCode.end(); ++it)
        d.attendanceByCode.insert(fromCode(it.key()), toInt(it.value(), QStringLiteral("byCode.%1").arg(it.key())));
    d.attendancePresent = requireInt(attendance, QStringLiteral("present"));
    d.attendanceInOffice = requireInt(attendance, QStringLiteral("inOffice"));
    d.attendanceWfh = requireInt(attendance, QStringLiteral("wfh"));
    // The code is read from the list entry itself, beside the nested "employee" object and not
    // inside it.
    d.attendanceOnLeave = optList<OnLeaveToday>(attendance, QStringLiteral("onLeave"), [](const QJsonObject &e) {
        return OnLeaveToday{EmployeeRef::fromJson(requireObject(e, QStringLiteral("employee"))),
                            requireAttendanceCode(e, QStringLiteral("code"))};
    });
    d.attendanceUnmarked = requireInt(attendance, QStringLiteral("unmarked"));

    const QJsonObject dpr = requireObject(o, QStringLiteral("dprToday"));
    d.dprFiled = requireInt(dpr, QStringLiteral("filed"));
    d.dprExpected = requireInt(dpr, QStringLiteral("expected"));
    // Read as sent, not derived from expected minus filed.
    d.dprMissing = requireInt(dpr, QStringLiteral("missing"));
    d.dprUnreviewed = requireInt(dpr, QStringLiteral("unreviewed"));
    d.dprLocksAt = requireString(dpr, QStringLiteral("locksAt"));

    const QJsonObject rate = requireObject(o, QStringLiteral("submissionRate"));
    d.submissionRateDays = optList<RateDay>(rate, QStringLiteral("days"), &RateDay::fromJson);
    // Taken from the answer, not averaged over the days above.
    d.submissionRateAverage = maybeInt(rate, QStringLiteral("average"));

    const QJsonObject payroll = requireObject(o, QStringLiteral("payroll"));
    d.payrollMonth = requireString(payroll, QStringLiteral("month"));
    d.payrollStatus = fromWire<PayrollStatus>(requireString(payroll, QStringLiteral("status")));
    // Stays the integer sent, without scaling: 125050 is stored as 125050.
    d.payrollNetPaise = requireInt(payroll, QStringLiteral("netPaise"));
    d.payrollEmployees = requireInt(payroll, QStringLiteral("employees"));
    d.payrollAdjustedRows = requireInt(payroll, QStringLiteral("adjustedRows"));

    d.needsAttention = optList<AttentionItem>(o, QStringLiteral("needsAttention"), &AttentionItem::fromJson);
    d.upcomingHolidays = optList<UpcomingHoliday>(o, QStringLiteral("upcomingHolidays"), &UpcomingHoliday::fromJson);
    return d;
}

} // namespace vuv
