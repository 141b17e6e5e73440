/*
 * Turns a session into the text that names a reminder's owner. Both other functions end in the
 * SessionState overload, so the rule on who gets reminders stands in one place. The asynchronous
 * one reads the keychain, works out the saved owner, and only then asks the server, whose answer
 * can confirm, replace or clear that owner.
 */
#include "features/employee/reminders/ReminderOwner.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ServerAddress.h"
#include "state/SessionCheck.h"
#include "state/TimeLimit.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

namespace vuv::employee {

std::optional<QString> reminderOwner(const SessionState &session)
{
    if (!session.server || !session.token || !session.account || session.account->role != Role::employee ||
        session.mustChangePassword)
        return std::nullopt;
    // The server is part of the text, so equal account ids on two servers stay two different
    // owners.
    return session.account->id + u'@' + session.server->toString();
}

std::optional<QString> reminderOwner(const StoredSession &stored)
{
    if (!stored.serverUrl)
        return std::nullopt;
    const Attempt<QUrl> server = attemptNow([&stored] { return normalizeServerUrl(*stored.serverUrl); });
    if (server.error) {
        // Only a FormatError means an unusable address; another error goes on to the caller.
        if (!errorAs<FormatError>(server.error))
            std::rethrow_exception(server.error);
        return std::nullopt;
    }
    return reminderOwner(SessionState{*server.value, stored.token, stored.account, stored.mustChangePassword});
}

QCoro::Task<std::optional<QString>> reminderOwnerNow(SecureStorage &storage, HttpClient *http,
                                                     std::chrono::milliseconds serverLimit)
{
    // The store is a local of this coroutine and the load is awaited inside it, so the store lives
    // until the load has finished.
    auto loading = attempt([&storage]() -> QCoro::Task<StoredSession> {
        SessionStore store(storage);
        auto loaded = store.load();
        co_return co_await std::move(loaded);
    });
    const Attempt<StoredSession> loaded = co_await std::move(loading);
    if (loaded.error) {
        // A damaged session: the next start shows Sign in.
        if (errorAs<FormatError>(loaded.error) || errorAs<JsonTypeError>(loaded.error))
            co_return QString();
        // Not known, unlike the empty text above, which says that nobody gets reminders.
        co_return std::nullopt;
    }
    const StoredSession &stored = *loaded.value;
    const std::optional<QString> owner = reminderOwner(stored);
    if (!owner)
        co_return QString();
    // An owner exists only when this address was set and has already been normalised once.
    const QUrl server = normalizeServerUrl(*stored.serverUrl);
    // The limit goes to the client and also bounds the check as a whole.
    auto checked = withinLimit(checkSession(ApiClient(server, stored.token, http, serverLimit)), serverLimit,
                               QStringLiteral("The server did not answer in time"));
    auto asking = attempt([&checked] { return std::move(checked); });
    const Attempt<SessionCheck> asked = co_await std::move(asking);
    if (asked.error) {
        // Only the limit fails a check: a server that does not answer in time
        // keeps the reminders of the saved session.
        if (!errorAs<StateError>(asked.error))
            std::rethrow_exception(asked.error);
        co_return owner;
    }
    const SessionCheck &check = *asked.value;
    switch (check.outcome) {
    case SessionCheck::Outcome::Unauthorised:
        co_return QString();
    case SessionCheck::Outcome::Fresh:
        // A staff account now, or one that must change its password first,
        // gets none, as after the next start.
        co_return reminderOwner(
            SessionState{server, stored.token, check.fresh->account, check.fresh->mustChangePassword})
            .value_or(QString());
    case SessionCheck::Outcome::KeepSaved:
    case SessionCheck::Outcome::Unreadable:
        break;
    }
    co_return owner;
}

} // namespace vuv::employee
