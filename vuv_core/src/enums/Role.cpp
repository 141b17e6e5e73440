/*
 * Maps the three roles to their server text, label and diagnostic name by row position, and reads
 * a role back by searching the same rows.
 */
#include "enums/Role.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using RoleRow = detail::EnumRow<Role>;
constexpr std::array<RoleRow, 3> roleRows{{
    {Role::admin, u"admin", u"Admin", "admin"},
    {Role::hr, u"hr", u"HR", "hr"},
    {Role::employee, u"employee", u"Employee", "employee"},
}};
} // namespace

QString wire(Role role)
{
    return QString::fromUtf16(detail::rowOf(roleRows, role).wire);
}
QString label(Role role)
{
    return QString::fromUtf16(detail::rowOf(roleRows, role).label);
}
bool isStaff(Role role)
{
    // Tested by exclusion, so a role added to the enumeration counts as staff unless this line
    // changes.
    return role != Role::employee;
}
QString enumName(Role role)
{
    return detail::nameOf(roleRows, "Role", role);
}

template<>
Role fromWire<Role>(const QString &text)
{
    return detail::lookupWire(roleRows, text, u"Unknown role: ");
}

} // namespace vuv
