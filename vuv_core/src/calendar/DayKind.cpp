/*
 * Gives a DayKind its diagnostic name from a table with one row for each kind, so a new kind needs
 * a row too.
 */
#include "calendar/DayKind.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using DayKindRow = detail::EnumRow<DayKind>;
constexpr std::array<DayKindRow, 3> dayKindRows{{
    {DayKind::working, u"", u"", "working"},
    {DayKind::holiday, u"", u"", "holiday"},
    {DayKind::weeklyOff, u"", u"", "weeklyOff"},
}};
} // namespace

QString enumName(DayKind kind)
{
    return detail::nameOf(dayKindRows, "DayKind", kind);
}

} // namespace vuv
