#pragma once

#include "data/api/AccountRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace vuv::employee {

// The payslips list as the page lays it out: the newest slip as the large
// card, then the others of the current financial year and those of earlier
// years, each newest first.
struct PayslipSections
{
    std::optional<PayslipSummary> latest;
    QList<PayslipSummary> thisYear;
    QList<PayslipSummary> previousYears;
};

// The latest slip may belong to an earlier year (in April, before April's slip
// exists); the rest are split by the start of the data's own year.
PayslipSections payslipSections(const MyPayslips &data);

// "29.5 of 31 paid days".
QString paidText(const PayslipSummary &slip);

// The entrance delay of the row at `index` of this year's rows: 40 ms apart,
// none later than the ninth.
int slipRowDelayMs(int index);

// The short month of a slip's tile ("Mar"); "—" for a key that is not a month.
QString shortMonth(const QString &monthKey);

} // namespace vuv::employee
