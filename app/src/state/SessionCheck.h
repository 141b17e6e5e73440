#pragma once

#include "data/api/ApiClient.h"

#include <QCoroTask>

#include <exception>
#include <optional>

namespace vuv {

// What the server says of a saved session when asked for its account
// ("/api/me"), as a start asks it.
struct SessionCheck
{
    enum class Outcome {
        // The account as the server holds it now (`fresh`).
        Fresh,
        // A 401: the server no longer accepts the session.
        Unauthorised,
        // Not reached, or a refusal other than 401: the saved session stands.
        KeepSaved,
        // The server answered, but not with an account this client can read.
        Unreadable,
    };
    Outcome outcome = Outcome::KeepSaved;
    std::optional<CurrentAccount> fresh;
    // What went wrong, for any outcome but Fresh.
    std::exception_ptr failure;
};

// Asks the server through `api` (the saved session's address and token, with
// the limits it was made with). Never fails: every failure is an outcome.
QCoro::Task<SessionCheck> checkSession(ApiClient api);

} // namespace vuv
