#pragma once

#include "widgets/Screen.h"

namespace vuv {

class AuthScaffold;
class SessionController;

// What the sign-in screens share: the frame, the session controller, the
// server's name in the brand pane and whether the system's back action may
// leave the screen.
class AuthScreen : public Screen
{
    Q_OBJECT
public:
    AuthScaffold *scaffold() const { return m_scaffold; }

    bool allowBack() override;

protected:
    explicit AuthScreen(ProviderContainer *container, QWidget *parent = nullptr);

    // The session controller; throws StateError while no container is known,
    // so it belongs inside an action's work.
    SessionController &session();
    // A subclass that overrides it calls this first.
    void attached(ProviderContainer &container) override;

private:
    AuthScaffold *m_scaffold;
};

} // namespace vuv
