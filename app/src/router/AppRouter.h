#pragma once

#include "platform/providers/Providers.h"
#include "platform/router/Router.h"
#include "state/SessionState.h"

#include <functional>
#include <optional>

namespace vuv {

namespace detail {
Router *makeAppRouter(Ref ref);
}

// The program's one router: every path, the two role shells and the redirects
// that keep each user on the pages of their role. It runs its redirect again
// on every change of the session.
extern const Provider<Router *> routerProvider;

// The session value the redirect works from: the value the asynchronous state
// carries (also while it reloads or after a failed reload), else none.
std::optional<SessionState> sessionForRedirect(const AsyncValue<SessionState> &session);

// The route table. `go` replaces the current location (the denied page's
// buttons, the not-found page).
RouteTable appRouteTable(ProviderContainer &container, std::function<void(const QString &)> go);

} // namespace vuv
