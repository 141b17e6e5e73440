/*
 * Copies a notification field by field between its struct and a JSON map, under the same keys in
 * both directions.
 */
#include "models/AppNotification.h"

#include "Json.h"

namespace vuv {

AppNotification AppNotification::fromJson(const QJsonObject &o)
{
    using namespace json;
    AppNotification n;
    n.id = requireInt(o, QStringLiteral("id"));
    n.kind = requireString(o, QStringLiteral("kind"));
    n.title = requireString(o, QStringLiteral("title"));
    // Body and link are read as optional, unlike kind and title; an empty link means there is
    // nothing to open.
    n.body = optString(o, QStringLiteral("body"));
    n.link = optString(o, QStringLiteral("link"));
    n.createdAt = requireString(o, QStringLiteral("createdAt"));
    // The fallback is false, so a notification that does not say counts as unread.
    n.read = optBool(o, QStringLiteral("read"), false);
    return n;
}

QJsonObject AppNotification::toJson() const
{
    return {
        {QStringLiteral("id"), id},     {QStringLiteral("kind"), kind}, {QStringLiteral("title"), title},
        {QStringLiteral("body"), body}, {QStringLiteral("link"), link}, {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("read"), read},
    };
}

} // namespace vuv
