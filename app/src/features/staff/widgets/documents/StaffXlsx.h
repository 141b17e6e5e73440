#pragma once

// The staff console's spreadsheets, each built in memory from data the page
// already holds and returned as the bytes of an XLSX file; the caller names
// and saves them. Money cells hold rupees as numbers, codes and keys text.
// A failure of the writer throws StateError with its text.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace vuv {
struct AttendanceGrid;
struct Employee;
struct PayrollRegister;
} // namespace vuv

namespace vuv::staff {

// Sheets "Attendance" (the month's codes up to the grid's today, with each
// employee's counts) and "Times" (every marked day with its times and hours).
// A grid without rows takes its day columns from its month key, and throws
// FormatError when that is not one.
QByteArray attendanceXlsx(const AttendanceGrid &grid);

// Sheet "Payroll": one row per line and a totals row.
QByteArray payrollXlsx(const PayrollRegister &payroll);

// The titles of the "Payroll" sheet's columns, with or without PF and ESI.
QStringList payrollXlsxHeader(bool statutory);

// Sheet "Employees": profiles with pay terms; the PF and ESI columns only when
// statutory deductions are switched on.
QByteArray employeesXlsx(const QList<Employee> &employees, bool statutory);

// Minutes as hours rounded half away from zero to `decimals` (1 or 2), in
// integers so that 95 minutes is exactly 1.6 and 1.58.
double xlsxHours(qint64 minutes, int decimals);

} // namespace vuv::staff
