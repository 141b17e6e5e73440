#pragma once

#include "models/DprInput.h"
#include "models/DprReport.h"

#include <QString>

namespace vuv {

// How a report the employee filed shows in what the server holds for its day.

// Whether the server's copy carries this text (tasks, roadblocks, plan): a
// filing whose answer never came was stored. The server keeps an empty
// roadblocks field as "None" and may trim what it stores.
bool holdsReportText(const DprReport &onServer, const DprInput &filed);

// The server's copy as far as it matters for sending over it: its text and
// where its review stands. Two marks are equal only when neither the employee
// nor HR changed the report in between.
QString serverCopyMark(const DprReport &onServer);

} // namespace vuv
