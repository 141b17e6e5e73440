#include "features/lock/AppLockHooks.h"

#include "features/device/biometric/BiometricOffer.h"
#include "features/lock/AppLock.h"
#include "features/lock/LockScreen.h"
#include "features/root/VuvApp.h"

namespace vuv {

void attachAppLock(VuvApp &app, ProviderContainer &container)
{
    QPointer<ProviderContainer> providers(&container);
    QObject::connect(&app, &VuvApp::paused, &app, [providers] {
        if (providers)
            providers->notifier(appLockProvider).paused();
    });
    QObject::connect(&app, &VuvApp::resumed, &app, [providers] {
        if (providers)
            providers->notifier(appLockProvider).resumed();
    });
    container.watch(&app, appLockProvider, [&app, providers](bool locked) {
        if (!providers)
            return;
        if (!locked)
            app.setLockScreen(nullptr);
        else if (!qobject_cast<LockScreen *>(app.lockScreen()))
            app.setLockScreen(new LockScreen(*providers));
    });
    app.setBiometricOffer([providers](QWidget *page) -> QCoro::Task<void> {
        return providers ? offerBiometricUnlockIfUnasked(page, *providers) : QCoro::Task<void>();
    });
}

} // namespace vuv
