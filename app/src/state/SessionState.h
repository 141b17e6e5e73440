#pragma once

#include "models/Account.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace vuv {

// Which server the program talks to, who is signed in there and whether that
// user must change the password before anything else. Immutable; every change
// of session is a new value.
struct SessionState
{
    std::optional<QUrl> server;
    std::optional<QString> token;
    std::optional<Account> account;
    bool mustChangePassword = false;
    // The saved session could not be read because the person did not unlock
    // the keyring: the signed-out state is not "nothing saved", and the
    // connect screen says so and offers to read it again.
    bool keyringRefused = false;
    // The server refused this computer's session while it was in use (a
    // restore on the server, a server started on other data): the sign-in
    // screen says why the person has to sign in again.
    bool endedByServer = false;

    bool signedIn() const { return token.has_value() && account.has_value(); }
    bool hasServer() const { return server.has_value(); }

    bool operator==(const SessionState &) const = default;
};

} // namespace vuv
