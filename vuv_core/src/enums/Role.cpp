#include "enums/Role.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using Row = detail::EnumRow<Role>;
constexpr std::array<Row, 3> rows{{
    {Role::admin, u"admin", u"Admin", "admin"},
    {Role::hr, u"hr", u"HR", "hr"},
    {Role::employee, u"employee", u"Employee", "employee"},
}};
} // namespace

QString wire(Role role)
{
    return QString::fromUtf16(detail::rowOf(rows, role).wire);
}
QString label(Role role)
{
    return QString::fromUtf16(detail::rowOf(rows, role).label);
}
bool isStaff(Role role)
{
    return role != Role::employee;
}
QString enumName(Role role)
{
    return detail::nameOf(rows, "Role", role);
}

template<>
Role fromWire<Role>(const QString &text)
{
    return detail::lookupWire(rows, text, u"Unknown role: ");
}

} // namespace vuv
