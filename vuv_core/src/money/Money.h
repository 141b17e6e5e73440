#pragma once

#include <QString>

#include <optional>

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

// Overtime as the time worked and the hourly rate, which multiply to its pay
// exactly: "5h 40m × ₹192/h" for 340 minutes at 19,200 paise an hour
// (₹1,088). Hours in tenths could not ("5.7 h × ₹192" is ₹1,094.40). The rate
// shows paise only when it has some.
QString overtimeWorked(qint64 minutes, qint64 ratePaise);

// "Rupees Forty-Two Thousand Five Hundred and Fifty Paise Only".
QString amountInWords(qint64 paise);

// A whole number in words in the Indian system: crore, lakh, thousand.
QString numberInWords(qint64 n);

// The largest amount a person may type into an amount field: ₹1,00,00,000
// (one crore). No single salary, bonus, deduction or wage limit of a company's
// monthly payroll comes near it, and sums of such amounts over a register stay
// far below 2^53 paise, the largest whole number a JSON number carries exactly.
inline constexpr qint64 kMaxTypedPaise = 10'000'000LL * 100;

// Why a typed amount gives no paise.
enum class TypedAmountProblem { none, empty, unreadable, tooLarge };

struct TypedAmount
{
    std::optional<qint64> paise; // set exactly when problem is none
    TypedAmountProblem problem = TypedAmountProblem::none;
};

// What a person typed into an amount field: "," and "₹" are dropped and the
// rest read as a plain decimal number of rupees (C locale; no hexadecimal,
// no infinity or NaN, no sign), times 100 rounded half away from zero. A
// number above kMaxTypedPaise is tooLarge however many digits it has; a
// blank text is empty; anything else that is not such a number is unreadable.
TypedAmount readTypedAmount(const QString &text);

// The reason shown for a tooLarge amount: "Enter at most ₹1,00,00,000.".
QString tooLargeAmountText();

} // namespace vuv
