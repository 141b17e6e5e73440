/*
 * Translates the review state of a report to and from server text through one table, which is
 * indexed by constant on the way out and searched by text on the way in.
 */
#include "enums/DprStatus.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using DprStatusRow = detail::EnumRow<DprStatus>;
// Keep the enumeration's order, since rowOf indexes by value. The server text may differ from the
// constant's name: sentBack travels as "sent_back", and "sentBack" is refused on reading.
constexpr std::array<DprStatusRow, 4> dprStatusRows{{
    {DprStatus::submitted, u"submitted", u"Submitted", "submitted"},
    {DprStatus::reviewed, u"reviewed", u"Reviewed", "reviewed"},
    {DprStatus::approved, u"approved", u"Approved", "approved"},
    {DprStatus::sentBack, u"sent_back", u"Sent back", "sentBack"},
}};
} // namespace

QString wire(DprStatus status)
{
    return QString::fromUtf16(detail::rowOf(dprStatusRows, status).wire);
}
QString label(DprStatus status)
{
    return QString::fromUtf16(detail::rowOf(dprStatusRows, status).label);
}
QString enumName(DprStatus status)
{
    return detail::nameOf(dprStatusRows, "DprStatus", status);
}

template<>
DprStatus fromWire<DprStatus>(const QString &text)
{
    return detail::lookupWire(dprStatusRows, text, u"Unknown report status: ");
}

} // namespace vuv
