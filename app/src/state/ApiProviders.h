#pragma once

#include "data/api/ApiClient.h"
#include "platform/providers/Providers.h"

#include <memory>

namespace vuv {

namespace detail {
std::shared_ptr<const ApiClient> makeApiClient(Ref ref);
}

// The session's API client: a new one for every change of session, none while
// the session is restoring, after a failed restore or without a server. Hold
// the pointer across co_await; a newer session does not stop calls already made.
extern const Provider<std::shared_ptr<const ApiClient>> apiProvider;

// For the body of a server-backed provider: watches apiProvider, so the
// provider is rebuilt whenever the session changes, and gives its client.
// Without one, fails with StateError "Not connected to a server".
std::shared_ptr<const ApiClient> requireApi(const Ref &ref);

// For an action, with the client it read when it started: the same client, or
// the StateError "Not connected to a server" when there was none, so that a
// missing server fails the action like any other refusal.
std::shared_ptr<const ApiClient> requireClient(std::shared_ptr<const ApiClient> api);

} // namespace vuv
