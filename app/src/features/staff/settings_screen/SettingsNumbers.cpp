/*
 * Converts between typed text and the numbers in the settings. Percentages pass through
 * decimalNumber() and roundHalfAway() to become whole basis points, and go back through
 * percentText(). Bad input raises no error: it comes out as none, as −1 or as a saturated limit.
 */
#include "features/staff/settings_screen/SettingsNumbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vuv::staff::settings {

std::optional<double> decimalNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // The isfinite() test also turns away "inf" and "nan", which can parse as doubles.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int wholeNumber(const QString &text, int unreadable)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : unreadable;
}

// The upper limit is tested with >= because the largest qint64 becomes 2^63 as a double, one more
// than fits.
qint64 roundHalfAway(double value)
{
    // std::llround rounds halves away from zero; out of range saturates.
    if (value >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (value <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return std::llround(value);
}

// "0.125" gives 12.5 and so 13 basis points.
int basisPoints(const QString &text)
{
    const std::optional<double> percent = decimalNumber(text);
    if (!percent)
        return -1;
    const qint64 bp = roundHalfAway(*percent * 100);
    // Far outside any rate: still refused by the validation, never wrapped.
    if (bp > std::numeric_limits<int>::max() || bp < std::numeric_limits<int>::min())
        return bp > 0 ? std::numeric_limits<int>::max() : -1;
    return int(bp);
}

QString percentText(int basisPoints)
{
    if (basisPoints % 100 == 0)
        return QString::number(basisPoints / 100);
    return shortestNumber(basisPoints / 100.0);
}

QString shortestNumber(double value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace vuv::staff::settings
