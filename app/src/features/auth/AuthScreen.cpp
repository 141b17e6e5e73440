/*
 * Puts the shared sign-in frame into a screen without margins and keeps its brand pane in step
 * with the session: each session value the watch delivers is turned into a server address, or into
 * none.
 */
#include "features/auth/AuthScreen.h"

#include "Errors.h"
#include "data/api/ServerAddress.h"
#include "features/auth/AuthScaffold.h"
#include "state/SessionController.h"

#include <QVBoxLayout>

namespace vuv {

AuthScreen::AuthScreen(ProviderContainer *container, QWidget *parent) : Screen(container, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AuthScaffold(this);
    layout->addWidget(m_scaffold);
}

bool AuthScreen::allowBack()
{
    return m_scaffold->systemBackAllowed();
}

SessionController &AuthScreen::session()
{
    ProviderContainer *c = container();
    if (!c)
        throw StateError(QStringLiteral("The sign-in screen is not part of the application"));
    return c->notifier(sessionProvider);
}

void AuthScreen::attached(ProviderContainer &container)
{
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        // A value that holds no session, or a session without a server, leaves host empty, so the
        // brand pane drops its line.
        const std::optional<SessionState> now = value.optionalValue();
        std::optional<QString> host;
        if (now && now->server)
            host = serverAddressText(*now->server);
        m_scaffold->brandPane()->setServerHost(host);
    });
}

} // namespace vuv
