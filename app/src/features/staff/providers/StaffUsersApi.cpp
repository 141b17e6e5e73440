/*
 * Sends the staff-account requests and turns each JSON answer into StaffUser values. Each call
 * holds its own share of the client, awaits one send, then parses the answer's "staff" member: an
 * array for the list, a single object after a create or a switch. At the end, one provider builds
 * the API object for the session, and the other watches it and awaits list(), so a rebuilt client
 * leads to a fresh load.
 */
#include "features/staff/providers/StaffUsersApi.h"

#include "Json.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"

namespace vuv::staff {

namespace {

// create and setActive both answer with one account under "staff", so they share this step and
// fail alike when it is missing or not an object.
StaffUser staffMember(const QJsonObject &answer)
{
    return StaffUser::fromJson(json::requireObject(answer, u"staff"_qs));
}

} // namespace

StaffUser StaffUser::fromJson(const QJsonObject &o)
{
    StaffUser user;
    user.id = json::requireString(o, QStringLiteral("id"));
    user.username = json::requireString(o, QStringLiteral("username"));
    user.name = json::optString(o, QStringLiteral("name"));
    user.role = fromWire<Role>(json::requireString(o, QStringLiteral("role")));
    user.active = json::optBool(o, QStringLiteral("active"), true);
    user.createdAt = json::optString(o, QStringLiteral("createdAt"));
    return user;
}

StaffUsersApi::StaffUsersApi(std::shared_ptr<const ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<QList<StaffUser>> StaffUsersApi::list() const
{
    // Copied before the first suspension: the client object may go while the call runs.
    const auto api = m_api;
    const QJsonObject answer = co_await api->send("GET", u"/api/staff"_qs);
    co_return json::requireList<StaffUser>(answer, u"staff"_qs, &StaffUser::fromJson);
}

// The texts come by value so that the coroutine owns them: a reference could dangle once the call
// suspends.
QCoro::Task<StaffUser> StaffUsersApi::create(QString username, QString name, QString password, Role role) const
{
    const auto api = m_api;
    QJsonObject body;
    body.insert(u"username"_qs, username);
    body.insert(u"name"_qs, name);
    body.insert(u"role"_qs, wire(role));
    body.insert(u"password"_qs, password);
    const QJsonObject answer = co_await api->send("POST", u"/api/staff"_qs, body);
    co_return staffMember(answer);
}

QCoro::Task<StaffUser> StaffUsersApi::setActive(QString id, bool active) const
{
    const auto api = m_api;
    // Throws before any request for "", "." or "..".
    const QString path = u"/api/staff/"_qs + pathSegment(id);
    QJsonObject body;
    body.insert(u"active"_qs, active);
    // The result is built from the answer, so its flag is the server's and not an echo of
    // `active`.
    const QJsonObject answer = co_await api->send("PATCH", path, body);
    co_return staffMember(answer);
}

namespace detail {

std::shared_ptr<const StaffUsersApi> makeStaffUsersApi(Ref ref)
{
    // The API client already carries the HTTP client; watching it as well
    // rebuilds this one whenever either changes.
    ref.watch(httpClientProvider);
    return std::make_shared<const StaffUsersApi>(requireApi(ref));
}

QCoro::Task<QList<StaffUser>> loadStaffUsers(Ref ref)
{
    // Held across the await, so the API object stays alive even if its provider is rebuilt
    // meanwhile.
    const auto users = ref.watch(staffUsersApiProvider);
    co_return co_await users->list();
}

} // namespace detail

} // namespace vuv::staff

namespace vuv::staff {

const Provider<std::shared_ptr<const StaffUsersApi>> staffUsersApiProvider{&detail::makeStaffUsersApi};
const FutureProvider<QList<StaffUser>> staffUsersProvider{&detail::loadStaffUsers};

} // namespace vuv::staff
