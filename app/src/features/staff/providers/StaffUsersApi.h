#pragma once

// The staff accounts (roles admin and hr) on the server's "/api/staff": list,
// create, switch on or off. Spoken through the session's API client, so it
// always reaches the session's server as the session's user, over the one
// HTTP transport of both clients.

#include "data/api/ApiClient.h"
#include "enums/Role.h"
#include "platform/providers/Providers.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace vuv::staff {

// One staff account as the server lists it.
struct StaffUser
{
    QString id;
    QString username;
    QString name; // "" when absent
    Role role = Role::hr;
    bool active = true; // true when absent
    QString createdAt;  // the server's ISO-8601 text; "" when absent

    // "id", "username" and "role" are required texts; a role that is no wire
    // value throws FormatError "Unknown role: <value>".
    static StaffUser fromJson(const QJsonObject &o);
    bool operator==(const StaffUser &) const = default;
};

// Each call is one request and fails as ApiClient::send does: ApiError for a
// refusal (with the answer's "error", else "Request failed (<status>).") or
// an answer that is not a JSON object ("The server sent an unexpected
// response."), NetworkError for a time-out, an unreachable server or a failed
// secure connection, JsonTypeError when "staff" is missing or malformed.
class StaffUsersApi
{
public:
    explicit StaffUsersApi(std::shared_ptr<const ApiClient> api);

    // GET "/api/staff": the accounts in the server's order.
    QCoro::Task<QList<StaffUser>> list() const;
    // POST "/api/staff" with the values as given.
    QCoro::Task<StaffUser> create(QString username, QString name, QString password, Role role) const;
    // PATCH "/api/staff/<id>", the id as one encoded path segment.
    QCoro::Task<StaffUser> setActive(QString id, bool active) const;

    const ApiClient &client() const { return *m_api; }

private:
    std::shared_ptr<const ApiClient> m_api;
};

namespace detail {
std::shared_ptr<const StaffUsersApi> makeStaffUsersApi(Ref ref);
QCoro::Task<QList<StaffUser>> loadStaffUsers(Ref ref);
} // namespace detail

// A client for the current session and HTTP client; rebuilt when either
// changes. Without a server it fails with "Not connected to a server".
extern const Provider<std::shared_ptr<const StaffUsersApi>> staffUsersApiProvider;

// The staff accounts; the staff-accounts page invalidates it after each change.
extern const FutureProvider<QList<StaffUser>> staffUsersProvider;

} // namespace vuv::staff
