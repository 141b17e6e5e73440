/*
 * Secure storage and sharing fail with an exception, while biometrics and printing complete
 * normally with a negative result that the caller has to check.
 */
#include "platform/linux/UnavailableServices.h"

#include "Errors.h"
#include "platform/linux/NoKeyring.h"

namespace vuv {

QCoro::Task<std::optional<QString>> UnavailableSecureStorage::read(QString)
{
    throw KeyringError(noKeyringMessage());
    // Never reached, but its presence makes this function a coroutine, so the exception is kept in
    // the task and rethrown at co_await instead of leaving the call itself.
    co_return std::nullopt;
}

QCoro::Task<void> UnavailableSecureStorage::write(QString, QString)
{
    throw KeyringError(noKeyringMessage());
    co_return;
}

QCoro::Task<void> UnavailableSecureStorage::remove(QString)
{
    throw KeyringError(noKeyringMessage());
    co_return;
}

QCoro::Task<bool> UnavailableBiometric::isAvailable()
{
    co_return false;
}

QCoro::Task<BiometricOutcome> UnavailableBiometric::verify(QString)
{
    co_return BiometricOutcome::Failure;
}

QCoro::Task<std::optional<PrintedTo>> UnavailablePrinting::print(QString, PaintDocument)
{
    co_return std::nullopt;
}

QCoro::Task<void> UnavailableShare::share(QString, QByteArray, QString)
{
    throw StateError(QStringLiteral("Sharing is not available."));
    co_return;
}

} // namespace vuv
