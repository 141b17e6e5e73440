#include "state/ApiProviders.h"

#include "Errors.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"

namespace vuv {

namespace detail {
std::shared_ptr<const ApiClient> makeApiClient(Ref ref)
{
    const AsyncValue<SessionState> session = ref.watch(sessionProvider);
    QNetworkAccessManager *http = ref.watch(httpClientProvider);
    const SessionState *value = session.hasError() ? nullptr : session.valueOrNull();
    if (!value || !value->server)
        return nullptr;
    return std::make_shared<const ApiClient>(*value->server, value->token, http, ref.watch(responseLimitProvider));
}
} // namespace detail

std::shared_ptr<const ApiClient> requireApi(const Ref &ref)
{
    std::shared_ptr<const ApiClient> api = ref.watch(apiProvider);
    if (!api)
        throw StateError(QStringLiteral("Not connected to a server"));
    return api;
}

} // namespace vuv
