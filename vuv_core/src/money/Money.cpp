/*
 * Formats, spells out, divides and reads amounts held as whole paise. The sign is split off first
 * and the digits are worked on as an unsigned magnitude, so the most negative amount takes the
 * same path as the others. Figures pass through groupIndian and words through magnitudeInWords,
 * which builds on below1000 and below100. Typed text goes the other way, from rupees to paise, and
 * comes back with a problem code instead of an exception.
 */
#include "money/Money.h"

#include "Errors.h"
#include "text/Wording.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>

namespace vuv {

namespace {

// |v| without overflow: -INT64_MIN does not fit in qint64 but does in quint64.
quint64 magnitude(qint64 v)
{
    return v < 0 ? quint64(0) - static_cast<quint64>(v) : static_cast<quint64>(v);
}

constexpr std::array<const char *, 20> units{
    "Zero", "One",    "Two",    "Three",    "Four",     "Five",    "Six",     "Seven",     "Eight",    "Nine",
    "Ten",  "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen",
};

// Indexed by the tens digit; the first two entries are blank because below100 takes numbers under
// 20 from units.
constexpr std::array<const char *, 10> tens{
    "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety",
};

QString below100(quint64 n)
{
    if (n < 20)
        return QLatin1String(units[n]);
    QString out = QLatin1String(tens[n / 10]);
    if (n % 10 != 0)
        out += u'-' + QLatin1String(units[n % 10]);
    return out;
}

// For n below 1000. 542 gives "Five Hundred" and "Forty-Two", joined by a space; a zero part is
// left out, so 500 is just "Five Hundred".
QString below1000(quint64 n)
{
    QStringList parts;
    if (n > 99)
        parts << QLatin1String(units[n / 100]) + QLatin1String(" Hundred");
    if (n % 100 != 0)
        parts << below100(n % 100);
    return parts.join(u' ');
}

// Splits n by Indian places and skips the empty ones. 12,345,678 gives crore 1, lakh 23, thousand
// 45 and rest 678: "One Crore Twenty-Three Lakh Forty-Five Thousand Six Hundred Seventy-Eight".
QString magnitudeInWords(quint64 n)
{
    if (n == 0)
        return QStringLiteral("Zero");
    QStringList parts;
    // Crore counts above 99 are spelled with this same routine; the count
    // shrinks by 10^7 each time, so the recursion ends.
    const quint64 crore = n / 10'000'000;
    if (crore > 0)
        parts << magnitudeInWords(crore) + QLatin1String(" Crore");
    const quint64 lakh = (n % 10'000'000) / 100'000;
    if (lakh > 0)
        parts << below100(lakh) + QLatin1String(" Lakh");
    const quint64 thousand = (n % 100'000) / 1'000;
    if (thousand > 0)
        parts << below100(thousand) + QLatin1String(" Thousand");
    const quint64 rest = n % 1'000;
    if (rest > 0)
        parts << below1000(rest);
    return parts.join(u' ');
}

// Expects bare digits without a sign. The last three stay together and the rest is cut into pairs
// from the right: "1234567" becomes "12,34,567".
QString groupIndian(const QString &digits)
{
    if (digits.size() <= 3)
        return digits;
    QString head = digits.left(digits.size() - 3);
    QStringList groups;
    // Stopping at two digits or fewer leaves a head that is never empty, so no comma can lead the
    // result.
    while (head.size() > 2) {
        groups.prepend(head.right(2));
        head.chop(2);
    }
    groups.prepend(head);
    groups.append(digits.right(3));
    return groups.join(u',');
}

} // namespace

// Divides the magnitudes, rounds up when the remainder is at least half the divisor, then puts the
// sign back, which makes halves go away from zero: -7 / 2 has q 3 and r 1, becomes 4 and returns
// -4.
qint64 divRound(qint64 a, qint64 b)
{
    if (b == 0)
        throw ArithmeticError(QStringLiteral("Integer division by zero"));
    const bool negative = (a < 0) != (b < 0);
    const quint64 ma = magnitude(a);
    const quint64 mb = magnitude(b);
    quint64 q = ma / mb;
    const quint64 r = ma % mb;
    // 2r >= mb, written so that it cannot overflow.
    if (r >= mb - r)
        ++q;
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    // The negative side reaches one further than the positive. A quotient of 2^63 is returned as
    // the minimum directly, because it cannot be cast to qint64 and then negated.
    if (negative) {
        if (q > maxPositive + 1)
            throw ArithmeticError(QStringLiteral("Integer overflow"));
        return q == maxPositive + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(q);
    }
    if (q > maxPositive)
        throw ArithmeticError(QStringLiteral("Integer overflow"));
    return static_cast<qint64>(q);
}

QString overtimeWorked(qint64 minutes, qint64 ratePaise)
{
    // The decimals are dropped only when the rate is whole rupees, so the rate shown is never a
    // rounded one.
    const QString rate = formatInr(ratePaise, ratePaise % 100 == 0 ? 0 : 2);
    return hoursMinutes(int(minutes)) + QStringLiteral(" × ") + rate + QStringLiteral("/h");
}

QString formatInr(qint64 paise, int decimals)
{
    quint64 m = magnitude(paise);
    // Works on the magnitude, so halves move away from zero for both signs: 150 paise becomes 200,
    // 149 becomes 100.
    if (decimals == 0)
        m = ((m + 50) / 100) * 100;
    QString out;
    if (paise < 0)
        out += QChar(0x2212);
    out += QChar(0x20B9);
    out += groupIndian(QString::number(m / 100));
    // The paise are padded to two digits, so 5 paise reads ".05" and not ".5".
    if (decimals == 2)
        out += u'.' + QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
    return out;
}

QString numberInWords(qint64 n)
{
    if (n < 0)
        return QStringLiteral("Minus ") + magnitudeInWords(magnitude(n));
    return magnitudeInWords(static_cast<quint64>(n));
}

// Whole rupees and leftover paise are spelled separately, and the paise part is left out when it
// is zero: 0 gives "Rupees Zero Only".
QString amountInWords(qint64 paise)
{
    const quint64 m = magnitude(paise);
    QString out = paise < 0 ? QStringLiteral("Minus Rupees ") : QStringLiteral("Rupees ");
    out += magnitudeInWords(m / 100);
    if (m % 100 > 0)
        out += QLatin1String(" and ") + below100(m % 100) + QLatin1String(" Paise");
    out += QLatin1String(" Only");
    return out;
}

TypedAmount readTypedAmount(const QString &text)
{
    QString rest = text;
    // Commas go wherever they stand, without a check of the grouping. Trimming comes after the
    // rupee sign is removed, so the space in "₹ 500" goes too, and a lone "₹" counts as empty.
    rest.remove(u',');
    rest.remove(QChar(0x20B9));
    rest = rest.trimmed();
    if (rest.isEmpty())
        return {std::nullopt, TypedAmountProblem::empty};
    // Digits with at most one point: a number, whatever its size; a double
    // may not hold it (hundreds of digits), but it is still too large, not
    // unreadable.
    bool plainNumber = rest.count(u'.') <= 1 && rest != QLatin1String(".");
    for (const QChar c : std::as_const(rest))
        plainNumber = plainNumber && ((c >= u'0' && c <= u'9') || c == u'.');
    // The C locale, never the machine's (whose decimal point may be a comma);
    // it reads no hexadecimal. Infinity and NaN are refused below.
    bool ok = false;
    const double rupees = QLocale::c().toDouble(rest, &ok);
    if (!ok || !std::isfinite(rupees))
        return {std::nullopt, plainNumber ? TypedAmountProblem::tooLarge : TypedAmountProblem::unreadable};
    if (rupees < 0)
        return {std::nullopt, TypedAmountProblem::unreadable};
    // Rounding absorbs binary fractions: 1.15 * 100 is slightly below 115 as a double. The limit
    // is tested before the cast, since a double beyond the qint64 range must not be converted;
    // exactly kMaxTypedPaise is accepted.
    const double paise = std::round(rupees * 100);
    if (paise > double(kMaxTypedPaise))
        return {std::nullopt, TypedAmountProblem::tooLarge};
    return {static_cast<qint64>(paise), TypedAmountProblem::none};
}

QString tooLargeAmountText()
{
    return QStringLiteral("Enter at most ") + formatInr(kMaxTypedPaise, 0) + u'.';
}

} // namespace vuv
