#pragma once

#include "data/api/ApiClient.h"
#include "platform/providers/Providers.h"

#include <memory>

namespace vuv {

namespace detail {
std::shared_ptr<const ApiClient> makeApiClient(Ref ref);
}

// How many times what the server holds was replaced as a whole during this
// run (a restore from a backup). Everything read through requireApi watches
// it, so that all of it is read again: nothing shown stays from before.
class ServerDataGeneration : public Notifier<int>
{
    Q_OBJECT
public:
    int build() override { return 0; }
    void replaced() { setState(state() + 1); }
};
extern const NotifierProvider<ServerDataGeneration> serverDataProvider;

// The session's API client: a new one for every change of session, none while
// the session is restoring, after a failed restore or without a server. Hold
// the pointer across co_await; a newer session does not stop calls already made.
extern const Provider<std::shared_ptr<const ApiClient>> apiProvider;

// For the body of a server-backed provider: watches apiProvider, so the
// provider is rebuilt whenever the session changes (and serverDataProvider,
// whenever the server's data was replaced), and gives its client.
// Without one, fails with StateError "Not connected to a server"; with a client
// that holds no token (signed out, or a session change still on its way), with
// StateError "Not signed in", before anything is sent.
std::shared_ptr<const ApiClient> requireApi(const Ref &ref);

// For an action, with the client it read when it started: the same client, or
// the StateError "Not connected to a server" when there was none and "Not
// signed in" when it holds no token, so that a missing server or session fails
// the action like any other refusal and nothing goes out without a token.
std::shared_ptr<const ApiClient> requireClient(std::shared_ptr<const ApiClient> api);

} // namespace vuv
