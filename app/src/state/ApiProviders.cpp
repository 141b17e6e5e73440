#include "state/ApiProviders.h"

#include "Errors.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"

namespace vuv {

namespace detail {
std::shared_ptr<const ApiClient> makeApiClient(Ref ref)
{
    const AsyncValue<SessionState> session = ref.watch(sessionProvider);
    HttpClient *http = ref.watch(httpClientProvider);
    const SessionState *value = session.hasError() ? nullptr : session.valueOrNull();
    if (!value || !value->server)
        return nullptr;
    const std::chrono::milliseconds limit = ref.watch(responseLimitProvider);
    // A client is an immutable value of these four. Rebuilt from the same ones
    // (a session change reaches this provider once through a screen that reads
    // it while the change is being delivered, then again as its dependent) it
    // hands back the same client, so that nothing built on it loads twice.
    struct Made
    {
        QUrl server;
        std::optional<QString> token;
        HttpClient *http = nullptr;
        std::chrono::milliseconds limit{};
        std::weak_ptr<const ApiClient> client;
    };
    static Made last;
    if (auto same = last.client.lock();
        same && last.server == *value->server && last.token == value->token && last.http == http && last.limit == limit)
        return same;
    auto client = std::make_shared<const ApiClient>(*value->server, value->token, http, limit);
    last = Made{*value->server, value->token, http, limit, client};
    return client;
}
} // namespace detail

std::shared_ptr<const ApiClient> requireApi(const Ref &ref)
{
    // What was read before the server's data was replaced is read again.
    ref.watch(serverDataProvider);
    return requireClient(ref.watch(apiProvider));
}

std::shared_ptr<const ApiClient> requireClient(std::shared_ptr<const ApiClient> api)
{
    if (!api)
        throw StateError(QStringLiteral("Not connected to a server"));
    // Everything but signing in needs the session's token; asked without one,
    // the server can only refuse, and a page torn down by a sign-out would
    // still have fired its loads.
    if (!api->token())
        throw StateError(QStringLiteral("Not signed in"));
    return api;
}

} // namespace vuv

namespace vuv {

const NotifierProvider<ServerDataGeneration> serverDataProvider{Lifetime::KeepAlive};
const Provider<std::shared_ptr<const ApiClient>> apiProvider{&detail::makeApiClient, Lifetime::KeepAlive};

} // namespace vuv
