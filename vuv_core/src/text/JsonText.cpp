#include "text/JsonText.h"

#include <QJsonDocument>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Written through a cursor into room for the longest form (a control
    // character's six bytes for each unit): a draft's text goes through here
    // on every pause in typing, and appending byte by byte cost more than
    // storing it.
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    out.resize(start + 6 * n + 2);
    char *cursor = out.data() + start;
    *cursor++ = '"';
    const char16_t *src = text.utf16();
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight units at a time while all are printable ASCII with no quote
        // or backslash, the bulk of any text typed in a report.
        const __m128i space = _mm_set1_epi16(0x20);
        const __m128i del = _mm_set1_epi16(0x80);
        const __m128i quote = _mm_set1_epi16(u'"');
        const __m128i backslash = _mm_set1_epi16(u'\\');
        while (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            // Signed compares: a unit of 0x8000 or more reads as negative, so below the space.
            const __m128i plain =
                _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                                 _mm_and_si128(_mm_cmpgt_epi16(units, _mm_sub_epi16(space, _mm_set1_epi16(1))),
                                               _mm_cmplt_epi16(units, del)));
            if (_mm_movemask_epi8(plain) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(cursor), _mm_packus_epi16(units, units));
            cursor += 8;
            i += 8;
        }
        if (i == n)
            break;
#endif
        char32_t c = src[i++];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *cursor++ = char(c);
                continue;
            }
            *cursor++ = '\\';
            switch (c) {
            case u'"':
                *cursor++ = '"';
                break;
            case u'\\':
                *cursor++ = '\\';
                break;
            case u'\n':
                *cursor++ = 'n';
                break;
            case u'\r':
                *cursor++ = 'r';
                break;
            case u'\t':
                *cursor++ = 't';
                break;
            case u'\b':
                *cursor++ = 'b';
                break;
            case u'\f':
                *cursor++ = 'f';
                break;
            default:
                *cursor++ = 'u';
                *cursor++ = '0';
                *cursor++ = '0';
                *cursor++ = hex[c >> 4];
                *cursor++ = hex[c & 0xF];
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i < n && QChar::isLowSurrogate(src[i])) {
                c = QChar::surrogateToUcs4(char16_t(c), src[i]);
                ++i;
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        if (c < 0x800) {
            *cursor++ = char(0xC0 | (c >> 6));
            *cursor++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *cursor++ = char(0xE0 | (c >> 12));
            *cursor++ = char(0x80 | ((c >> 6) & 0x3F));
            *cursor++ = char(0x80 | (c & 0x3F));
        } else {
            *cursor++ = char(0xF0 | (c >> 18));
            *cursor++ = char(0x80 | ((c >> 12) & 0x3F));
            *cursor++ = char(0x80 | ((c >> 6) & 0x3F));
            *cursor++ = char(0x80 | (c & 0x3F));
        }
    }
    *cursor++ = '"';
    out.truncate(cursor - out.constData());
}

} // namespace vuv
