#include "text/JsonText.h"

#include <QJsonDocument>

#include <algorithm>

namespace vuv {

namespace {

// The index of the first lone surrogate at or after `from`; -1 for none.
qsizetype loneSurrogateFrom(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c <= 0xDBFF && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// Whether any text of the value, keys included, needs mending: looked at
// without building anything, so the common body is written as it stands.
bool allWellFormed(const QJsonValue &value);

bool allWellFormed(const QJsonObject &object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!isWellFormed(it.key()) || !allWellFormed(it.value()))
            return false;
    return true;
}

bool allWellFormed(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return isWellFormed(value.toString());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return allWellFormed(v); });
    }
    case QJsonValue::Object:
        return allWellFormed(value.toObject());
    default:
        return true;
    }
}

} // namespace

bool isWellFormed(QStringView text)
{
    return loneSurrogateFrom(text, 0) < 0;
}

QString wellFormed(QString text)
{
    qsizetype at = loneSurrogateFrom(text, 0);
    while (at >= 0) {
        text[at] = QChar(QChar::ReplacementCharacter);
        at = loneSurrogateFrom(text, at + 1);
    }
    return text;
}

QJsonValue wellFormedJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        return isWellFormed(text) ? value : QJsonValue(wellFormed(text));
    }
    case QJsonValue::Array: {
        const QJsonArray in = value.toArray();
        QJsonArray out;
        for (const QJsonValue &item : in)
            out.append(wellFormedJson(item));
        return out;
    }
    case QJsonValue::Object:
        return wellFormedJson(value.toObject());
    default:
        return value;
    }
}

QJsonObject wellFormedJson(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(wellFormed(it.key()), wellFormedJson(it.value()));
    return out;
}

QByteArray jsonBytes(const QJsonObject &object)
{
    if (allWellFormed(object))
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QJsonDocument(wellFormedJson(object)).toJson(QJsonDocument::Compact);
}

void appendJsonString(QByteArray &out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += char(c);
                }
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                ++i;
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    out += '"';
}

} // namespace vuv
