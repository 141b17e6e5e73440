/*
 * Creates the inbox pages for the router; neither is given a provider container here.
 */
#include "features/staff/inbox/InboxScreen.h"
#include "features/staff/inbox/StaffReportScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *inboxScreen()
{
    return new staff::InboxScreen;
}

QWidget *staffReportScreen(qint64 reportId)
{
    return new staff::StaffReportScreen(reportId);
}

} // namespace vuv::pages
