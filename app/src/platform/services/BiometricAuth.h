#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>

namespace vuv {

enum class BiometricOutcome { Success, Failure, Cancelled };

// Local biometric authentication (a fingerprint reader on Linux).
class BiometricAuth : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::BiometricAuth; }

    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<BiometricOutcome> verify(QString reason) = 0;
};

} // namespace vuv
