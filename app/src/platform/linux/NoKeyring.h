#pragma once

#include <QString>

namespace vuv {

// What a secure store says when no system keyring answers: the keychain store
// and the stand-in used where there is none give the same words.
QString noKeyringMessage();

} // namespace vuv
