#pragma once

// The fixed forms in which the staff console writes dates, times, months,
// counts and money, and reads typed amounts back. Everything is English
// (United States) whatever the machine's locale; amounts are whole paise.

#include "text/Wording.h"

#include <QDate>
#include <QString>
#include <QValidator>

#include <optional>

namespace vuv::staff {

// "5 Mar 2025", "Wed, 5 Mar 2025", "Wednesday, 5 Mar 2025", "March 2025",
// "5 Mar", "Mar".
QString dateShort(QDate date);
QString dateMed(QDate date);
// `text` with its spaces made non-breaking: a date in a wrapping line
// ("Wed, 16 Dec", "1 Mar 2025") goes to the next line whole.
QString unbroken(QString text);
QString dateLong(QDate date);
QString monthYear(QDate date);
QString dayMonth(QDate date);
QString monShort(QDate date);
// "March": the month's full name.
QString monthName(QDate date);
// "Wednesday": the weekday's full name.
QString weekdayName(QDate date);

// "HH:mm" as "h:mm a" ("13:00" gives "1:00 PM"); any other text comes back unchanged.
QString time12(const QString &hhmm);
// An ISO-8601 instant in local time as "h:mm a"; "" when absent or unreadable.
// A text without an offset is already local time.
QString timeOf(const std::optional<QString> &instant);

// A day key as "5 Mar 2025"; "—" when absent or not a day.
QString dayLabel(const std::optional<QString> &dayKey);
// A month key as "March 2025"; anything else comes back as it is.
QString monthLabel(const QString &monthKey);
// A month key as the month part of a file name, "Mar2025". Throws FormatError
// on a text that is not a month key, so a bad key never names a file.
QString monthFileTag(const QString &monthKey);

// The first word of the trimmed name; "" for a blank one.
QString firstName(const QString &name);
// Fixed-point with `dp` decimals, exact ties rounded away from zero (0.25
// gives "0.3"), a trailing ".0" dropped ("7.0" gives "7"; "1.00" stays).
QString trimNum(double value, int dp = 1);

// "₹1,234.56" (dp 2) or "₹1,235" (dp 0).
QString inr(qint64 paise, int dp = 2);
// The amount for an editable field, without the rupee sign: whole rupees
// rounded half up ("15,000"), or with keepPaise an amount that is not whole
// rupees keeps its two decimals ("25,000.50"), so that saving an unchanged
// form never rounds a stored amount.
QString rupeesPlain(qint64 paise, bool keepPaise = false);
// The text of an amount field in paise: "," and "₹" are dropped and the rest
// read as a plain decimal number (C locale; no hexadecimal, no infinity or
// NaN), times 100 rounded half away from zero. Empty, unreadable, negative or
// beyond the 64-bit paise range gives none.
std::optional<qint64> parseRupees(const QString &text);

// Lets only digits, "." and "," into an amount field; anything else typed or
// pasted is filtered out rather than refusing the whole edit.
class MoneyInputValidator final : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace vuv::staff
