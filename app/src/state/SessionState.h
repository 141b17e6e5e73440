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

    bool signedIn() const { return token.has_value() && account.has_value(); }
    bool hasServer() const { return server.has_value(); }

    bool operator==(const SessionState &) const = default;
};

} // namespace vuv
