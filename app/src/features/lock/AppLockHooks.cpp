#include "features/lock/AppLockHooks.h"

#include "features/device/biometric/BiometricOffer.h"
#include "features/lock/AppLock.h"
#include "features/lock/LockScreen.h"
#include "features/root/VuvApp.h"
#include "ui/OverlayHost.h"

namespace vuv {

namespace {
// Always a real task: a default-constructed one would crash whoever awaits it.
QCoro::Task<void> offerIfStillThere(QPointer<ProviderContainer> providers, QWidget *page)
{
    if (providers)
        co_await offerBiometricUnlockIfUnasked(page, *providers);
}

void lockNow(VuvApp &app, ProviderContainer &container)
{
    // Dialogs and sheets sit above every page, the lock screen included:
    // left open they would stay usable over it, so they close as dismissed.
    if (OverlayHost *host = OverlayHost::of(&app))
        for (OverlayRoute *route : host->routes())
            route->close();
    app.setLockScreen(new LockScreen(container));
}
} // namespace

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
            lockNow(app, *providers);
    });
    app.setBiometricOffer([providers](QWidget *page) { return offerIfStillThere(providers, page); });
}

} // namespace vuv
