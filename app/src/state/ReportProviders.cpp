/*
 * Fetches the signed-in employee's reports through the API client and offers them as two
 * providers, one for the list and one keyed by day.
 */
#include "state/ReportProviders.h"

#include "data/api/ApiClient.h"
#include "state/ApiProviders.h"

namespace vuv::detail {

QCoro::Task<QList<DprReport>> loadMyReports(Ref ref)
{
    const auto api = requireApi(ref);
    co_return co_await api->myReports();
}

QCoro::Task<std::optional<ReportWithEditState>> loadMyReport(Ref ref, QString day)
{
    const auto api = requireApi(ref);
    std::optional<ReportWithEditState> report;
    try {
        report = co_await api->myReport(day);
    } catch (const ApiError &e) {
        // A 404 leaves the report empty and ends normally; another status, such as 500, is
        // rethrown to the awaiting caller.
        if (e.status() != 404)
            throw;
    }
    co_return report;
}

} // namespace vuv::detail

namespace vuv {

const FutureProvider<QList<DprReport>> myReportsProvider{&detail::loadMyReports};
const FutureProviderFamily<std::optional<ReportWithEditState>, QString> myReportProvider{&detail::loadMyReport};

} // namespace vuv
