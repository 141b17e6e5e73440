#pragma once

// What an export of company data must not leave out without a word: the
// saves still on their way to the records it writes (widgets/WritesInFlight.h).
// Every export road asks here before it reads, and names them instead of
// writing a file that the server contradicts a moment later.

#include <QString>
#include <QStringList>

#include <optional>

namespace vuv {
class WritesInFlight;
}

namespace vuv::staff {

// Whose adjustments of `month` are being saved or checked (or wait to be sent).
QStringList adjustmentsOnTheirWay(const WritesInFlight *writes, const QString &month);
// Which days of `month` have attendance being saved or checked ("18 Dec").
QStringList attendanceOnItsWay(const WritesInFlight *writes, const QString &month);
// Whose employee records (a profile, a new employee) are.
QStringList employeesOnTheirWay(const WritesInFlight *writes);

// "Not exported: the adjustment for Meena is still being saved."
QString adjustmentsStillSavingText(const QStringList &names);
// "Not exported: the profile of Meena is still being saved."
QString profilesStillSavingText(const QStringList &names);

// "Not exported: the attendance of 18 Dec is still being saved."
QString attendanceStillSavingText(const QStringList &days);

// Why a payroll register of `month` is not exported now; none when nothing it
// writes is on its way.
std::optional<QString> payrollNotExportedYet(const WritesInFlight *writes, const QString &month);
// The same for the employee list.
std::optional<QString> employeesNotExportedYet(const WritesInFlight *writes);
// The same for a month's attendance.
std::optional<QString> attendanceNotExportedYet(const WritesInFlight *writes, const QString &month);

} // namespace vuv::staff
