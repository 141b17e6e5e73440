#pragma once

#include <QString>
#include <QStringList>

namespace vuv {

// What a new staff password still lacks. Only ASCII letters and digits count as
// letters and digits; anything else (a space, an accented letter) is a symbol.
struct PasswordRules
{
    // Short phrases in a fixed order; callers join them into their own sentence.
    // Empty means the password is acceptable.
    static QStringList staffErrors(const QString &password);
};

} // namespace vuv
