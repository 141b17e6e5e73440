/*
 * Implements four service interfaces with no backend behind them, so callers await these objects
 * like working ones. No state is kept between calls, and no call depends on an earlier one.
 */
#pragma once

// Services that this build cannot offer yet: each answers "not available"
// instead of pretending to work.

#include "platform/services/BiometricAuth.h"
#include "platform/services/Printing.h"
#include "platform/services/SecureStorage.h"
#include "platform/services/Share.h"

namespace vuv {

class UnavailableSecureStorage final : public SecureStorage
{
    Q_OBJECT
public:
    using SecureStorage::SecureStorage;
    // Throws rather than returning an empty optional, so a missing keyring cannot pass for an
    // empty result.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
};

class UnavailableBiometric final : public BiometricAuth
{
    Q_OBJECT
public:
    using BiometricAuth::BiometricAuth;
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<BiometricOutcome> verify(QString reason) override;
};

class UnavailablePrinting final : public Printing
{
    Q_OBJECT
public:
    using Printing::Printing;
    QCoro::Task<std::optional<PrintedTo>> print(QString jobName, PaintDocument paint) override;
    // Silently ignored: print() here never yields a PrintedTo, so it gives no folder to show.
    void showFolder(QString) override {}
};

class UnavailableShare final : public Share
{
    Q_OBJECT
public:
    using Share::Share;
    QCoro::Task<void> share(QString fileName, QByteArray bytes, QString mimeType) override;
};

} // namespace vuv
