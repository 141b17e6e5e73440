#pragma once

#include "data/api/AccountRecords.h"
#include "models/DprReport.h"
#include "platform/providers/Providers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vuv {

namespace detail {
QCoro::Task<QList<DprReport>> loadMyReports(Ref ref);
QCoro::Task<std::optional<ReportWithEditState>> loadMyReport(Ref ref, QString day);
} // namespace detail

// The signed-in employee's reports, as the server lists them.
extern const FutureProvider<QList<DprReport>> myReportsProvider;

// The employee's report of one day with whether it may still be edited; none
// when no report was filed for that day.
extern const FutureProviderFamily<std::optional<ReportWithEditState>, QString> myReportProvider;

} // namespace vuv
