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

QNetworkAccessManager *makeHttpClient(Ref ref)
{
    auto *http = new QNetworkAccessManager();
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
    try {
        return normalizeServerUrl(configured);
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

} // namespace vuv
