/*
 * Puts the platform's reader behind coroutines that turn its failures into "no", and keeps the
 * user's choice in the session store. The providers at the end chain together: the platform object
 * feeds the service, and the service feeds the kind, which usableBiometric reads for callers that
 * want no errors. BiometricPref stands beside that chain and touches only the store and the
 * session.
 */
#include "features/device/biometric/BiometricService.h"

#include "Errors.h"
#include "platform/async/RunDetached.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

namespace vuv {

namespace {

// A failure of the device service is logged and reads as "no"; anything that
// is not ours is a fault and goes on.
void logDeviceFailure(const std::exception_ptr &error, const char *what)
{
    // The rethrow leaves through the calling coroutine, so available(), authenticate() and
    // BiometricPref::set() can still throw to whoever awaits them.
    if (!errorAs<VuvError>(error))
        std::rethrow_exception(error);
    logError(error, what);
}

} // namespace

QCoro::Task<std::optional<BiometricKind>> BiometricService::available()
{
    // A local copy, so nothing after the wait reads a member of the service.
    QPointer<BiometricAuth> auth = m_auth;
    if (!auth)
        co_return std::nullopt;
    auto ask = [&auth] { return auth->isAvailable(); };
    const Attempt<bool> usable = co_await attempt(std::move(ask));
    // The platform object can be destroyed while it is being asked, hence the second test of auth
    // before its kind is read.
    if (usable.error)
        logDeviceFailure(usable.error, "biometric availability");
    else if (*usable.value && auth)
        co_return auth->biometricKind();
    co_return std::nullopt;
}

// The reason is taken by value so that it lives in the coroutine's frame: verify refers to it
// after the caller's own string may be gone.
QCoro::Task<bool> BiometricService::authenticate(QString reason)
{
    QPointer<BiometricAuth> auth = m_auth;
    if (!auth)
        co_return false;
    auto verify = [&auth, &reason] { return auth->verify(reason); };
    const Attempt<BiometricOutcome> outcome = co_await attempt(std::move(verify));
    if (outcome.error)
        logDeviceFailure(outcome.error, "biometric verification");
    // After a failure the value is empty, which compares unequal to Success and gives false.
    co_return outcome.value == BiometricOutcome::Success;
}

void BiometricService::cancel()
{
    if (m_auth)
        m_auth->cancel();
}

QCoro::Task<std::optional<BiometricKind>> usableBiometric(ProviderContainer &container)
{
    auto read = [&container] { return container.future(biometricKindProvider); };
    const Attempt<std::optional<BiometricKind>> kind = co_await attempt(std::move(read));
    // Unlike available(), this logs whatever error the attempt returns and passes none on.
    if (kind.error) {
        logError(kind.error, "biometric kind");
        co_return std::nullopt;
    }
    co_return *kind.value;
}

BiometricAuth *detail::missingBiometricAuth(Ref)
{
    return nullptr;
}

QCoro::Task<std::optional<bool>> BiometricPref::build()
{
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    auto load = [&store] { return store->loadBiometric(); };
    const Attempt<std::optional<QString>> stored = co_await attempt(std::move(load));
    if (stored.error) {
        logError(stored.error, "biometric preference");
        // Off only while the keyring cannot be read: once a session comes
        // from it (the person unlocked it and tried again) the saved choice
        // is read again, so that the lock they turned on holds.
        const Ref self = ref();
        self.listen(sessionProvider, [self](const AsyncValue<SessionState> *, const AsyncValue<SessionState> &next) {
            // A session that is loading, signed out or still refused by the keyring proves nothing
            // about the store, so only a settled one makes build() run again.
            if (!next.isLoading() && next.hasValue() && next.value().signedIn() && !next.value().keyringRefused)
                self.invalidateSelf();
        });
        // Not none, which would read as "never asked" and bring the offer up.
        co_return false;
    }
    if (!*stored.value)
        co_return std::nullopt;
    // The first dereference takes the attempt's value, the second the stored string.
    co_return **stored.value == QLatin1String("on");
}

QCoro::Task<void> BiometricPref::set(bool on)
{
    setData(on);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    // The bool only gives the attempt a value to hold; nothing reads it.
    auto save = [&store, on]() -> QCoro::Task<bool> {
        co_await store->saveBiometric(on ? QStringLiteral("on") : QStringLiteral("off"));
        co_return true;
    };
    const Attempt<bool> saved = co_await attempt(std::move(save));
    if (saved.error)
        logDeviceFailure(saved.error, "saving the biometric preference");
}

} // namespace vuv

namespace vuv {

const Provider<BiometricAuth *> biometricAuthProvider{&detail::missingBiometricAuth, Lifetime::KeepAlive};
const Provider<std::shared_ptr<BiometricService>> biometricServiceProvider{
    [](Ref ref) { return std::make_shared<BiometricService>(ref.watch(biometricAuthProvider)); }, Lifetime::KeepAlive};
const FutureProvider<std::optional<BiometricKind>> biometricKindProvider{
    [](Ref ref) -> QCoro::Task<std::optional<BiometricKind>> {
        // Held here because available() is a coroutine of this object and must not lose it while
        // waiting.
        const std::shared_ptr<BiometricService> service = ref.watch(biometricServiceProvider);
        co_return co_await service->available();
    },
    Lifetime::KeepAlive};
const AsyncNotifierProvider<BiometricPref> biometricPrefProvider{Lifetime::KeepAlive};

} // namespace vuv
