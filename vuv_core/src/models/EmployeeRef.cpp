/*
 * Converts a short employee reference to and from JSON, with the same five keys in both
 * directions.
 */
#include "models/EmployeeRef.h"

#include "Json.h"

namespace vuv {

EmployeeRef EmployeeRef::fromJson(const QJsonObject &o)
{
    using namespace json;
    EmployeeRef r;
    // Id, code and name are required, since they identify the person; department and designation
    // are read as optional.
    r.id = requireString(o, QStringLiteral("id"));
    r.code = requireString(o, QStringLiteral("code"));
    r.name = requireString(o, QStringLiteral("name"));
    r.department = optString(o, QStringLiteral("department"));
    r.designation = optString(o, QStringLiteral("designation"));
    return r;
}

QJsonObject EmployeeRef::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), name},
        {QStringLiteral("department"), department},
        {QStringLiteral("designation"), designation},
    };
}

} // namespace vuv
