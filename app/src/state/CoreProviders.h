#pragma once

// The providers every part of the program reaches its shared services
// through. They live for the whole run.
//
// The entry point overrides two of them with what it opened or was handed:
//
//   ProviderContainer container({localStoreProvider.overrideWithValue(&store),
//                                secureStorageProvider.overrideWithValue(services.get<SecureStorage>())});

#include "data/api/HttpClient.h"
#include "data/api/HttpExchange.h"
#include "data/local/LocalStore.h"
#include "data/session/SessionStore.h"
#include "platform/providers/Providers.h"
#include "platform/services/SecureStorage.h"

#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace vuv {

namespace detail {
SecureStorage *missingSecureStorage(Ref);
LocalStore *missingLocalStore(Ref);
std::shared_ptr<SessionStore> makeSessionStore(Ref ref);
HttpClient *makeHttpClient(Ref ref);
std::optional<QUrl> builtInDefaultServer(Ref);
} // namespace detail

// The keychain. Reading it without an override fails with "Secure storage not initialised".
extern const Provider<SecureStorage *> secureStorageProvider;

// The local database of drafts and the outbox, opened by the entry point.
// Reading it without an override fails with "LocalStore not initialised".
extern const Provider<LocalStore *> localStoreProvider;

// The one SessionStore, over secureStorageProvider.
extern const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider;

// The HTTP client every API client shares; closed when the provider goes.
extern const Provider<HttpClient *> httpClientProvider;

// The built-in server address (the VUV_DEFAULT_SERVER_URL build setting), or none.
extern const Provider<std::optional<QUrl>> defaultServerProvider;

// A configured default address as a typed one would be taken; an empty or
// unusable value (no address, plain http to a public host, ...) is none.
std::optional<QUrl> parseDefaultServer(const QString &configured);

// How long the session restore waits for the keychain.
struct SessionLimits
{
    std::chrono::milliseconds storeRead{60000};
    std::chrono::milliseconds storeWrite{60000};
};
extern const Provider<SessionLimits> sessionLimitsProvider;

// How long a server call may go without a byte moving (tests shorten it).
extern const Provider<std::chrono::milliseconds> responseLimitProvider;

} // namespace vuv
