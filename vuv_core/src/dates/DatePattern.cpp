#include "dates/DatePattern.h"

#include "Errors.h"

#include <QLocale>

namespace vuv {

namespace {

const QLocale &appLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Everything that is not a field goes out quoted: Qt and ICU take different
// characters as fields (Qt's "t" and "z", for one), so nothing literal may
// reach Qt bare.
void appendLiteral(QString &out, const QString &literal)
{
    if (literal.isEmpty())
        return;
    QString escaped = literal;
    escaped.replace(u'\'', u"''"_qs);
    out += u'\'' + escaped + u'\'';
}

[[noreturn]] void unsupported(QStringView pattern, const QString &what)
{
    throw FormatError(QStringLiteral("Unsupported date pattern \"%1\": %2").arg(pattern.toString(), what));
}

QString field(QStringView pattern, QChar letter, qsizetype count)
{
    switch (letter.unicode()) {
    case 'y':
        // ICU "y" is the year without padding; "yy" its last two digits.
        return count == 2 ? u"yy"_qs : u"yyyy"_qs;
    case 'M':
    case 'L':
        if (count <= 4)
            return QString(count, u'M');
        break;
    case 'd':
        if (count <= 2)
            return QString(count, u'd');
        break;
    case 'E':
        if (count <= 3)
            return u"ddd"_qs;
        if (count == 4)
            return u"dddd"_qs;
        break;
    case 'a':
        if (count <= 3)
            return u"AP"_qs;
        break;
    case 'h':
    case 'H':
    case 'm':
    case 's':
        if (count <= 2)
            return QString(count, letter);
        break;
    default:
        break;
    }
    unsupported(pattern, QStringLiteral("the field %1").arg(QString(count, letter)));
}

} // namespace

QString qtDatePattern(QStringView icu)
{
    QString out;
    QString literal;
    bool hasTwelveHour = false;
    bool hasMarker = false;
    qsizetype i = 0;
    while (i < icu.size()) {
        const QChar c = icu[i];
        if (c == u'\'') {
            if (i + 1 < icu.size() && icu[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            // A quoted run; '' inside it is one quote.
            ++i;
            for (;;) {
                if (i >= icu.size())
                    unsupported(icu, QStringLiteral("an unclosed quote"));
                if (icu[i] == u'\'') {
                    if (i + 1 < icu.size() && icu[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += icu[i++];
            }
            continue;
        }
        if (!isAsciiLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < icu.size() && icu[i + count] == c)
            ++count;
        appendLiteral(out, literal);
        literal.clear();
        out += field(icu, c, count);
        hasTwelveHour = hasTwelveHour || c == u'h';
        hasMarker = hasMarker || c == u'a';
        i += count;
    }
    appendLiteral(out, literal);
    // Qt writes h as a 24-hour value unless a marker is present.
    if (hasTwelveHour && !hasMarker)
        unsupported(icu, QStringLiteral("h without a"));
    return out;
}

DatePattern::DatePattern(QStringView icuPattern) : m_qt(qtDatePattern(icuPattern)) {}

QString DatePattern::format(QDate date) const
{
    // UTC: a day whose midnight does not exist locally still formats as itself.
    return appLocale().toString(QDateTime(date, QTime(0, 0), Qt::UTC), m_qt);
}

QString DatePattern::format(QTime time) const
{
    return appLocale().toString(time, m_qt);
}

QString DatePattern::format(const QDateTime &dateTime) const
{
    return appLocale().toString(dateTime, m_qt);
}

} // namespace vuv
