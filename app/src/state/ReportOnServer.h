#pragma once

#include "models/DprInput.h"
#include "models/DprReport.h"

#include <QString>

#include <optional>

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

// Whether the server's copy shows that `filed`, written over the copy whose
// mark is `writtenOver` (empty: none; none: not known), is filed. The text
// alone proves nothing when it was there before the write: a sent-back report
// resubmitted unchanged still carries it while it is still sent back. So the
// copy must carry the text and have changed since it was written over (its
// status, its review marks). A submitted copy that carries the text needs no
// change: the filing, sent again, would leave it exactly as it is. Written
// over a copy that is not known, only a copy that is not sent back counts.
bool showsFiling(const DprReport &onServer, const DprInput &filed, const std::optional<QString> &writtenOver);

// Names the filing of the day's report among the session's writes
// (WriteLedger): the editor that sends it, one built again while it is
// checked, and the outbox, which leaves the day alone meanwhile.
QString reportFilingKey(const QString &day);

} // namespace vuv
