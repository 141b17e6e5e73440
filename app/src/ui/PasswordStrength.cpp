#include "ui/PasswordStrength.h"

namespace vuv {

int passwordStrength(const QString &password)
{
    bool lower = false, upper = false, digit = false, other = false;
    for (const QChar c : password) {
        if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            other = true;
    }
    return int(password.size() >= 12) + int(lower && upper) + int(digit) + int(other);
}

} // namespace vuv
