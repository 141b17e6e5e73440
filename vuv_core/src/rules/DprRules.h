#pragma once

#include "models/DprInput.h"
#include "models/DprReport.h"
#include "settings/AppSettings.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace vuv {

// What the client checks about a daily report before it talks to the server.
struct DprRules
{
    // Every problem of the report as a message, in a fixed order; empty means
    // it may be filed. `now` is a parameter so that the clock is the caller's.
    static QStringList validate(const DprInput &input, const DprSettings &settings, const QDateTime &now);

    // The last local date-time at which a filed report may still be edited:
    // the cut-off time, grace days after the day it was filed or last reopened.
    // Nothing once it is reviewed or approved, or when no day can be found.
    static std::optional<QDateTime> editDeadline(const DprReport &report, const DprSettings &settings);
};

} // namespace vuv
