#pragma once

#include "data/api/AccountRecords.h"
#include "settings/AppSettings.h"

#include <QString>

namespace vuv::employee {

// Why a filed report can no longer be edited, for the editor's banner and the
// report's own page. Always a sentence: a missing author reads "HR", a
// missing deadline gives the short form.
QString lockedText(const ReportWithEditState &serverCopy, const DprSettings &settings);

} // namespace vuv::employee
