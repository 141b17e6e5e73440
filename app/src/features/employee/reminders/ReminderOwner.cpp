#include "features/employee/reminders/ReminderOwner.h"

#include "Errors.h"
#include "data/api/ServerAddress.h"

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

} // namespace vuv::employee
