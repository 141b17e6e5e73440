#pragma once

// For tests that link the application frame (vuv_frame): the session as the
// test gives it, instead of restored from the keychain; every operation of
// the controller is the real one.

#include "state/SessionController.h"

namespace vuv::test {

class FixedSessionController : public SessionController
{
public:
    explicit FixedSessionController(SessionState initial) : m_initial(std::move(initial)) {}
    QCoro::Task<SessionState> build() override { co_return m_initial; }

private:
    SessionState m_initial;
};

} // namespace vuv::test
