#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>

#include <optional>

namespace vuv {

// A key-value store in the system keychain. Failures throw StateError.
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
