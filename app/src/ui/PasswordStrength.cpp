#include "ui/PasswordStrength.h"

#include "rules/PasswordRules.h"

namespace vuv {

// Each point is one of the staff password rules met, so the top score and an
// acceptable staff password can never disagree.
int passwordStrength(const QString &password)
{
    return kTopPasswordStrength - int(PasswordRules::staffErrors(password).size());
}

} // namespace vuv
