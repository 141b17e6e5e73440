#include "features/auth/AuthScreen.h"

#include "Errors.h"
#include "features/auth/AuthScaffold.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "state/SessionController.h"

#include <QEvent>
#include <QVBoxLayout>

namespace vuv {

AuthScreen::AuthScreen(ProviderContainer *container, QWidget *parent) : QWidget(parent), m_container(container)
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

ProviderContainer *AuthScreen::container()
{
    if (!m_container)
        m_container = ProviderContainer::of(this);
    return m_container;
}

SessionController &AuthScreen::session()
{
    ProviderContainer *c = container();
    if (!c)
        throw StateError(QStringLiteral("The sign-in screen is not part of the application"));
    return c->notifier(sessionProvider);
}

void AuthScreen::attachWhenReady()
{
    if (m_attached)
        return;
    if (ProviderContainer *c = container()) {
        m_attached = true;
        c->watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
            const std::optional<SessionState> now = value.optionalValue();
            std::optional<QString> host;
            if (now && now->server)
                host = now->server->host();
            m_scaffold->brandPane()->setServerHost(host);
        });
        attached(*c);
    }
}

bool AuthScreen::event(QEvent *event)
{
    if (!m_attached && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        attachWhenReady();
    return QWidget::event(event);
}

void AuthScreen::go(const QString &location)
{
    if (m_navigation.go) {
        m_navigation.go(location);
        return;
    }
    if (ProviderContainer *c = container())
        c->read(routerProvider)->go(location);
}

void AuthScreen::goBack()
{
    if (m_navigation.back) {
        m_navigation.back();
        return;
    }
    ProviderContainer *c = container();
    if (!c)
        return;
    Router *router = c->read(routerProvider);
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/"));
}

} // namespace vuv
