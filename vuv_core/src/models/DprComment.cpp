/*
 * Moves one report comment between its struct and a JSON map, keeping the creation instant as the
 * text it came in.
 */
#include "models/DprComment.h"

#include "Json.h"

namespace vuv {

DprComment DprComment::fromJson(const QJsonObject &o)
{
    using namespace json;
    DprComment c;
    c.id = requireInt(o, QStringLiteral("id"));
    c.authorName = requireString(o, QStringLiteral("authorName"));
    // The fallback matches the member's default, so byEmployee() is false for a comment without an
    // author kind. toJson then writes "staff" out explicitly.
    c.authorKind = optString(o, QStringLiteral("authorKind"), QStringLiteral("staff"));
    c.body = requireString(o, QStringLiteral("body"));
    c.createdAt = requireString(o, QStringLiteral("createdAt"));
    return c;
}

QJsonObject DprComment::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("authorName"), authorName},
        {QStringLiteral("authorKind"), authorKind},
        {QStringLiteral("body"), body},
        {QStringLiteral("createdAt"), createdAt},
    };
}

} // namespace vuv
