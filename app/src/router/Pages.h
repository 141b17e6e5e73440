#pragma once

// The screens the route table builds. Each function is defined next to its
// screen; until a screen exists its definition is a plain placeholder page in
// features/placeholders/. Supplying a screen means moving its definition, never
// touching the route table.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vuv::pages {

// Sign-in and account set-up.
QWidget *connectScreen();
QWidget *signInScreen();
QWidget *firstAdminScreen();
QWidget *changePasswordScreen(bool forced);

// Employee pages above the shell.
QWidget *dprEditorScreen(const QString &dayKey);
QWidget *notificationsScreen();
QWidget *idCardScreen();

// Employee shell branches and their children.
QWidget *todayScreen();
QWidget *myReportsScreen();
QWidget *myReportDetailScreen(const QString &dayKey);
QWidget *myAttendanceScreen();
QWidget *myPayslipsScreen();
QWidget *payslipDetailScreen(const QString &monthKey);
QWidget *accountScreen();

// Staff shell branches and their children.
QWidget *dashboardScreen();
QWidget *inboxScreen();
QWidget *staffReportScreen(qint64 reportId);
QWidget *employeesScreen();
QWidget *employeeProfileScreen(const QString &employeeId);
QWidget *hrAttendanceScreen(std::optional<QDate> day);
QWidget *payrollScreen();
QWidget *toolsScreen();
QWidget *settingsScreen();
QWidget *usersScreen();
QWidget *moreScreen();

} // namespace vuv::pages
