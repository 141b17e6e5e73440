#pragma once

#include <QString>

namespace vuv {

// 0 to 4: one point each for 12 or more UTF-16 code units, for both an ASCII
// lower- and upper-case letter, for an ASCII digit, and for any other
// character. A staff password must reach 4.
int passwordStrength(const QString &password);

inline constexpr int kTopPasswordStrength = 4;

} // namespace vuv
