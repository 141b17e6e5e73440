/*
 * Converts attendance days and monthly totals between JSON and their structs through the strict
 * readers of vuv::json. A day needs only its date; its other keys may be missing or null, but a
 * value of the wrong type still throws JsonTypeError. A summary has no such leniency: a single
 * missing total fails the whole read.
 */
#include "attendance/AttendanceDay.h"

#include "Json.h"

namespace vuv {

using namespace Qt::StringLiterals;

bool AttendanceDay::missingOut() const
{
    // The code is tested before it is dereferenced, so an unmarked day gives false even when it
    // has an in-time.
    return code && isWorking(*code) && inTime && !outTime;
}

AttendanceDay AttendanceDay::fromJson(const QJsonObject &o)
{
    // Read ahead of the initializer so that a missing or null code stays empty and fromCode only
    // ever sees a real text.
    const std::optional<QString> codeText = json::maybeString(o, u"code"_s);
    return {
        .date = json::requireString(o, u"date"_s),
        .code = codeText ? std::optional(fromCode(*codeText)) : std::nullopt,
        .inTime = json::maybeString(o, u"inTime"_s),
        .outTime = json::maybeString(o, u"outTime"_s),
        .otMinutes = json::optInt(o, u"otMinutes"_s, 0),
        .workedMinutes = json::maybeInt(o, u"workedMinutes"_s),
        .implied = json::optBool(o, u"implied"_s, false),
        .late = json::optBool(o, u"late"_s, false),
        .source = json::maybeString(o, u"source"_s),
    };
}

QJsonObject AttendanceDay::toJson() const
{
    // missingOut is computed afresh on each write and ignored by fromJson, so it cannot disagree
    // with the code and times.
    return {
        {u"date"_s, date},
        {u"code"_s, code ? QJsonValue(vuv::code(*code)) : QJsonValue(QJsonValue::Null)},
        {u"inTime"_s, json::nullable(inTime)},
        {u"outTime"_s, json::nullable(outTime)},
        {u"otMinutes"_s, otMinutes},
        {u"workedMinutes"_s, json::nullable(workedMinutes)},
        {u"implied"_s, implied},
        {u"late"_s, late},
        {u"missingOut"_s, missingOut()},
        {u"source"_s, json::nullable(source)},
    };
}

AttendanceSummary AttendanceSummary::fromJson(const QJsonObject &o)
{
    // wfh alone is read as a number, since half days make it fractional: 2.5 would be refused by
    // requireInt.
    return {
        .present = json::requireInt(o, u"present"_s),
        .wfh = json::requireNumber(o, u"wfh"_s),
        .halfDay = json::requireInt(o, u"halfDay"_s),
        .earnedLeave = json::requireInt(o, u"earnedLeave"_s),
        .unpaidLeave = json::requireInt(o, u"unpaidLeave"_s),
        .absent = json::requireInt(o, u"absent"_s),
        .compOff = json::requireInt(o, u"compOff"_s),
        .holidays = json::requireInt(o, u"holidays"_s),
        .weeklyOffs = json::requireInt(o, u"weeklyOffs"_s),
        .otMinutes = json::requireInt(o, u"otMinutes"_s),
        .marked = json::requireInt(o, u"marked"_s),
    };
}

QJsonObject AttendanceSummary::toJson() const
{
    return {
        {u"present"_s, present},         {u"wfh"_s, wfh},
        {u"halfDay"_s, halfDay},         {u"earnedLeave"_s, earnedLeave},
        {u"unpaidLeave"_s, unpaidLeave}, {u"absent"_s, absent},
        {u"compOff"_s, compOff},         {u"holidays"_s, holidays},
        {u"weeklyOffs"_s, weeklyOffs},   {u"otMinutes"_s, otMinutes},
        {u"marked"_s, marked},
    };
}

} // namespace vuv
