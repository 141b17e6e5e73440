#include "state/CoreProviders.h"

#include "Errors.h"
#include "data/api/ServerAddress.h"

#ifndef VUV_DEFAULT_SERVER_URL
#define VUV_DEFAULT_SERVER_URL ""
#endif

namespace vuv {

namespace detail {

SecureStorage *missingSecureStorage(Ref)
{
    throw StateError(QStringLiteral("Secure storage not initialised"));
}

LocalStore *missingLocalStore(Ref)
{
    throw StateError(QStringLiteral("LocalStore not initialised"));
}

std::shared_ptr<SessionStore> makeSessionStore(Ref ref)
{
    SecureStorage *storage = ref.watch(secureStorageProvider);
    if (!storage)
        throw StateError(QStringLiteral("Secure storage not initialised"));
    return std::make_shared<SessionStore>(*storage);
}

HttpClient *makeHttpClient(Ref ref)
{
    auto *http = new HttpClient();
    // Later: replies still in flight finish their own clean-up first.
    ref.onDispose([http] { http->deleteLater(); });
    return http;
}

std::optional<QUrl> builtInDefaultServer(Ref)
{
    return parseDefaultServer(QStringLiteral(VUV_DEFAULT_SERVER_URL));
}

} // namespace detail

std::optional<QUrl> parseDefaultServer(const QString &configured)
{
    // No default is the usual build; said without an exception, since the
    // first one thrown in a process is costly and this runs at every start.
    if (configured.trimmed().isEmpty())
        return std::nullopt;
    try {
        return normalizeServerUrl(configured);
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

} // namespace vuv

namespace vuv {

const Provider<SecureStorage *> secureStorageProvider{&detail::missingSecureStorage, Lifetime::KeepAlive};
const Provider<LocalStore *> localStoreProvider{&detail::missingLocalStore, Lifetime::KeepAlive};
const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider{&detail::makeSessionStore, Lifetime::KeepAlive};
const Provider<HttpClient *> httpClientProvider{&detail::makeHttpClient, Lifetime::KeepAlive};
const Provider<std::optional<QUrl>> defaultServerProvider{&detail::builtInDefaultServer, Lifetime::KeepAlive};
const Provider<SessionLimits> sessionLimitsProvider{[](Ref) { return SessionLimits{}; }, Lifetime::KeepAlive};
const Provider<std::chrono::milliseconds> responseLimitProvider{[](Ref) { return kResponseStartLimit; },
                                                                Lifetime::KeepAlive};

} // namespace vuv
