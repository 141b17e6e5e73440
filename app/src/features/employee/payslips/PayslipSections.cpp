/*
 * Turns the list of slips into the page's sections and supplies small texts and delays for the
 * rows. Sorting comes first because the latest slip is simply the head of the sorted list, and the
 * rest keep that order when they are split by year.
 */
#include "features/employee/payslips/PayslipSections.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/documents/PayslipText.h"

#include <algorithm>

namespace vuv::employee {

PayslipSections payslipSections(const MyPayslips &data)
{
    QList<PayslipSummary> slips = data.payslips;
    // Month keys sort as text; a stable sort keeps two slips of one month in
    // the server's order.
    std::stable_sort(slips.begin(), slips.end(),
                     [](const PayslipSummary &a, const PayslipSummary &b) { return a.yearMonth > b.yearMonth; });
    PayslipSections sections;
    if (slips.isEmpty())
        return sections;
    sections.latest = slips.takeFirst();
    const QString yearStart = formatMonth(fyStart(int(data.fy)));
    // The first month of the year already counts as this year, hence >=.
    for (const PayslipSummary &slip : slips)
        (slip.yearMonth >= yearStart ? sections.thisYear : sections.previousYears).append(slip);
    return sections;
}

QString paidText(const PayslipSummary &slip)
{
    return dayCount(slip.paidDays) + QStringLiteral(" of ") + QString::number(slip.totalDays) +
           QStringLiteral(" paid days");
}

int slipRowDelayMs(int index)
{
    // Index 3 waits 120 ms, index 8 and all after it 320 ms.
    return std::min(index, 8) * 40;
}

QString shortMonth(const QString &monthKey)
{
    static const DatePattern pattern(u"MMM");
    const std::optional<QDate> month = parseMonth(monthKey);
    return month ? pattern.format(*month) : QStringLiteral("—");
}

} // namespace vuv::employee
