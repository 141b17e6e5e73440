#pragma once

#include "payroll/Payslip.h"

namespace vuv::test {

// A finalised slip of March 2025 with every field filled; tests change what
// they look at.
inline Payslip sampleSlip(const QString &code = QStringLiteral("VUV-014"),
                          const QString &name = QStringLiteral("Asha Verma"))
{
    Payslip s;
    s.yearMonth = QStringLiteral("2025-03");
    s.status = PayrollStatus::finalised;
    s.companyName = QStringLiteral("Kestrel Works Pvt Ltd");
    s.companyAddress = QStringLiteral("14 Lake Road, Pune 411001");
    s.companyGstin = QStringLiteral("27ABCDE1234F1Z5");
    s.employee.code = code;
    s.employee.name = name;
    s.employee.department = QStringLiteral("Operations");
    s.employee.designation = QStringLiteral("Site supervisor");
    s.employee.joiningDate = QStringLiteral("2022-06-01");
    s.employee.bankAccountMasked = QStringLiteral("XXXXXX4321");
    s.employee.pan = QStringLiteral("ABCDE1234F");
    s.employee.uan = QStringLiteral("100200300400");
    s.constants.totalDays = 31;
    s.constants.workingDays = 26;
    PayrollLine &l = s.line;
    l.employeeCode = code;
    l.employeeName = name;
    l.monthlySalaryPaise = 3000000;
    l.totalDays = 31;
    // 22 present, a day and a half day from home, a half day and a day of
    // earned leave, and the month's 5 weekly offs, which the program's rule
    // pays: 30.5 of 31.
    l.paidDays = 30.5;
    l.present = 22;
    l.wfhFull = 1;
    l.wfhHalf = 1;
    l.halfDay = 1;
    l.earnedLeave = 1;
    l.unpaidLeave = 0;
    l.weeklyOffs = 5;
    // ₹30,000 × 30.5 / 31.
    l.earnedPaise = 2951613;
    l.otMinutes = 90;
    l.otRatePaise = 15000;
    l.otPayPaise = 22500;
    l.bonusPaise = 100000;
    l.pfPaise = 180000;
    // ₹30,000 a month is above the ESI wage limit (₹21,000): no ESI.
    l.esiPaise = 0;
    l.otherDeductionPaise = 20000;
    l.oneTimeDeductionPaise = 0;
    l.statutory = true;
    s.finalisedAt = QStringLiteral("2025-04-01T06:30:00Z");
    return s;
}

} // namespace vuv::test
