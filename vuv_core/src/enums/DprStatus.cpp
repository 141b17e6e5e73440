#include "enums/DprStatus.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using Row = detail::EnumRow<DprStatus>;
constexpr std::array<Row, 4> rows{{
    {DprStatus::submitted, u"submitted", u"Submitted", "submitted"},
    {DprStatus::reviewed, u"reviewed", u"Reviewed", "reviewed"},
    {DprStatus::approved, u"approved", u"Approved", "approved"},
    {DprStatus::sentBack, u"sent_back", u"Sent back", "sentBack"},
}};
} // namespace

QString wire(DprStatus status)
{
    return QString::fromUtf16(detail::rowOf(rows, status).wire);
}
QString label(DprStatus status)
{
    return QString::fromUtf16(detail::rowOf(rows, status).label);
}
QString enumName(DprStatus status)
{
    return detail::nameOf(rows, "DprStatus", status);
}

template<>
DprStatus fromWire<DprStatus>(const QString &text)
{
    return detail::lookupWire(rows, text, u"Unknown report status: ");
}

} // namespace vuv
