#include "features/employee/reminders/ReminderOwner.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ServerAddress.h"
#include "state/SessionCheck.h"
#include "state/TimeLimit.h"

namespace vuv::employee {

std::optional<QString> reminderOwner(const SessionState &session)
{
    if (!session.server || !session.token || !session.account || session.account->role != Role::employee ||
        session.mustChangePassword)
        return std::nullopt;
    return session.account->id + u'@' + session.server->toString();
}

std::optional<QString> reminderOwner(const StoredSession &stored)
{
    if (!stored.serverUrl)
        return std::nullopt;
    try {
        return reminderOwner(SessionState{normalizeServerUrl(*stored.serverUrl), stored.token, stored.account,
                                          stored.mustChangePassword});
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> reminderOwnerNow(SecureStorage &storage, HttpClient *http,
                                                     std::chrono::milliseconds serverLimit)
{
    StoredSession stored;
    try {
        SessionStore store(storage);
        auto loaded = store.load();
        stored = co_await std::move(loaded);
    } catch (const FormatError &) {
        // A damaged session: the next start shows Sign in.
        co_return QString();
    } catch (const JsonTypeError &) {
        co_return QString();
    } catch (...) {
        co_return std::nullopt;
    }
    const std::optional<QString> owner = reminderOwner(stored);
    if (!owner)
        co_return QString();
    const QUrl server = normalizeServerUrl(*stored.serverUrl);
    auto checked = withinLimit(checkSession(ApiClient(server, stored.token, http, serverLimit)), serverLimit,
                               QStringLiteral("The server did not answer in time"));
    SessionCheck check;
    try {
        check = co_await std::move(checked);
    } catch (const StateError &) {
        co_return owner;
    }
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
