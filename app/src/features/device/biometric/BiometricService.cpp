#include "features/device/biometric/BiometricService.h"

#include "Errors.h"
#include "platform/async/RunDetached.h"
#include "state/CoreProviders.h"

namespace vuv {

QCoro::Task<std::optional<BiometricKind>> BiometricService::available()
{
    QPointer<BiometricAuth> auth = m_auth;
    if (!auth)
        co_return std::nullopt;
    try {
        const bool usable = co_await auth->isAvailable();
        if (usable && auth)
            co_return auth->biometricKind();
    } catch (const VuvError &) {
        logError(std::current_exception(), "biometric availability");
    }
    co_return std::nullopt;
}

QCoro::Task<bool> BiometricService::authenticate(QString reason)
{
    QPointer<BiometricAuth> auth = m_auth;
    if (!auth)
        co_return false;
    try {
        co_return co_await auth->verify(reason) == BiometricOutcome::Success;
    } catch (const VuvError &) {
        logError(std::current_exception(), "biometric verification");
    }
    co_return false;
}

void BiometricService::cancel()
{
    if (m_auth)
        m_auth->cancel();
}

QCoro::Task<std::optional<BiometricKind>> usableBiometric(ProviderContainer &container)
{
    try {
        co_return co_await container.future(biometricKindProvider);
    } catch (...) {
        logError(std::current_exception(), "biometric kind");
        co_return std::nullopt;
    }
}

BiometricAuth *detail::missingBiometricAuth(Ref)
{
    return nullptr;
}

QCoro::Task<std::optional<bool>> BiometricPref::build()
{
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    try {
        const std::optional<QString> stored = co_await store->loadBiometric();
        if (!stored)
            co_return std::nullopt;
        co_return *stored == QLatin1String("on");
    } catch (...) {
        logError(std::current_exception(), "biometric preference");
        co_return false;
    }
}

QCoro::Task<void> BiometricPref::set(bool on)
{
    setData(on);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    try {
        co_await store->saveBiometric(on ? QStringLiteral("on") : QStringLiteral("off"));
    } catch (const VuvError &) {
        logError(std::current_exception(), "saving the biometric preference");
    }
}

} // namespace vuv
