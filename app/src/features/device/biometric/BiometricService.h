#pragma once

// Biometric unlock: the platform's reader behind one small service, the
// user's stored choice, and the providers the lock and the offer read.
//
//   auto kind = co_await container.future(biometricKindProvider);   // none: no usable reader
//   bool ok = co_await container.read(biometricServiceProvider)->authenticate(u"Unlock Vozivida"_s);
//   co_await container.notifier(biometricPrefProvider).set(ok);

#include "platform/providers/Providers.h"
#include "platform/services/BiometricAuth.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

namespace vuv {

class BiometricService
{
public:
    // Without a platform service nothing is ever available.
    explicit BiometricService(BiometricAuth *auth) : m_auth(auth) {}

    // The kind when a reader can be used now, else none. A failure of the
    // platform reads as none.
    QCoro::Task<std::optional<BiometricKind>> available();
    // True only when the user was recognised; a failure of the platform is false.
    QCoro::Task<bool> authenticate(QString reason);
    // Ends a running authentication as not recognised.
    void cancel();

private:
    QPointer<BiometricAuth> m_auth;
};

namespace detail {
BiometricAuth *missingBiometricAuth(Ref);
}

// The platform service; the entry point overrides it with the host's. Left
// alone it is null, and nothing biometric ever shows.
extern const Provider<BiometricAuth *> biometricAuthProvider;

extern const Provider<std::shared_ptr<BiometricService>> biometricServiceProvider;

// Asked once per run: a finger enrolled meanwhile is noticed after a restart.
extern const FutureProvider<std::optional<BiometricKind>> biometricKindProvider;

// The kind from biometricKindProvider; none also when it could not be found out.
QCoro::Task<std::optional<BiometricKind>> usableBiometric(ProviderContainer &container);

// Whether unlock with the reader is on: true, false, or none while the user
// was never asked. Kept in the keychain as "on" / "off" under "vuv.biometric".
class BiometricPref : public AsyncNotifier<std::optional<bool>>
{
    Q_OBJECT
public:
    // Anything but "on" reads as off, and so does a keychain that cannot be
    // read: such a user is not asked again.
    QCoro::Task<std::optional<bool>> build() override;
    // Watchers see the new choice at once; a failed write keeps it in memory only.
    QCoro::Task<void> set(bool on);
};

extern const AsyncNotifierProvider<BiometricPref> biometricPrefProvider;

} // namespace vuv
