/*
 * Reads and writes the signed-in user as a JSON map with the same five keys both ways, so a stored
 * account can be restored by fromJson.
 */
#include "models/Account.h"

#include "Json.h"

namespace vuv {

Account Account::fromJson(const QJsonObject &o)
{
    Account a;
    a.id = json::requireString(o, QStringLiteral("id"));
    a.username = json::requireString(o, QStringLiteral("username"));
    a.name = json::requireString(o, QStringLiteral("name"));
    // An unknown role text throws FormatError here, so the member's default of employee never
    // stands in for it.
    a.role = fromWire<Role>(json::requireString(o, QStringLiteral("role")));
    a.department = json::optString(o, QStringLiteral("department"));
    return a;
}

QJsonObject Account::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("username"), username},
        {QStringLiteral("name"), name},
        {QStringLiteral("role"), wire(role)},
        {QStringLiteral("department"), department},
    };
}

} // namespace vuv
