#pragma once

#include "Errors.h"
#include "platform/services/PlatformService.h"

#include <QCoroTask>

#include <optional>

namespace vuv {

// A keychain failure. Its message is written for the user ("The system keyring
// is not available.") and is meant to be shown, so that they know what to fix.
class KeyringError : public StateError
{
public:
    using StateError::StateError;
};

// The person was asked to unlock the keyring and declined. Kept apart from
// an empty keyring: what is saved is still there, only unread.
class KeyringRefused : public KeyringError
{
public:
    using KeyringError::KeyringError;
};

// A key-value store in the system keychain. Failures throw KeyringError.
class SecureStorage : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::SecureStorage; }

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace vuv
