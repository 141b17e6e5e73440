#include "features/employee/reports/ReportDetailView.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *myReportDetailScreen(const QString &dayKey)
{
    return new employee::MyReportDetailScreen(dayKey);
}

} // namespace vuv::pages
