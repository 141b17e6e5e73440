/*
 * Converts a full payslip, its employee block and the short summary to and from JSON. A payslip
 * embeds a payroll line, and its net amount and wording come from that line, so they follow the
 * line's figures. The summary has no line to compute from and carries its net amount as received.
 * Optional dates and names go through maybeString when read and json::nullable when written.
 */
#include "payroll/Payslip.h"

#include "Json.h"
#include "money/Money.h"

namespace vuv {

using namespace Qt::StringLiterals;

// Code and name are required; the rest is optional. The bank account is taken as it arrives under
// bankAccountMasked, and no masking is done here.
PayslipEmployee PayslipEmployee::fromJson(const QJsonObject &o)
{
    using namespace json;
    return {
        .code = requireString(o, u"code"_s),
        .name = requireString(o, u"name"_s),
        .department = optString(o, u"department"_s),
        .designation = optString(o, u"designation"_s),
        .joiningDate = maybeString(o, u"joiningDate"_s),
        .bankAccountMasked = optString(o, u"bankAccountMasked"_s),
        .pan = optString(o, u"pan"_s),
        .uan = optString(o, u"uan"_s),
    };
}

QJsonObject PayslipEmployee::toJson() const
{
    return {
        {u"code"_s, code},
        {u"name"_s, name},
        {u"department"_s, department},
        {u"designation"_s, designation},
        {u"joiningDate"_s, json::nullable(joiningDate)},
        {u"bankAccountMasked"_s, bankAccountMasked},
        {u"pan"_s, pan},
        {u"uan"_s, uan},
    };
}

// Spells the net pay, so a net below zero starts with "Minus Rupees". Throws FormatError when the
// line's amounts do not add up within 64 bits.
QString Payslip::amountInWordsText() const
{
    return amountInWords(line.netPaise());
}

// The amountInWords key that toJson writes is not read: the words are made again from the line, so
// they cannot differ from its net pay.
Payslip Payslip::fromJson(const QJsonObject &o)
{
    using namespace json;
    return {
        .yearMonth = requireString(o, u"yearMonth"_s),
        .status = fromWire<PayrollStatus>(requireString(o, u"status"_s)),
        .companyName = requireString(o, u"companyName"_s),
        .companyAddress = optString(o, u"companyAddress"_s),
        .companyGstin = optString(o, u"companyGstin"_s),
        .employee = PayslipEmployee::fromJson(requireObject(o, u"employee"_s)),
        .constants = MonthConstants::fromJson(requireObject(o, u"constants"_s)),
        .line = PayrollLine::fromJson(requireObject(o, u"line"_s)),
        .finalisedAt = maybeString(o, u"finalisedAt"_s),
        .finalisedBy = maybeString(o, u"finalisedBy"_s),
    };
}

// Fails as a whole with FormatError if the line's sums overflow, since both the line and the words
// need the net.
QJsonObject Payslip::toJson() const
{
    return {
        {u"yearMonth"_s, yearMonth},
        {u"status"_s, wire(status)},
        {u"companyName"_s, companyName},
        {u"companyAddress"_s, companyAddress},
        {u"companyGstin"_s, companyGstin},
        {u"employee"_s, employee.toJson()},
        {u"constants"_s, constants.toJson()},
        {u"line"_s, line.toJson()},
        {u"amountInWords"_s, amountInWordsText()},
        {u"finalisedAt"_s, json::nullable(finalisedAt)},
        {u"finalisedBy"_s, json::nullable(finalisedBy)},
    };
}

PayslipSummary PayslipSummary::fromJson(const QJsonObject &o)
{
    using namespace json;
    // paidDays is read as a number and not as an integer, because half days count 0.5; the total
    // days are whole.
    return {
        .yearMonth = requireString(o, u"yearMonth"_s),
        .netPaise = requireInt(o, u"netPaise"_s),
        .paidDays = requireNumber(o, u"paidDays"_s),
        .totalDays = requireInt(o, u"totalDays"_s),
        .otMinutes = requireInt(o, u"otMinutes"_s),
        .finalisedAt = maybeString(o, u"finalisedAt"_s),
    };
}

QJsonObject PayslipSummary::toJson() const
{
    return {
        {u"yearMonth"_s, yearMonth}, {u"netPaise"_s, netPaise},   {u"paidDays"_s, paidDays},
        {u"totalDays"_s, totalDays}, {u"otMinutes"_s, otMinutes}, {u"finalisedAt"_s, json::nullable(finalisedAt)},
    };
}

} // namespace vuv
