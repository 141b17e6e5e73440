/*
 * Offers default times for a code and counts the minutes between two times of day, keeping no
 * state.
 */
#include "attendance/AttendanceRules.h"

#include "dates/Dates.h"

namespace vuv {

AttendanceRules::Times AttendanceRules::suggestedTimes(std::optional<AttendanceCode> code,
                                                       const AttendanceSettings &settings,
                                                       const std::optional<QString> &enteredIn,
                                                       const std::optional<QString> &enteredOut)
{
    if (!code || !isWorking(*code))
        return {};
    // Both half-day codes take the earlier-configured halfDayOut; the default in-time is the same
    // for half and full days.
    const bool half = *code == AttendanceCode::halfDay || *code == AttendanceCode::wfhHalf;
    return {enteredIn.value_or(settings.defaultIn),
            enteredOut.value_or(half ? settings.halfDayOut : settings.defaultOut)};
}

std::optional<int> AttendanceRules::workedMinutes(const std::optional<QString> &in, const std::optional<QString> &out)
{
    const auto from = parseTimeOfDay(in);
    const auto to = parseTimeOfDay(out);
    if (!from || !to)
        return std::nullopt;
    // 22:00 to 06:00 is 360 - 1320 + 1440 = 480 minutes; equal times give 0, not a full day.
    return *to >= *from ? *to - *from : *to - *from + 1440;
}

} // namespace vuv
