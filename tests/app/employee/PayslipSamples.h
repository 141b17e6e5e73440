#pragma once

// Payslips the employee tests build their cases from.

#include "data/api/AccountRecords.h"
#include "payroll/Payslip.h"

namespace vuv::test {

// March 2025 of E001: 31 days, of which 10 weekly offs (Saturdays and
// Sundays) and Holi; 17 days present, one from home, a half day and an
// absence make the other 20, so 29.5 days are paid (₹1,000 a day). PF 1,800,
// a one-time deduction without a note, 90 minutes of OT, finalised in the
// evening of 1 April UTC.
inline Payslip samplePayslip()
{
    Payslip slip;
    slip.yearMonth = QStringLiteral("2025-03");
    slip.status = PayrollStatus::finalised;
    slip.companyName = QStringLiteral("Vozivida Works");
    slip.employee.code = QStringLiteral("E001");
    slip.employee.name = QStringLiteral("Asha Rao");
    slip.employee.designation = QStringLiteral("Site engineer");
    slip.employee.department = QStringLiteral("Operations");
    slip.employee.joiningDate = QStringLiteral("2023-06-12");
    slip.employee.bankAccountMasked = QStringLiteral("XXXXXX4321");
    slip.employee.pan = QStringLiteral("ABCDE1234F");
    slip.constants.totalDays = 31;
    slip.constants.holidays = 1;
    slip.constants.weeklyOffs = 10;
    slip.constants.workingDays = 20;
    PayrollLine &line = slip.line;
    line.employeeCode = QStringLiteral("E001");
    line.employeeName = QStringLiteral("Asha Rao");
    line.monthlySalaryPaise = 3100000;
    line.totalDays = 31;
    line.employedDays = 31;
    line.present = 17;
    line.wfhFull = 1;
    line.halfDay = 1;
    line.weeklyOffs = 10;
    line.holidays = 1;
    line.absent = 1;
    line.paidDays = 29.5;
    line.earnedPaise = 2950000;
    line.otMinutes = 90;
    line.otRatePaise = 20000;
    line.otPayPaise = 30000;
    line.statutory = true;
    line.pfPaise = 180000;
    line.esiPaise = 0;
    line.oneTimeDeductionPaise = 50000;
    slip.finalisedAt = QStringLiteral("2025-04-01T20:00:00Z");
    return slip;
}

inline PayslipSummary summaryOf(const QString &month, qint64 netPaise = 2500000, double paidDays = 30,
                                qint64 totalDays = 30, qint64 otMinutes = 0)
{
    PayslipSummary s;
    s.yearMonth = month;
    s.netPaise = netPaise;
    s.paidDays = paidDays;
    s.totalDays = totalDays;
    s.otMinutes = otMinutes;
    return s;
}

} // namespace vuv::test
