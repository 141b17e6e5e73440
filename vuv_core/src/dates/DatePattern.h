#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

// Dates and times are written with patterns in the ICU form ("d MMM y",
// "EEE", "h:mm a") and always in English (United States): month and weekday
// names and the AM/PM markers never follow the machine's locale.
namespace vuv {

// One pattern, translated once. The supported letters are those the program
// writes: y (any count; "yy" is the two-digit year), M and L (1 to 4), d and
// dd, E (1 to 3 for the short weekday, 4 for the full one), a, h, hh, H, HH,
// m, mm, s, ss; text between single quotes is literal and '' is a quote.
// Any other letter, or h without a, throws FormatError: such a pattern would
// print something else than its ICU meaning.
class DatePattern
{
public:
    explicit DatePattern(QStringView icuPattern);

    QString format(QDate date) const;
    QString format(QTime time) const;
    // The date-time's own fields, in its own time spec (no conversion).
    QString format(const QDateTime &dateTime) const;

    // The equivalent Qt format string.
    const QString &qtPattern() const { return m_qt; }

private:
    QString m_qt;
};

// An ICU date pattern as a Qt format string; throws FormatError as DatePattern does.
QString qtDatePattern(QStringView icuPattern);

} // namespace vuv
