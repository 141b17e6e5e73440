#pragma once

#include "data/session/SessionStore.h"
#include "state/SessionState.h"

#include <QString>

#include <optional>

namespace vuv::employee {

// Whom a reminder is for: the employee's account on its server, as the
// reminder's timer records it ("<account id>@<server>"). None when the session
// gets no reminders: nobody signed in, a staff account, or a password that
// must be changed first.
std::optional<QString> reminderOwner(const SessionState &session);
// The same for the session the keychain holds, the one a start restores. An
// address that cannot be used counts as nobody signed in.
std::optional<QString> reminderOwner(const StoredSession &stored);

} // namespace vuv::employee
