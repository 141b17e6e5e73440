/*
 * Holds the one fixed sentence that reports a missing system keyring.
 */
#include "platform/linux/NoKeyring.h"

namespace vuv {

QString noKeyringMessage()
{
    return QStringLiteral("The system keyring is not available.");
}

} // namespace vuv
