/*
 * Holds the arithmetic of one payroll row and the JSON forms of rows and register totals. Stored
 * amounts are taken from the JSON as they are; daily rate, gross, deductions and net are worked
 * out from them on demand and are never read back. Net builds on gross and deductions, and all
 * three refuse a sum that overflows. withAdjustment previews a changed bonus and one-time
 * deduction on a copy, using esiOn both to recognise a rate-based ESI and to recompute it.
 */
#include "payroll/PayrollLine.h"

#include "Errors.h"
#include "Json.h"
#include "money/Money.h"

namespace vuv {

using namespace Qt::StringLiterals;

qint64 PayrollLine::dailyRatePaise() const
{
    // The server can send a line for an employee with no days in the month;
    // the register and the slip must still show it rather than fail.
    if (totalDays == 0)
        return 0;
    return divRound(monthlySalaryPaise, totalDays);
}

namespace {

// Amounts come from the server: a sum that does not fit is refused, never
// wrapped into a plausible-looking wrong total.
[[noreturn]] void tooLarge()
{
    throw FormatError(u"A payroll amount is too large to add up."_s);
}

// Checks after each addition, so a running total that leaves the 64-bit range is refused even if a
// later negative amount would bring it back.
qint64 checkedSum(std::initializer_list<qint64> amounts)
{
    qint64 total = 0;
    for (qint64 a : amounts)
        if (__builtin_add_overflow(total, a, &total))
            tooLarge();
    return total;
}

} // namespace

qint64 PayrollLine::grossPaise() const
{
    return checkedSum({earnedPaise, otPayPaise, bonusPaise});
}

qint64 PayrollLine::deductionsPaise() const
{
    return checkedSum({pfPaise, esiPaise, otherDeductionPaise, oneTimeDeductionPaise});
}

// Throws FormatError if gross, deductions or their difference does not fit. A negative net is a
// valid result, when deductions exceed the gross.
qint64 PayrollLine::netPaise() const
{
    qint64 net = 0;
    if (__builtin_sub_overflow(grossPaise(), deductionsPaise(), &net))
        tooLarge();
    return net;
}

// 100 basis points are 1 %, so the product is divided by 10000: a gross of 2,000,000 paise at 75
// gives 15,000. An overflowing product yields nothing instead of an exception, so the caller can
// keep the amount it has.
std::optional<qint64> PayrollLine::esiOn(qint64 gross, int rateBp)
{
    qint64 product = 0;
    if (rateBp < 0 || rateBp > 10000 || __builtin_mul_overflow(gross, qint64(rateBp), &product))
        return std::nullopt;
    return divRound(product, 10000);
}

// Works on a copy and leaves this line untouched. Example: earned 2,000,000 paise, no overtime or
// bonus, ESI 15,000 at 75 basis points. A bonus of 100,000 makes the new gross 2,100,000 and the
// ESI 15,750. Had the stored ESI been 12,000, it would not match the rate and would stay 12,000.
PayrollLine PayrollLine::withAdjustment(qint64 bonus, qint64 oneTimeDeduction,
                                        const std::optional<PayrollSettings> &payroll) const
{
    PayrollLine out = *this;
    out.bonusPaise = bonus;
    out.oneTimeDeductionPaise = oneTimeDeduction;
    // Each early return from here on still carries the new bonus and deduction; only the ESI keeps
    // its old value. A salary exactly at the wage limit still counts as covered.
    if (!payroll || !payroll->statutoryDeductions || !statutory || monthlySalaryPaise > payroll->esiWageLimitPaise)
        return out;
    qint64 gross = 0;
    qint64 newGross = 0;
    // The order matters: gross first holds earnings plus overtime, newGross is taken from that
    // with the new bonus, and only then is the line's present bonus added to gross in place.
    // Swapping the last two would count both bonuses in newGross.
    if (__builtin_add_overflow(earnedPaise, otPayPaise, &gross) || __builtin_add_overflow(gross, bonus, &newGross) ||
        __builtin_add_overflow(gross, bonusPaise, &gross))
        return out;
    // The stored ESI must equal the rate's share of the old gross to the paise; otherwise it is
    // treated as a fixed amount and not recomputed.
    const std::optional<qint64> now = esiOn(gross, payroll->esiRateBp);
    if (!now || *now != esiPaise)
        return out;
    if (const std::optional<qint64> adjusted = esiOn(newGross, payroll->esiRateBp))
        out.esiPaise = *adjusted;
    return out;
}

PayrollLine PayrollLine::fromJson(const QJsonObject &o)
{
    using namespace json;
    // The initializers must follow the declaration order of the fields. statutory is left out
    // because its fallback needs the PF and ESI read here.
    PayrollLine l{
        .employeeId = requireString(o, u"employeeId"_s),
        .employeeCode = requireString(o, u"employeeCode"_s),
        .employeeName = requireString(o, u"employeeName"_s),
        .department = optString(o, u"department"_s),
        .designation = optString(o, u"designation"_s),
        .monthlySalaryPaise = requireInt(o, u"monthlySalaryPaise"_s),
        .totalDays = requireInt(o, u"totalDays"_s),
        .employedDays = requireInt(o, u"employedDays"_s),
        .present = requireInt(o, u"present"_s),
        .wfhFull = requireInt(o, u"wfhFull"_s),
        .wfhHalf = requireInt(o, u"wfhHalf"_s),
        .compOff = requireInt(o, u"compOff"_s),
        .halfDay = requireInt(o, u"halfDay"_s),
        .unpaidLeave = requireInt(o, u"unpaidLeave"_s),
        .earnedLeave = requireInt(o, u"earnedLeave"_s),
        .absent = requireInt(o, u"absent"_s),
        .holidays = requireInt(o, u"holidays"_s),
        .weeklyOffs = requireInt(o, u"weeklyOffs"_s),
        .holidayWorked = requireInt(o, u"holidayWorked"_s),
        .projectedDays = requireInt(o, u"projectedDays"_s),
        .paidDays = requireNumber(o, u"paidDays"_s),
        .earnedPaise = requireInt(o, u"earnedPaise"_s),
        .otMinutes = requireInt(o, u"otMinutes"_s),
        .otRatePaise = requireInt(o, u"otRatePaise"_s),
        .otPayPaise = requireInt(o, u"otPayPaise"_s),
        .bonusPaise = requireInt(o, u"bonusPaise"_s),
        .pfPaise = requireInt(o, u"pfPaise"_s),
        .esiPaise = requireInt(o, u"esiPaise"_s),
        .otherDeductionPaise = requireInt(o, u"otherDeductionPaise"_s),
        .oneTimeDeductionPaise = requireInt(o, u"oneTimeDeductionPaise"_s),
        .note = optString(o, u"note"_s),
        .adjusted = optBool(o, u"adjusted"_s, false),
    };
    // An explicit value wins, even false beside a nonzero PF. Without one, a nonzero PF or ESI
    // sets the flag.
    l.statutory = maybeBool(o, u"statutory"_s).value_or(l.pfPaise != 0 || l.esiPaise != 0);
    return l;
}

// Can throw FormatError, because gross, deductions and net are computed while writing. fromJson
// ignores these keys and the daily rate, so editing them in the JSON has no effect on a line read
// back.
QJsonObject PayrollLine::toJson() const
{
    return {
        {u"employeeId"_s, employeeId},
        {u"employeeCode"_s, employeeCode},
        {u"employeeName"_s, employeeName},
        {u"department"_s, department},
        {u"designation"_s, designation},
        {u"monthlySalaryPaise"_s, monthlySalaryPaise},
        {u"totalDays"_s, totalDays},
        {u"employedDays"_s, employedDays},
        {u"present"_s, present},
        {u"wfhFull"_s, wfhFull},
        {u"wfhHalf"_s, wfhHalf},
        {u"compOff"_s, compOff},
        {u"halfDay"_s, halfDay},
        {u"unpaidLeave"_s, unpaidLeave},
        {u"earnedLeave"_s, earnedLeave},
        {u"absent"_s, absent},
        {u"holidays"_s, holidays},
        {u"weeklyOffs"_s, weeklyOffs},
        {u"holidayWorked"_s, holidayWorked},
        {u"projectedDays"_s, projectedDays},
        {u"paidDays"_s, paidDays},
        {u"dailyRatePaise"_s, dailyRatePaise()},
        {u"earnedPaise"_s, earnedPaise},
        {u"otMinutes"_s, otMinutes},
        {u"otRatePaise"_s, otRatePaise},
        {u"otPayPaise"_s, otPayPaise},
        {u"bonusPaise"_s, bonusPaise},
        {u"pfPaise"_s, pfPaise},
        {u"esiPaise"_s, esiPaise},
        {u"otherDeductionPaise"_s, otherDeductionPaise},
        {u"oneTimeDeductionPaise"_s, oneTimeDeductionPaise},
        {u"grossPaise"_s, grossPaise()},
        {u"deductionsPaise"_s, deductionsPaise()},
        {u"netPaise"_s, netPaise()},
        {u"note"_s, note},
        {u"adjusted"_s, adjusted},
        {u"statutory"_s, statutory},
    };
}

PayrollTotals PayrollTotals::fromJson(const QJsonObject &o)
{
    using namespace json;
    return {
        .employees = requireInt(o, u"employees"_s),
        .earnedPaise = requireInt(o, u"earnedPaise"_s),
        .otPayPaise = requireInt(o, u"otPayPaise"_s),
        .bonusPaise = requireInt(o, u"bonusPaise"_s),
        .deductionsPaise = requireInt(o, u"deductionsPaise"_s),
        .grossPaise = requireInt(o, u"grossPaise"_s),
        .netPaise = requireInt(o, u"netPaise"_s),
        .adjustedRows = requireInt(o, u"adjustedRows"_s),
        .projectedDays = requireInt(o, u"projectedDays"_s),
    };
}

// otPlusBonusPaise is derived for the reader of the JSON and is not read back; the other keys
// match those of fromJson.
QJsonObject PayrollTotals::toJson() const
{
    return {
        {u"employees"_s, employees},
        {u"earnedPaise"_s, earnedPaise},
        {u"otPayPaise"_s, otPayPaise},
        {u"bonusPaise"_s, bonusPaise},
        {u"otPlusBonusPaise"_s, otPlusBonusPaise()},
        {u"deductionsPaise"_s, deductionsPaise},
        {u"grossPaise"_s, grossPaise},
        {u"netPaise"_s, netPaise},
        {u"adjustedRows"_s, adjustedRows},
        {u"projectedDays"_s, projectedDays},
    };
}

} // namespace vuv
