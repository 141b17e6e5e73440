#include "files/SafeFileName.h"

#include "text/ShownText.h"

#include <QList>

namespace vuv {

namespace {

// The most a Linux file system takes for one name.
constexpr qsizetype kMaxNameBytes = 255;
// An extension longer than this is more likely part of the name.
constexpr qsizetype kMaxSuffixChars = 16;

bool isForbidden(char32_t c)
{
    return c == U'/' || c == U'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// Cuts `text` to at most `bytes` UTF-8 bytes without splitting a character.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    QString out;
    qsizetype used = 0;
    for (const uint u : QStringView(text).toUcs4()) {
        const char32_t c = u;
        const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (used + size > bytes)
            break;
        out += QString::fromUcs4(&c, 1);
        used += size;
    }
    return out;
}

} // namespace

QString safeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    bool lastWasDot = false;
    for (const uint u : QStringView(name).toUcs4()) {
        const char32_t c = u;
        if (isBidiControl(c))
            continue;
        if (c == U'.') {
            if (!lastWasDot)
                out += u'.';
            lastWasDot = true;
            continue;
        }
        lastWasDot = false;
        if (isForbidden(c))
            out += u'_';
        else
            out += QString::fromUcs4(&c, 1);
    }

    // Leading dots would hide the file; white space around a name is never meant.
    for (;;) {
        const QString trimmed = out.trimmed();
        qsizetype dots = 0;
        while (dots < trimmed.size() && trimmed[dots] == u'.')
            ++dots;
        if (dots == 0 && trimmed.size() == out.size())
            break;
        out = trimmed.mid(dots);
    }

    if (utf8Size(out) > kMaxNameBytes) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const QString suffix = dot > 0 && out.size() - dot <= kMaxSuffixChars + 1 ? out.mid(dot) : QString();
        const QString stem = out.left(out.size() - suffix.size());
        QString cut = cutToBytes(stem, kMaxNameBytes - utf8Size(suffix)).trimmed();
        while (cut.endsWith(u'.'))
            cut.chop(1);
        out = cut + suffix;
    }
    if (out.isEmpty() || out == u".")
        return QStringLiteral("file");
    return out;
}

} // namespace vuv
