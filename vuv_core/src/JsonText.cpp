#include "JsonText.h"

namespace vuv::json {

std::optional<QJsonDocument> parseDocument(const QString &text)
{
    constexpr QChar bom(0xFEFF);
    QString escaped;
    if (text.contains(bom)) {
        // Inside a string the parser keeps the character when it is written as
        // an escape. Anywhere else (and right after a backslash) it is left as
        // it is, so what the parser refused or skipped before it still does.
        escaped.reserve(text.size() + 16);
        bool inString = false;
        bool afterBackslash = false;
        for (const QChar c : text) {
            if (inString && !afterBackslash && c == bom) {
                escaped += QLatin1String("\\ufeff");
                continue;
            }
            if (afterBackslash)
                afterBackslash = false;
            else if (inString && c == u'\\')
                afterBackslash = true;
            else if (c == u'"')
                inString = !inString;
            escaped += c;
        }
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson((escaped.isNull() ? text : escaped).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

} // namespace vuv::json
