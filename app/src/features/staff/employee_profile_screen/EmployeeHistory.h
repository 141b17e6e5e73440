#pragma once

#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

namespace vuv::staff {

// The body of a history tab (attendance, reports or payslips) for one employee.
QWidget *historyTab(ProfileTab tab, const QString &employeeId, ProviderContainer *container);

} // namespace vuv::staff

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>

namespace vuv::staff {

// The days the reports tab lists, newest first: from today back, every day
// that is not a weekly off or has a report, at most five, ending with the
// first day before 21 × 24 hours ago. Holidays are not skipped.
QList<QDate> reportDays(QDate today, const QDateTime &now, const QList<int> &weeklyOffs,
                        const QSet<QString> &reportDates);

} // namespace vuv::staff
