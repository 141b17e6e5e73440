#pragma once

// How the settings forms turn typed text into the numbers of the settings and
// back. Text is read in the C locale, trimmed; anything unreadable becomes a
// value that the section's validation refuses.

#include <QString>

#include <optional>

namespace vuv::staff::settings {

// A finite decimal number, or none.
std::optional<double> decimalNumber(const QString &text);
// A whole number, or `unreadable`.
int wholeNumber(const QString &text, int unreadable = -1);
// Rounded to a whole number, halves away from zero.
qint64 roundHalfAway(double value);
// A percentage as basis points (12.5 → 1250), −1 when unreadable.
int basisPoints(const QString &text);
// Basis points as the percentage the fields show: 1200 → "12", 75 → "0.75".
QString percentText(int basisPoints);
// The shortest decimal that reads back as `value` ("1", "1.5", "1.25").
QString shortestNumber(double value);

} // namespace vuv::staff::settings
