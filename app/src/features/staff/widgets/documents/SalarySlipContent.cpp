/*
 * Derives the texts and amounts of a salary slip from a Payslip, without drawing anything. Each
 * function reads the slip afresh and keeps no state, so the order of calls does not matter, though
 * generated() depends on the clock when no usable finalising time exists. Layout code gets label
 * and value pairs or paise amounts, and can size the amounts table with bodyRows() and
 * columnWidths().
 */
#include "features/staff/widgets/documents/SalarySlipContent.h"

#include "dates/Dates.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"
#include "platform/clock/Clock.h"

namespace vuv::staff::slip {

namespace {

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

QString title(const Payslip &slip)
{
    return slip.status == PayrollStatus::draft ? QStringLiteral("SALARY SLIP · DRAFT") : QStringLiteral("SALARY SLIP");
}

QString month(const Payslip &slip)
{
    return monthLabel(slip.yearMonth);
}

QString addressLine(const Payslip &slip)
{
    QStringList parts;
    if (!slip.companyAddress.isEmpty())
        parts << slip.companyAddress;
    if (!slip.companyGstin.isEmpty())
        parts << QStringLiteral("GSTIN ") + slip.companyGstin;
    return parts.join(QStringLiteral(" · "));
}

QList<Pair> info(const Payslip &slip)
{
    const PayslipEmployee &e = slip.employee;
    QList<Pair> pairs{
        {QStringLiteral("Employee"), e.name},
        {QStringLiteral("Employee ID"), e.code},
        {QStringLiteral("Department"), orDash(e.department)},
        {QStringLiteral("Designation"), orDash(e.designation)},
        {QStringLiteral("Date of joining"), dayLabel(e.joiningDate)},
        {QStringLiteral("Bank A/c"), orDash(e.bankAccountMasked)},
        {QStringLiteral("PAN"), orDash(e.pan)},
    };
    if (slip.line.statutory || !e.uan.isEmpty())
        pairs.append({QStringLiteral("UAN"), orDash(e.uan)});
    return pairs;
}

QList<Pair> strip(const Payslip &slip)
{
    const PayrollLine &l = slip.line;
    // A half day worked from home counts as one whole day under Present, while a half day counts
    // 0.5 under Leave: one earned leave, one unpaid leave and one half day give 2.5.
    return {
        {QStringLiteral("Days"), QString::number(slip.constants.totalDays)},
        {QStringLiteral("Working"), QString::number(slip.constants.workingDays)},
        {QStringLiteral("Paid days"), trimNum(l.paidDays)},
        {QStringLiteral("Present"), QString::number(l.present + l.wfhFull + l.wfhHalf)},
        {QStringLiteral("Leave"), trimNum(double(l.earnedLeave + l.unpaidLeave) + 0.5 * double(l.halfDay))},
        {QStringLiteral("OT hrs"), hours(l.otMinutes)},
    };
}

QString hours(qint64 minutes)
{
    return trimNum(double(minutes) / 60.0);
}

QList<Amount> earnings(const Payslip &slip)
{
    const PayrollLine &l = slip.line;
    return {
        {QStringLiteral("Earned salary"), l.earnedPaise},
        {QStringLiteral("Overtime (%1)").arg(overtimeWorked(l.otMinutes, l.otRatePaise)), l.otPayPaise},
        {QStringLiteral("Bonus / incentive"), l.bonusPaise},
    };
}

QList<Amount> deductions(const Payslip &slip)
{
    const PayrollLine &l = slip.line;
    QList<Amount> rows;
    if (l.statutory || l.pfPaise != 0 || l.esiPaise != 0)
        rows << Amount{QStringLiteral("Provident fund"), l.pfPaise} << Amount{QStringLiteral("ESI"), l.esiPaise};
    rows << Amount{QStringLiteral("Other deduction"), l.otherDeductionPaise}
         << Amount{QStringLiteral("One-time deduction"), l.oneTimeDeductionPaise};
    return rows;
}

QString generated(const Payslip &slip)
{
    // A finalising time that does not parse is treated like a missing one, so the slip then shows
    // the current time.
    const std::optional<QDateTime> finalised = slip.finalisedAt ? parseInstant(*slip.finalisedAt) : std::nullopt;
    const QDateTime at = finalised ? *finalised : Clock::instance().now().toLocalTime();
    return QStringLiteral("Generated %1, %2 · Vozivida")
        .arg(dateShort(at.date()), time12(at.time().toString(QStringLiteral("HH:mm"))));
}

int bodyRows(const Payslip &slip)
{
    // Earnings have three rows and deductions two or four, so the result is 3 or 4, and one list
    // can be shorter than the table.
    return int(qMax(earnings(slip).size(), deductions(slip).size()));
}

QList<qreal> columnWidths(const QList<qreal> &needed, const QList<qreal> &weights, qreal width)
{
    const qsizetype n = weights.size();
    QList<qreal> widths(n, 0);
    QList<bool> fixed(n, false);
    qreal total = 0;
    for (const qreal w : weights)
        total += w;
    // Each pass shares what the fixed columns leave among the others by weight, and fixes those
    // whose text needs more. Needs of 50 and 10 with equal weights across 80 start at 40 each; the
    // first is fixed at 50, and the next pass gives the second 30. A repeat needs a newly fixed
    // column, so the loop ends after at most n + 1 passes.
    for (bool grew = true; grew;) {
        grew = false;
        qreal left = width;
        qreal shares = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (fixed[i])
                left -= widths[i];
            else
                shares += weights[i];
        }
        // The needs do not fit together, or no column is left to give way. Needs of 50 and 50
        // across 80 fix both columns in the first pass, so the next one stops here and the plain
        // shares of 40 and 40 are used.
        if (left < 0 || shares <= 0)
            break;
        for (qsizetype i = 0; i < n; ++i) {
            if (fixed[i])
                continue;
            widths[i] = left * weights[i] / shares;
            // value() gives 0 for an index past the end, so a `needed` list shorter than `weights`
            // leaves the remaining columns on their shares.
            if (needed.value(i) > widths[i]) {
                widths[i] = needed.value(i);
                fixed[i] = true;
                grew = true;
            }
        }
        if (!grew)
            return widths;
    }
    for (qsizetype i = 0; i < n; ++i)
        widths[i] = width * weights[i] / total;
    return widths;
}

} // namespace vuv::staff::slip
