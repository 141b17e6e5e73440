#pragma once

#include "data/api/HttpClient.h"
#include "data/session/SessionStore.h"
#include "platform/services/SecureStorage.h"
#include "state/SessionState.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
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

// Whom reminders are for when a reminder's timer elapses: the session
// `storage` holds, checked with its server as a start checks it (within
// `serverLimit`). An empty text when nobody gets them: nobody signed in, an
// account the keychain cannot read, or a session the server no longer
// accepts (401) or that no longer gets reminders. A server that cannot be
// reached, or whose answer cannot be read, leaves the saved account as it is.
// None when the keychain cannot be read (locked, or not answering).
QCoro::Task<std::optional<QString>> reminderOwnerNow(SecureStorage &storage, HttpClient *http,
                                                     std::chrono::milliseconds serverLimit);

} // namespace vuv::employee
