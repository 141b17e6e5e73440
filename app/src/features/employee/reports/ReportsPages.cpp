/*
 * Creates the report list and the single-day detail screen without passing a parent, so the caller
 * must own them.
 */
#include "features/employee/reports/MyReportsScreen.h"
#include "features/employee/reports/ReportDetailView.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *myReportsScreen()
{
    return new employee::MyReportsScreen;
}

QWidget *myReportDetailScreen(const QString &dayKey)
{
    return new employee::MyReportDetailScreen(dayKey);
}

} // namespace vuv::pages
