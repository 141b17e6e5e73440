#pragma once

#include <QString>

// Amounts are whole paise in a signed 64-bit integer; every helper here is
// defined for the whole range, the most negative amount included.
namespace vuv {

// The integer nearest to a / b, halves away from zero. Throws ArithmeticError
// when b is 0, and when the quotient does not fit (INT64_MIN / -1).
qint64 divRound(qint64 a, qint64 b);

// "₹1,23,456.78": the rupee sign, Indian digit grouping, and "−" (U+2212) in
// front when negative. decimals 2 writes the paise; 0 rounds to whole rupees
// (halves away from zero); any other value drops the paise without rounding.
QString formatInr(qint64 paise, int decimals = 2);

// "Rupees Forty-Two Thousand Five Hundred and Fifty Paise Only".
QString amountInWords(qint64 paise);

// A whole number in words in the Indian system: crore, lakh, thousand.
QString numberInWords(qint64 n);

} // namespace vuv
