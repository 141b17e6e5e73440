/*
 * Ties each attendance mark to its server code, label and diagnostic name through one table, and
 * to its paid share through a switch. Going out, a constant finds its row by position; coming in,
 * a text is compared with the codes row by row. fromWire goes through fromCode, so both fail alike
 * on an unknown text.
 */
#include "enums/AttendanceCode.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using AttendanceCodeRow = detail::EnumRow<AttendanceCode>;
// Rows must follow the declaration order of the enumeration, because rowOf indexes by the
// constant's value: halfDay is 2 and reads the third row.
constexpr std::array<AttendanceCodeRow, 10> attendanceCodeRows{{
    {AttendanceCode::present, u"P", u"Present", "present"},
    {AttendanceCode::absent, u"A", u"Absent", "absent"},
    {AttendanceCode::halfDay, u"HD", u"Half Day Leave", "halfDay"},
    {AttendanceCode::wfhFull, u"WFH", u"Work From Home (Full Paid)", "wfhFull"},
    {AttendanceCode::wfhHalf, u"WFHH", u"Work From Home (Half Paid)", "wfhHalf"},
    {AttendanceCode::earnedLeave, u"EL", u"Earned Leave", "earnedLeave"},
    {AttendanceCode::unpaidLeave, u"PL", u"Leave (0 Paid)", "unpaidLeave"},
    {AttendanceCode::compOff, u"CO", u"Comp Off", "compOff"},
    {AttendanceCode::holiday, u"H", u"Holiday", "holiday"},
    {AttendanceCode::weeklyOff, u"WO", u"Weekly Off", "weeklyOff"},
}};
} // namespace

QString code(AttendanceCode c)
{
    return QString::fromUtf16(detail::rowOf(attendanceCodeRows, c).wire);
}
QString wire(AttendanceCode c)
{
    return code(c);
}
QString label(AttendanceCode c)
{
    return QString::fromUtf16(detail::rowOf(attendanceCodeRows, c).label);
}

double paidWeight(AttendanceCode c)
{
    switch (c) {
    case AttendanceCode::absent:
    case AttendanceCode::unpaidLeave:
        return 0.0;
    case AttendanceCode::halfDay:
    case AttendanceCode::wfhHalf:
        return 0.5;
    // A constant without a case of its own counts as fully paid; holiday and weeklyOff get their
    // 1.0 here.
    default:
        return 1.0;
    }
}

bool isPaid(AttendanceCode c)
{
    return paidWeight(c) > 0.0;
}

bool isWorking(AttendanceCode c)
{
    // Not the same set as isPaid: earnedLeave weighs 1.0 yet is not working, while halfDay weighs
    // 0.5 and is.
    return c == AttendanceCode::present || c == AttendanceCode::wfhFull || c == AttendanceCode::halfDay ||
           c == AttendanceCode::wfhHalf;
}

QString enumName(AttendanceCode c)
{
    return detail::nameOf(attendanceCodeRows, "AttendanceCode", c);
}

AttendanceCode fromCode(const QString &text)
{
    return detail::lookupWire(attendanceCodeRows, text, u"Unknown attendance code: ");
}

template<>
AttendanceCode fromWire<AttendanceCode>(const QString &text)
{
    return fromCode(text);
}

} // namespace vuv
