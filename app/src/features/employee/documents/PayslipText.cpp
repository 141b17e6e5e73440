/*
 * Turns a payslip into the month title, the earning and deduction rows, the formula sentence and
 * the file name. The functions work from the slip alone and keep nothing between calls but their
 * date patterns. Rows carry amounts in paise, and whoever shows them adds the format and the minus
 * sign. A month key that does not read is passed through by monthTitle but makes payslipFormula
 * throw.
 */
#include "features/employee/documents/PayslipText.h"

#include "Errors.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "files/SafeFileName.h"
#include "money/Money.h"

#include <cmath>

namespace vuv::employee {

QString monthTitle(const QString &monthKey)
{
    static const DatePattern pattern(u"MMMM yyyy");
    const std::optional<QDate> month = parseMonth(monthKey);
    return month ? pattern.format(*month) : monthKey;
}

QString dayCount(double days)
{
    // Infinity equals its own truncation, so without the finite check it would reach the cast to
    // qint64, which is undefined for it.
    if (std::isfinite(days) && days == std::trunc(days))
        return QString::number(qint64(days));
    return QString::number(days, 'f', 1);
}

QList<MoneyLine> earningRows(const Payslip &slip)
{
    const PayrollLine &line = slip.line;
    QList<MoneyLine> rows;
    rows.append({QStringLiteral("Earned salary"),
                 formatInr(line.dailyRatePaise()) + QStringLiteral(" × ") + dayCount(line.paidDays), line.earnedPaise});
    // Minutes without pay still give a row, so overtime that earned 0 stays visible.
    if (line.otPayPaise > 0 || line.otMinutes > 0)
        rows.append({QStringLiteral("OT"), overtimeWorked(line.otMinutes, line.otRatePaise), line.otPayPaise});
    if (line.bonusPaise > 0)
        rows.append({QStringLiteral("Bonus / incentive"), {}, line.bonusPaise});
    return rows;
}

QList<MoneyLine> deductionRows(const Payslip &slip)
{
    const PayrollLine &line = slip.line;
    QList<MoneyLine> rows;
    if (line.statutory) {
        rows.append({QStringLiteral("PF"), {}, line.pfPaise});
        rows.append({QStringLiteral("ESI"), {}, line.esiPaise});
    }
    if (line.otherDeductionPaise > 0)
        rows.append({QStringLiteral("Other"), {}, line.otherDeductionPaise});
    if (line.oneTimeDeductionPaise > 0)
        rows.append(
            {line.note.isEmpty() ? QStringLiteral("One-time deduction") : QStringLiteral("One-time · ") + line.note,
             {},
             line.oneTimeDeductionPaise});
    // A statutory line has its PF and ESI rows by now, so this stands in for a non-statutory line
    // without other deductions.
    if (rows.isEmpty())
        rows.append({QStringLiteral("Total deductions"), {}, 0});
    return rows;
}

QString payslipFormula(const Payslip &slip)
{
    static const DatePattern monthName(u"MMMM");
    const std::optional<QDate> month = parseMonth(slip.yearMonth);
    // The sentence names the month, so there is no fallback to the raw key here.
    if (!month)
        throw FormatError(QStringLiteral("The payslip's month \"%1\" is not a month.").arg(slip.yearMonth));
    return QStringLiteral("Daily rate = monthly salary ") + formatInr(slip.line.monthlySalaryPaise, 0) +
           QStringLiteral(" ÷ ") + QString::number(slip.line.totalDays) + QStringLiteral(" days in ") +
           monthName.format(*month) +
           QStringLiteral(". Paid days count present, WFH, paid leave, weekly offs and holidays; half days count as "
                          "0.5.");
}

QString payslipFileName(const Payslip &slip)
{
    return safeFileName(QStringLiteral("Payslip-") + slip.employee.code + u'-' + slip.yearMonth +
                        QStringLiteral(".pdf"));
}

} // namespace vuv::employee
