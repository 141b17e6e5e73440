/*
 * Maps a payroll month's status to its JSON text and diagnostic name through one table, and reads
 * the text back by a direct comparison.
 */
#include "payroll/PayrollStatus.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using PayrollStatusRow = detail::EnumRow<PayrollStatus>;
constexpr std::array<PayrollStatusRow, 2> payrollStatusRows{{
    {PayrollStatus::draft, u"draft", u"", "draft"},
    {PayrollStatus::finalised, u"final", u"", "finalised"},
}};
} // namespace

QString wire(PayrollStatus status)
{
    return QString::fromUtf16(detail::rowOf(payrollStatusRows, status).wire);
}
QString enumName(PayrollStatus status)
{
    return detail::nameOf(payrollStatusRows, "PayrollStatus", status);
}

// The comparison is case-sensitive, so "Final" and even the enum name "finalised" read as draft.
template<>
PayrollStatus fromWire<PayrollStatus>(const QString &text)
{
    return text == u"final" ? PayrollStatus::finalised : PayrollStatus::draft;
}

} // namespace vuv
