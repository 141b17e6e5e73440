// Placeholder definitions of the screens that are not built yet. A screen that
// arrives takes its function out of this file and defines it beside itself.

#include "features/placeholders/PlaceholderPage.h"
#include "router/Pages.h"

#include "dates/Dates.h"

namespace vuv::pages {

namespace {
QWidget *placeholder(const QString &title, const QString &detail = {})
{
    return new PlaceholderPage(title, detail);
}
} // namespace

QWidget *dprEditorScreen(const QString &dayKey)
{
    return placeholder(QStringLiteral("Daily report"), dayKey);
}
QWidget *notificationsScreen()
{
    return placeholder(QStringLiteral("Notifications"));
}
QWidget *idCardScreen()
{
    return placeholder(QStringLiteral("ID card"));
}

QWidget *todayScreen()
{
    return placeholder(QStringLiteral("Today"));
}
QWidget *myReportsScreen()
{
    return placeholder(QStringLiteral("My reports"));
}
QWidget *myReportDetailScreen(const QString &dayKey)
{
    return placeholder(QStringLiteral("Report"), dayKey);
}
QWidget *myAttendanceScreen()
{
    return placeholder(QStringLiteral("Attendance"));
}
QWidget *myPayslipsScreen()
{
    return placeholder(QStringLiteral("Payslips"));
}
QWidget *payslipDetailScreen(const QString &monthKey)
{
    return placeholder(QStringLiteral("Payslip"), monthKey);
}
QWidget *accountScreen()
{
    return placeholder(QStringLiteral("Account"));
}

QWidget *dashboardScreen()
{
    return placeholder(QStringLiteral("Dashboard"));
}
QWidget *inboxScreen()
{
    return placeholder(QStringLiteral("DPR Reports"));
}
QWidget *staffReportScreen(qint64 reportId)
{
    return placeholder(QStringLiteral("Report"), QString::number(reportId));
}
QWidget *employeesScreen()
{
    return placeholder(QStringLiteral("Employees"));
}
QWidget *employeeProfileScreen(const QString &employeeId)
{
    return placeholder(QStringLiteral("Employee"), employeeId);
}
QWidget *hrAttendanceScreen(std::optional<QDate> day)
{
    return placeholder(QStringLiteral("Attendance"), day ? formatDay(*day) : QString());
}
QWidget *payrollScreen()
{
    return placeholder(QStringLiteral("Payroll"));
}
QWidget *usersScreen()
{
    return placeholder(QStringLiteral("Users"));
}
QWidget *moreScreen()
{
    return placeholder(QStringLiteral("More"));
}

} // namespace vuv::pages
