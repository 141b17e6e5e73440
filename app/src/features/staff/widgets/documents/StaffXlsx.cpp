/*
 * Turns attendance, payroll and employee records into the bytes of XLSX workbooks. Each builder
 * opens a book, writes a header row, appends the data rows and takes the book's bytes last,
 * keeping no state between calls. Cells are placed by position: chained calls fill a row from left
 * to right, so a header list and the code that fills its rows must change together. A value that
 * is missing therefore still has to take up its cell. Minutes become hours through one shared
 * integer rounding routine, and optional columns depend on a single flag per sheet.
 */
#include "features/staff/widgets/documents/StaffXlsx.h"

#include "Errors.h"
#include "data/api/AttendanceRecords.h"
#include "dates/Dates.h"
#include "documents/XlsxBook.h"
#include "features/staff/widgets/StaffFormat.h"
#include "models/Employee.h"
#include "money/Money.h"
#include "payroll/PayrollRegister.h"

#include <QtNumeric>

#include <algorithm>

namespace vuv::staff {

namespace {

// A missing value becomes an empty string, so the caller can still write a cell for it and the
// later values stay under their own headers.
QString optionalText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// The "Attendance" sheet's day columns. Every row of a well-formed grid holds
// the month's days; taking the longest keeps a short row's counts under their
// own headers instead of letting them slide left under the day columns.
int dayColumns(const AttendanceGrid &grid)
{
    if (grid.rows.isEmpty()) {
        // With no rows there are no day lists to measure, so the calendar decides: a key for
        // February 2024 gives 29 day columns.
        const std::optional<QDate> month = parseMonth(grid.month);
        if (!month)
            throw FormatError(QStringLiteral("Not a month key: \"%1\"").arg(grid.month));
        return daysInMonth(month->year(), month->month());
    }
    qsizetype longest = 0;
    for (const AttendanceGridRow &row : grid.rows)
        longest = std::max(longest, row.days.size());
    return int(longest);
}

// Lays out two identity columns, the day columns and eight summary columns. The day count is
// settled before the header is written, because header and rows must agree on where the summary
// starts.
void writeAttendance(XlsxSheet &sheet, const AttendanceGrid &grid)
{
    const int days = dayColumns(grid);
    QStringList header{QStringLiteral("Employee ID"), QStringLiteral("Name")};
    for (int d = 1; d <= days; ++d)
        header << QString::number(d);
    header << QStringLiteral("P") << QStringLiteral("WFH") << QStringLiteral("HD") << QStringLiteral("EL")
           << QStringLiteral("PL") << QStringLiteral("A") << QStringLiteral("CO") << QStringLiteral("OT (h)");
    sheet.appendHeader(header);

    for (const AttendanceGridRow &r : grid.rows) {
        XlsxRow row = sheet.appendRow();
        row.text(r.employee.code).text(r.employee.name);
        for (const AttendanceDay &day : r.days) {
            // Day keys order as text; a day still to come shows nothing even
            // when the server already holds a mark for it (planned leave).
            if (day.code && day.date <= grid.today)
                row.text(code(*day.code));
            else
                row.blank();
        }
        // Pads a short row up to the summary columns: with 31 day columns and 28 days in the row,
        // three blanks follow. The difference cannot be negative, since the column count is the
        // longest row's.
        row.blank(int(days - r.days.size()));
        // The summary is taken from the record, not counted from the cells above, so it can
        // include marks that the date check left blank. The order is that of the header's P to OT
        // (h).
        const AttendanceSummary &s = r.summary;
        row.whole(s.present)
            .decimal(s.wfh)
            .whole(s.halfDay)
            .whole(s.earnedLeave)
            .whole(s.unpaidLeave)
            .whole(s.absent)
            .whole(s.compOff)
            .decimal(xlsxHours(s.otMinutes, 1));
    }
}

// Writes one row per employee and marked day, so an employee without such days does not appear.
// Unlike the other sheet it does not compare dates with the grid's today: a mark on a coming day
// is listed here.
void writeTimes(XlsxSheet &sheet, const AttendanceGrid &grid)
{
    sheet.appendHeader({QStringLiteral("Employee ID"), QStringLiteral("Name"), QStringLiteral("Date"),
                        QStringLiteral("Code"), QStringLiteral("In"), QStringLiteral("Out"),
                        QStringLiteral("Worked (h)"), QStringLiteral("OT (h)"), QStringLiteral("Source")});
    for (const AttendanceGridRow &r : grid.rows) {
        for (const AttendanceDay &day : r.days) {
            // A day needs a code that was not implied. This check also has to come before the code
            // is dereferenced below.
            if (day.implied || !day.code)
                continue;
            XlsxRow row = sheet.appendRow();
            row.text(r.employee.code)
                .text(r.employee.name)
                .text(day.date)
                .text(code(*day.code))
                .text(optionalText(day.inTime))
                .text(optionalText(day.outTime));
            // Unknown worked time leaves the cell blank, while a known zero is written as 0.
            // Overtime has no such unknown state and is written for each listed day.
            if (day.workedMinutes)
                row.decimal(xlsxHours(*day.workedMinutes, 2));
            else
                row.blank();
            row.decimal(xlsxHours(day.otMinutes, 2)).text(optionalText(day.source));
        }
    }
}

// PF and ESI are shown whenever they hold money: "Deductions (₹)" counts them,
// so hiding them for a line whose statutory flag is off would leave the sheet
// subtracting amounts it does not show.
bool payrollShowsStatutory(const PayrollRegister &payroll)
{
    // One line with money is enough to show both columns for the whole sheet. A negative amount
    // counts too, as the test is for anything other than zero.
    return payroll.statutory() || std::any_of(payroll.lines.begin(), payroll.lines.end(),
                                              [](const PayrollLine &l) { return l.pfPaise != 0 || l.esiPaise != 0; });
}

// Gives 22 titles, or 24 with PF and ESI, in the order in which employeesXlsx fills its cells.
QStringList employeesHeader(bool statutory)
{
    QStringList h{QStringLiteral("Employee ID"),
                  QStringLiteral("Name"),
                  QStringLiteral("Department"),
                  QStringLiteral("Designation"),
                  QStringLiteral("Joining date"),
                  QStringLiteral("Leaving date"),
                  QStringLiteral("Status"),
                  QStringLiteral("Phone"),
                  QStringLiteral("Email"),
                  QStringLiteral("Blood group"),
                  QStringLiteral("Biometric ID"),
                  QStringLiteral("Monthly salary (₹)"),
                  QStringLiteral("OT rate / hour (₹)"),
                  QStringLiteral("Default bonus (₹)"),
                  QStringLiteral("Default deduction (₹)")};
    if (statutory)
        h << QStringLiteral("PF (₹)") << QStringLiteral("ESI (₹)");
    h << QStringLiteral("Other deduction (₹)") << QStringLiteral("Bank") << QStringLiteral("Bank account")
      << QStringLiteral("IFSC") << QStringLiteral("PAN") << QStringLiteral("UAN") << QStringLiteral("Login enabled");
    return h;
}

// A pay term that the payroll settings fill in when the profile has none.
void rupeesOrAuto(XlsxRow &row, const std::optional<qint64> &paise)
{
    // Only an absent value reads "Auto". A stored 0 is a term set on purpose and is written as the
    // number 0.
    if (paise)
        row.rupees(*paise);
    else
        row.text(QStringLiteral("Auto"));
}

} // namespace

// Gives 23 titles up to the bonus, then PF and ESI if asked for, then six more: 29 or 31 columns.
// The blank runs in the totals row of payrollXlsx are counted from this order, so a column added
// here changes them too.
QStringList payrollXlsxHeader(bool statutory)
{
    QStringList h{QStringLiteral("Employee ID"),       QStringLiteral("Name"),
                  QStringLiteral("Department"),        QStringLiteral("Monthly salary (₹)"),
                  QStringLiteral("Total days"),        QStringLiteral("Cal. holidays"),
                  QStringLiteral("Weekly off"),        QStringLiteral("Working days"),
                  QStringLiteral("Present"),           QStringLiteral("WFH full"),
                  QStringLiteral("WFH half"),          QStringLiteral("Comp off"),
                  QStringLiteral("Half day"),          QStringLiteral("Leave (0 paid)"),
                  QStringLiteral("EL (1 paid)"),       QStringLiteral("Absent"),
                  QStringLiteral("Holiday att."),      QStringLiteral("Paid days"),
                  QStringLiteral("Earned salary (₹)"), QStringLiteral("OT hours"),
                  QStringLiteral("OT rate (₹)"),       QStringLiteral("OT pay (₹)"),
                  QStringLiteral("Bonus (₹)")};
    if (statutory)
        h << QStringLiteral("PF (₹)") << QStringLiteral("ESI (₹)");
    h << QStringLiteral("Other deduction (₹)") << QStringLiteral("One-time deduction (₹)")
      << QStringLiteral("Deductions (₹)") << QStringLiteral("Gross (₹)") << QStringLiteral("Net (₹)")
      << QStringLiteral("Note");
    return h;
}

double xlsxHours(qint64 minutes, int decimals)
{
    // Any value of decimals other than 1 is treated as 2.
    const qint64 scale = decimals == 1 ? 10 : 100;
    qint64 scaled = 0;
    // The multiplication is checked because a wrapped product would pass for a plausible number of
    // hours.
    if (qMulOverflow(minutes, scale, &scaled))
        throw ArithmeticError(QStringLiteral("%1 minutes are out of range for hours").arg(minutes));
    // Rounds while still in integers and divides as a double only at the end. For 50 minutes at
    // one decimal, 500 / 60 rounds to 8 and gives 0.8; at two, 5000 / 60 rounds to 83 and gives
    // 0.83.
    return double(divRound(scaled, 60)) / double(scale);
}

QByteArray attendanceXlsx(const AttendanceGrid &grid)
{
    XlsxBook book(QStringLiteral("Attendance"));
    writeAttendance(book.sheet(QStringLiteral("Attendance")), grid);
    writeTimes(book.sheet(QStringLiteral("Times")), grid);
    return book.bytes();
}

QByteArray payrollXlsx(const PayrollRegister &payroll)
{
    // Asked once and used for the header, the lines and the totals row. If these disagreed,
    // everything after the bonus would move by two columns.
    const bool statutory = payrollShowsStatutory(payroll);
    XlsxBook book(QStringLiteral("Payroll"));
    XlsxSheet &sheet = book.sheet(QStringLiteral("Payroll"));
    sheet.appendHeader(payrollXlsxHeader(statutory));

    // The month's day figures are the same for everyone and are repeated on each line, so that a
    // row can be read by itself.
    const MonthConstants &k = payroll.constants;
    for (const PayrollLine &l : payroll.lines) {
        XlsxRow row = sheet.appendRow();
        row.text(l.employeeCode)
            .text(l.employeeName)
            .text(l.department)
            .rupees(l.monthlySalaryPaise)
            .whole(k.totalDays)
            .whole(k.holidays)
            .whole(k.weeklyOffs)
            .whole(k.workingDays)
            .whole(l.present)
            .whole(l.wfhFull)
            .whole(l.wfhHalf)
            .whole(l.compOff)
            .whole(l.halfDay)
            .whole(l.unpaidLeave)
            .whole(l.earnedLeave)
            .whole(l.absent)
            .whole(l.holidayWorked)
            .decimal(l.paidDays)
            .rupees(l.earnedPaise)
            .decimal(xlsxHours(l.otMinutes, 2))
            .rupees(l.otRatePaise)
            .rupees(l.otPayPaise)
            .rupees(l.bonusPaise);
        if (statutory)
            row.rupees(l.pfPaise).rupees(l.esiPaise);
        row.rupees(l.otherDeductionPaise)
            .rupees(l.oneTimeDeductionPaise)
            .rupees(l.deductionsPaise())
            .rupees(l.grossPaise())
            .rupees(l.netPaise())
            .text(l.note);
    }

    // The totals are the server's, taken as sent. Day counts and rates have
    // no meaningful sum, so their cells stay blank.
    const PayrollTotals &t = payroll.totals;
    // The blanks step over columns without a total. The label is in column 1 and 17 blanks reach
    // 18, so earned salary lands in 19; two more skip OT hours and rate, putting OT pay in 22 and
    // bonus in 23. Then PF, ESI and the two single deductions are skipped, or only the latter two,
    // which puts the deductions in column 28 or 26. The note column carries the payroll's status.
    XlsxRow total = sheet.appendRow();
    total.text(QStringLiteral("Total · ") + plural(t.employees, QStringLiteral("employee")))
        .blank(17)
        .rupees(t.earnedPaise)
        .blank(2)
        .rupees(t.otPayPaise)
        .rupees(t.bonusPaise)
        .blank(statutory ? 4 : 2)
        .rupees(t.deductionsPaise)
        .rupees(t.grossPaise)
        .rupees(t.netPaise)
        .text(payroll.status == PayrollStatus::finalised ? QStringLiteral("Finalised") : QStringLiteral("Draft"));
    return book.bytes();
}

QByteArray employeesXlsx(const QList<Employee> &employees, bool statutory)
{
    XlsxBook book(QStringLiteral("Employees"));
    XlsxSheet &sheet = book.sheet(QStringLiteral("Employees"));
    sheet.appendHeader(employeesHeader(statutory));

    // Stands in for an employee without pay terms, so that the row keeps its full width. It is
    // declared outside the loop because the loop binds a reference to it.
    const EmployeePay noTerms;
    for (const Employee &e : employees) {
        const EmployeePay &pay = e.pay ? *e.pay : noTerms;
        XlsxRow row = sheet.appendRow();
        // The status reads "Active" only when the active flag is set and there is no leaving date.
        // Even a leaving date still ahead makes it "Left".
        row.text(e.code)
            .text(e.name)
            .text(e.department)
            .text(e.designation)
            .text(optionalText(e.joiningDate))
            .text(optionalText(e.leavingDate))
            .text(!e.leavingDate && e.active ? QStringLiteral("Active") : QStringLiteral("Left"))
            .text(e.phone)
            .text(e.email)
            .text(e.bloodGroup)
            .text(e.biometricId)
            .rupees(pay.monthlySalaryPaise);
        rupeesOrAuto(row, pay.otRatePaise);
        row.rupees(pay.defaultBonusPaise).rupees(pay.defaultDeductionPaise);
        // Here the caller's flag alone decides: amounts stored in a profile do not bring the
        // columns back, as they do on the payroll sheet.
        if (statutory) {
            rupeesOrAuto(row, pay.pfPaise);
            rupeesOrAuto(row, pay.esiPaise);
        }
        row.rupees(pay.otherDeductionPaise)
            .text(pay.bankName)
            .text(pay.bankAccount)
            .text(pay.ifsc)
            .text(pay.pan)
            .text(pay.uan)
            .text(e.loginEnabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    return book.bytes();
}

} // namespace vuv::staff
