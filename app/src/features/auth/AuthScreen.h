#pragma once

#include "platform/router/RouteTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vuv {

class AuthScaffold;
class ProviderContainer;
class SessionController;

// Where a sign-in screen leads after its work is done. By default the
// program's router; tests hand in their own.
struct AuthNavigation
{
    std::function<void(const QString &location)> go;
    std::function<void()> back;
};

// What the sign-in screens share: the frame, the provider container (given,
// or found above the screen once the router has placed it), navigation and
// whether the system's back action may leave the screen.
class AuthScreen : public QWidget, public RoutePage
{
    Q_OBJECT
public:
    AuthScaffold *scaffold() const { return m_scaffold; }
    void setNavigation(AuthNavigation navigation) { m_navigation = std::move(navigation); }

    bool allowBack() override;

protected:
    // A null container is looked up with ProviderContainer::of() when the
    // screen enters a window.
    explicit AuthScreen(ProviderContainer *container, QWidget *parent = nullptr);

    // The container, or null while none is known.
    ProviderContainer *container();
    // The session controller; throws StateError while no container is known.
    SessionController &session();
    // Runs once, as soon as the container is known.
    virtual void attached(ProviderContainer &) {}
    // Call at the end of the subclass constructor: attaches right away when
    // the container was given.
    void attachWhenReady();

    void go(const QString &location);
    void goBack();

    bool event(QEvent *event) override;

private:
    QPointer<ProviderContainer> m_container;
    AuthScaffold *m_scaffold;
    AuthNavigation m_navigation;
    bool m_attached = false;
};

} // namespace vuv
