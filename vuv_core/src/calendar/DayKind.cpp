#include "calendar/DayKind.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using Row = detail::EnumRow<DayKind>;
constexpr std::array<Row, 3> rows{{
    {DayKind::working, u"", u"", "working"},
    {DayKind::holiday, u"", u"", "holiday"},
    {DayKind::weeklyOff, u"", u"", "weeklyOff"},
}};
} // namespace

QString enumName(DayKind kind)
{
    return detail::nameOf(rows, "DayKind", kind);
}

} // namespace vuv
