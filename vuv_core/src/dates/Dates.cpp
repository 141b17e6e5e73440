#include "dates/Dates.h"

#include "Ascii.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace vuv {

namespace {

QString padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// True when `text` has exactly the shape of `pattern`, where '9' stands for
// one ASCII digit and every other character for itself. Hand-written because
// a regular expression's \d takes any Unicode digit and its $ lets a trailing
// newline through.
bool hasShape(const QString &text, QStringView pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (pattern[i] == u'9' ? !isAsciiDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

int number(const QString &text, qsizetype from, qsizetype length)
{
    return QStringView(text).mid(from, length).toInt();
}

// Floor division and modulo, for counts that may be negative.
qint64 floorMod(qint64 a, qint64 n)
{
    const qint64 r = a % n;
    return r < 0 ? r + n : r;
}

} // namespace

QString formatDay(QDate date)
{
    if (!date.isValid())
        return {};
    return padded(date.year(), 4) + u'-' + padded(date.month(), 2) + u'-' + padded(date.day(), 2);
}

std::optional<QDate> parseDay(const QString &text)
{
    if (!hasShape(text, u"9999-99-99"))
        return std::nullopt;
    const int y = number(text, 0, 4);
    const int m = number(text, 5, 2);
    const int d = number(text, 8, 2);
    // Year 0 does not exist in Qt's calendar; QDate refuses it like 30 February.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> parseDay(const std::optional<QString> &text)
{
    return text ? parseDay(*text) : std::nullopt;
}

QString formatMonth(QDate date)
{
    if (!date.isValid())
        return {};
    return formatMonth(date.year(), date.month());
}

QString formatMonth(int year, int month)
{
    return padded(year, 4) + u'-' + padded(month, 2);
}

std::optional<QDate> parseMonth(const QString &text)
{
    if (!hasShape(text, u"9999-99"))
        return std::nullopt;
    const int y = number(text, 0, 4);
    const int m = number(text, 5, 2);
    if (y < 2000 || y > 2200 || m < 1 || m > 12)
        return std::nullopt;
    return QDate(y, m, 1);
}

std::optional<QDate> parseMonth(const std::optional<QString> &text)
{
    return text ? parseMonth(*text) : std::nullopt;
}

std::optional<int> parseTimeOfDay(const QString &text)
{
    if (!hasShape(text, u"99:99"))
        return std::nullopt;
    const int h = number(text, 0, 2);
    const int m = number(text, 3, 2);
    if (h > 23 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

std::optional<int> parseTimeOfDay(const std::optional<QString> &text)
{
    return text ? parseTimeOfDay(*text) : std::nullopt;
}

QString formatTimeOfDay(qint64 minutes)
{
    const qint64 m = floorMod(minutes, 1440);
    return padded(m / 60, 2) + u':' + padded(m % 60, 2);
}

QDate dayOnly(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return instant.toLocalTime().date();
}

QDate addDays(QDate date, qint64 days)
{
    return date.addDays(days);
}

int daysInMonth(int year, int month)
{
    // Month numbers outside 1-12 carry into neighbouring years. Qt counts
    // years without a year 0, so astronomical year 0 is its year -1.
    const qint64 zeroBased = qint64(month) - 1;
    const int y = int(year + (zeroBased - floorMod(zeroBased, 12)) / 12);
    const int m = int(floorMod(zeroBased, 12)) + 1;
    return QDate(y == 0 ? -1 : y, m, 1).daysInMonth();
}

QDate monthEnd(QDate date)
{
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDateTime startOfDay(QDate date)
{
    return date.startOfDay();
}

std::optional<QDateTime> parseInstant(const QString &text)
{
    // Qt rounds a fraction finer than milliseconds, so 23:59:59.9999 would
    // become the next minute (and the next day); cut it to milliseconds instead.
    static const QRegularExpression finerThanMs(QStringLiteral("(T[0-9]{2}:[0-9]{2}:[0-9]{2}[.,][0-9]{3})[0-9]+"));
    QString cut = text;
    cut.replace(finerThanMs, QStringLiteral("\\1"));
    QDateTime dt = QDateTime::fromString(cut, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return dt.toLocalTime();
}

QString formatInstantUtc(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

int fyStartYear(QDate date)
{
    return date.month() <= 3 ? date.year() - 1 : date.year();
}

QDate fyStart(int year)
{
    return QDate(year, 4, 1);
}

QDate fyEnd(int year)
{
    return QDate(year + 1, 3, 31);
}

QString fyLabel(int year)
{
    return QStringLiteral("FY ") + QString::number(year) + QChar(0x2013) + padded(floorMod(qint64(year) + 1, 100), 2);
}

} // namespace vuv
