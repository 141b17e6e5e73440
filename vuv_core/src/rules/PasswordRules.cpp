/*
 * Finds what a password lacks by sorting its characters into four classes in one pass, then
 * testing its length and those classes.
 */
#include "rules/PasswordRules.h"

namespace vuv {

using namespace Qt::StringLiterals;

QStringList PasswordRules::staffErrors(const QString &password)
{
    bool upper = false, lower = false, digit = false, symbol = false;
    for (const QChar c : password) {
        if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            symbol = true;
    }
    // An empty password skips the loop with no flag set, so it collects all four phrases.
    QStringList missing;
    // Counts UTF-16 code units, like every other text limit.
    if (password.size() < 12)
        missing << u"at least 12 characters"_s;
    if (!upper || !lower)
        missing << u"upper and lower case letters"_s;
    if (!digit)
        missing << u"a number"_s;
    if (!symbol)
        missing << u"a symbol"_s;
    return missing;
}

} // namespace vuv
