#pragma once

#include "enums/AttendanceCode.h"
#include "settings/AppSettings.h"

#include <QString>

#include <optional>
#include <utility>

namespace vuv {

// What staff screens apply while marking attendance.
struct AttendanceRules
{
    using Times = std::pair<std::optional<QString>, std::optional<QString>>;

    // The in- and out-time to offer for a code: only an absent time is filled
    // from the settings; an entered time comes back unchecked. Codes other than
    // the four working ones keep no times. Callers pass an empty entry as nothing.
    static Times suggestedTimes(std::optional<AttendanceCode> code, const AttendanceSettings &settings,
                                const std::optional<QString> &enteredIn, const std::optional<QString> &enteredOut);

    // Minutes between two "HH:mm" times; an out-time earlier than the in-time
    // is a shift that ran past midnight. Nothing when either is not a time.
    static std::optional<int> workedMinutes(const std::optional<QString> &in, const std::optional<QString> &out);
};

} // namespace vuv
