#pragma once

// The texts of a payslip that its page and its PDF share.

#include "payroll/Payslip.h"

#include <QList>
#include <QString>

namespace vuv::employee {

// A month key as "March 2025"; a text that is not a month key comes back as it is.
QString monthTitle(const QString &monthKey);

// A number of days: "22" when whole, else one decimal, "21.5".
QString dayCount(double days);

// One row of a payslip's earnings or deductions.
struct MoneyLine
{
    QString label;
    QString detail; // empty: none
    qint64 paise = 0;
    bool operator==(const MoneyLine &) const = default;
};

// Earned salary (always), OT (pay or minutes above 0; its hours and rate as
// the detail), Bonus / incentive (above 0).
QList<MoneyLine> earningRows(const Payslip &slip);
// PF and ESI for a statutory line (even at 0), Other and the one-time
// deduction when above 0; "Total deductions" at 0 when none applies.
QList<MoneyLine> deductionRows(const Payslip &slip);

// How the daily rate and the paid days are worked out. Throws FormatError
// when the slip's month key does not read (the month's name is needed).
QString payslipFormula(const Payslip &slip);

// "Payslip-<code>-<month>.pdf", safe to use as a file name whatever the
// server sent.
QString payslipFileName(const Payslip &slip);

} // namespace vuv::employee
