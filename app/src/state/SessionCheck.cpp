#include "state/SessionCheck.h"

#include "Errors.h"

namespace vuv {

namespace {

SessionCheck::Outcome classify(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        if (e.status() == 401)
            return SessionCheck::Outcome::Unauthorised;
        // A success status whose answer could not be read: the server is
        // there, but what it said cannot be trusted as the account.
        return e.status() < 400 ? SessionCheck::Outcome::Unreadable : SessionCheck::Outcome::KeepSaved;
    } catch (const NetworkError &) {
        return SessionCheck::Outcome::KeepSaved;
    } catch (...) {
    }
    // JsonTypeError, FormatError (an account the client cannot read) and anything else.
    return SessionCheck::Outcome::Unreadable;
}

} // namespace

QCoro::Task<SessionCheck> checkSession(ApiClient api)
{
    SessionCheck check;
    try {
        auto asked = api.me();
        check.fresh = co_await std::move(asked);
        check.outcome = SessionCheck::Outcome::Fresh;
    } catch (...) {
        check.failure = std::current_exception();
        check.outcome = classify(check.failure);
    }
    co_return check;
}

} // namespace vuv
