#include "features/lock/AppLock.h"

#include "features/device/biometric/BiometricService.h"
#include "platform/clock/Clock.h"
#include "state/SessionController.h"

namespace vuv {

namespace {
// A session that is still being restored is nobody.
bool signedIn(const AsyncValue<SessionState> &session)
{
    return !session.isLoading() && session.hasValue() && session.value().signedIn();
}
} // namespace

bool AppLock::build()
{
    const AsyncValue<std::optional<bool>> preference = ref().watch(biometricPrefProvider);
    const AsyncValue<SessionState> session = ref().watch(sessionProvider);
    const bool current = m_built && state();
    m_built = true;
    const bool restored = !session.isLoading() && (session.hasValue() || session.hasError());
    if (m_decided || preference.isLoading() || !preference.hasValue() || !restored)
        return current;
    // A keyring the person did not unlock hid both the session and the
    // preference: the start is decided by the session read once they try
    // again (the preference is read again then too), as a plain start is.
    if (session.hasValue() && session.value().keyringRefused)
        return current;
    m_decided = true;
    return preference.value() == true && signedIn(session);
}

void AppLock::paused()
{
    m_pausedAt = Clock::instance().now();
}

void AppLock::resumed()
{
    const QDateTime pausedAt = m_pausedAt;
    m_pausedAt = {};
    const AsyncValue<std::optional<bool>> preference = ref().read(biometricPrefProvider);
    const bool on = preference.hasValue() && preference.value() == true;
    if (on && signedIn(ref().read(sessionProvider)) && pausedAt.isValid() &&
        pausedAt.msecsTo(Clock::instance().now()) > backgroundLimitMs)
        setState(true);
}

void AppLock::unlock()
{
    setState(false);
}

} // namespace vuv

namespace vuv {

const NotifierProvider<AppLock> appLockProvider{Lifetime::KeepAlive};

} // namespace vuv
