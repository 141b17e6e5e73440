#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>
#include <QString>

namespace vuv {

enum class BiometricOutcome { Success, Failure, Cancelled };

// How the texts that name the method call it ("Unlock with fingerprint"), and
// the icon font's code point drawn beside them.
struct BiometricKind
{
    QString label;
    char32_t icon = 0;

    bool operator==(const BiometricKind &) const = default;
};

// Local biometric authentication (a fingerprint reader on Linux).
class BiometricAuth : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::BiometricAuth; }

    // Whether a reader is there and the user has enrolled with it.
    virtual QCoro::Task<bool> isAvailable() = 0;
    // Asks for the user's finger; `reason` says what for.
    virtual QCoro::Task<BiometricOutcome> verify(QString reason) = 0;
    // Ends a running verify() with Cancelled; nothing when none runs.
    virtual void cancel() {}
    virtual BiometricKind biometricKind() const { return fingerprintKind(); }

    static BiometricKind fingerprintKind() { return {QStringLiteral("fingerprint"), 0xE90D}; }
};

} // namespace vuv
