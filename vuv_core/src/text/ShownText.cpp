/*
 * Reduces arbitrary text to one bounded line: a filtering pass drops or replaces characters, then
 * the cutter enforces the length.
 */
#include "text/ShownText.h"

namespace vuv {

bool isBidiControl(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

QString cutWithEllipsis(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    // One unit is reserved for the ellipsis: a limit of 120 keeps at most 119 units of text.
    qsizetype keep = std::max<qsizetype>(0, maxChars - 1);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString shownLine(const QString &text, qsizetype maxChars)
{
    QString out;
    out.reserve(std::min(text.size(), maxChars + 1));
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isBidiControl(c) || c == 0x7F || (c >= 0x80 && c <= 0x9F))
            continue;
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            // In this branch only the two Unicode separators reach 0x2028; remaining control
            // characters vanish without a space.
            if (c == u'\n' || c == u'\r' || c == u'\t' || c >= 0x2028)
                out += u' ';
            continue;
        }
        out += ch;
        // Enough to know it is cut: a million-character name costs no more
        // than a short one from here on.
        if (out.size() > maxChars)
            break;
    }
    // The one unit beyond maxChars triggers the ellipsis.
    return cutWithEllipsis(out, maxChars);
}

} // namespace vuv
