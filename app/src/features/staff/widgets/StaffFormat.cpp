/*
 * Turns dates, day and month keys, times, numbers and paise into display text, and typed rupees
 * back into paise. The date functions share the patterns held by forms(), and some cut their word
 * out of a longer formatted date, so they depend on the shape of those patterns. Unreadable keys
 * and times mostly come back as a dash, as empty text or unchanged; monthFileTag() throws instead.
 */
#include "features/staff/widgets/StaffFormat.h"

#include "features/staff/widgets/InputFilters.h"

#include "Errors.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "money/Money.h"

#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace vuv::staff {

namespace {

// Made once, on first use, and shared.
struct Forms
{
    DatePattern shortDate{u"d MMM y"};
    DatePattern medDate{u"EEE, d MMM y"};
    DatePattern longDate{u"EEEE, d MMM y"};
    DatePattern monthAndYear{u"MMMM y"};
    DatePattern dayAndMonth{u"d MMM"};
    DatePattern shortMonth{u"MMM"};
    DatePattern twelveHour{u"h:mm a"};
};

const Forms &forms()
{
    // A function-local static is initialised once, even if several threads get here first
    // together.
    static const Forms f;
    return f;
}

bool allowedInAmount(QChar c)
{
    // Plain ASCII ranges, because QChar::isDigit() would also let in the digits of other scripts.
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
}

} // namespace

QString dateShort(QDate date)
{
    return forms().shortDate.format(date);
}

QString dateMed(QDate date)
{
    return forms().medDate.format(date);
}

QString unbroken(QString text)
{
    // No-break spaces keep a line wrap from splitting the text, such as a date between day and
    // month.
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString dateLong(QDate date)
{
    return forms().longDate.format(date);
}

QString monthYear(QDate date)
{
    return forms().monthAndYear.format(date);
}

QString dayMonth(QDate date)
{
    return forms().dayAndMonth.format(date);
}

QString monShort(QDate date)
{
    return forms().shortMonth.format(date);
}

QString monthName(QDate date)
{
    // Takes what stands before the first space, "December" out of "December 2025", so the month
    // must stay first in that pattern.
    return monthYear(date).section(u' ', 0, 0);
}

QString weekdayName(QDate date)
{
    // Relies on the comma after the weekday: "Thursday, 18 Dec 2025" gives "Thursday".
    return dateLong(date).section(u',', 0, 0);
}

QString time12(const QString &hhmm)
{
    const std::optional<int> minutes = parseTimeOfDay(hhmm);
    if (!minutes)
        return hhmm;
    // The parsed value counts minutes from midnight: 13:05 is 785, which splits into 13 and 5.
    return forms().twelveHour.format(QTime(*minutes / 60, *minutes % 60));
}

QString timeOf(const std::optional<QString> &instant)
{
    if (!instant)
        return {};
    const std::optional<QDateTime> local = parseInstant(*instant);
    if (!local)
        return {};
    return forms().twelveHour.format(local->time());
}

QString dayLabel(const std::optional<QString> &dayKey)
{
    const std::optional<QDate> day = parseDay(dayKey);
    return day ? dateShort(*day) : QStringLiteral("\u2014");
}

QString monthLabel(const QString &monthKey)
{
    const std::optional<QDate> month = parseMonth(monthKey);
    return month ? monthYear(*month) : monthKey;
}

QString monthFileTag(const QString &monthKey)
{
    const std::optional<QDate> month = parseMonth(monthKey);
    if (!month)
        throw FormatError(QStringLiteral("Not a month key: \"%1\"").arg(monthKey));
    // December 2025 gives "Dec2025", with no space.
    return monShort(*month) + QString::number(month->year());
}

QString firstName(const QString &name)
{
    return name.simplified().section(u' ', 0, 0);
}

QString trimNum(double value, int dp)
{
    QString text;
    // value × 10^dp is exact in a long double's 64-bit mantissa for up to four
    // decimals, so rounding it decides real ties: 0.25 is one, 0.15 (stored as
    // 0.1499…) is not. printf would round the tie to even.
    const long double scaled = static_cast<long double>(value) * std::pow(10.0L, dp);
    if (dp >= 0 && dp <= 4 && std::isfinite(value) && std::fabs(scaled) < 0x1p62L) {
        const long long n = std::llround(scaled);
        // Padding to dp + 1 digits guarantees one before the point: 0.25 at one decimal scales to
        // 2.5, rounds to 3, is padded to "03" and becomes "0.3".
        QString digits = QString::number(n < 0 ? -n : n).rightJustified(dp + 1, u'0');
        if (dp > 0)
            digits.insert(digits.size() - dp, u'.');
        // The sign comes from the rounded number, so -0.04 at one decimal gives "0" and not "-0".
        text = n < 0 ? u'-' + digits : digits;
    } else {
        text = QString::number(value, 'f', dp);
    }
    // Only a lone zero decimal goes: "3.0" becomes "3", while "3.00" and "2.50" stay as they are.
    if (text.endsWith(u".0"))
        text.chop(2);
    return text;
}

QString inr(qint64 paise, int dp)
{
    return formatInr(paise, dp);
}

QString rupeesPlain(qint64 paise, bool keepPaise)
{
    const bool wholeRupees = paise % 100 == 0;
    // Two decimals are asked for only when there are paise to show: with keepPaise, 150050 gets
    // them and 150000 does not.
    QString text = formatInr(paise, keepPaise && !wholeRupees ? 2 : 0);
    text.remove(QChar(0x20B9));
    return text;
}

std::optional<qint64> parseRupees(const QString &text)
{
    QString rest = text;
    rest.remove(u',');
    rest.remove(QChar(0x20B9));
    rest = rest.trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    // The C locale, never the machine's (whose decimal point may be a comma);
    // it reads no hexadecimal. Infinity and NaN are refused below.
    bool ok = false;
    const double rupees = QLocale::c().toDouble(rest, &ok);
    if (!ok || !std::isfinite(rupees) || rupees < 0)
        return std::nullopt;
    // Rounds because the product can fall just short: 19.99 * 100 is 1998.9999…, which a bare cast
    // would cut to 1998 paise.
    const double paise = std::round(rupees * 100);
    // 2^63 is exactly representable; anything at or above it has no qint64.
    if (!(paise < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(paise);
}

QValidator::State MoneyInputValidator::validate(QString &input, int &pos) const
{
    keepOnly(input, pos, allowedInAmount);
    // Only the characters are filtered here, not their order: "1.2.3" is accepted while typing,
    // and parseRupees() returns nullopt for it.
    return Acceptable;
}

} // namespace vuv::staff
