#include "features/lock/AppLockHooks.h"

#include "features/device/biometric/BiometricOffer.h"
#include "features/lock/AppLock.h"
#include "features/lock/LockScreen.h"
#include "features/root/VuvApp.h"
#include "platform/accessibility/AccessibleTree.h"
#include "platform/router/Router.h"
#include "platform/router/RouterView.h"
#include "state/SessionController.h"
#include "ui/OverlayHost.h"

#include <QApplication>
#include <QStackedWidget>
#include <QToolTip>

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
    // From here on only the lock speaks to a reader: the dialogs it closes,
    // the page giving up its focus and the snacks held for later say nothing.
    auto *lock = new LockScreen(container);
    accessibleTree::speakOnlyFrom(lock);
    // Dialogs and sheets sit above every page, the lock screen included:
    // left open they would stay usable over it, so they close as dismissed.
    // Pop-ups and tooltips are windows of their own, above the lock too.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    QToolTip::hideText();
    if (OverlayHost *host = OverlayHost::of(&app)) {
        for (OverlayRoute *route : host->routes())
            route->close();
        // A snack raised by a page would stand above the lock and its action
        // would act on the page under it.
        if (auto *view = qobject_cast<RouterView *>(app.router() ? app.router()->view() : nullptr))
            host->holdBarsFrom(view->content());
    }
    app.setLockScreen(lock);
    // Placed now: what a reader kept of the page answers nothing.
    accessibleTree::speakOnlyFrom(lock);
}

void unlockNow(VuvApp &app, ProviderContainer &container)
{
    if (!app.lockScreen())
        return;
    accessibleTree::speakOnlyFrom(nullptr);
    app.setLockScreen(nullptr);
    // What waited belongs to the person who is back; after "Sign in with
    // password instead" nobody is signed in, and it goes.
    const AsyncValue<SessionState> &session = container.read(sessionProvider);
    const bool signedIn = session.hasValue() && session.value().signedIn();
    if (OverlayHost *host = OverlayHost::of(&app))
        host->releaseBars(signedIn);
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
            unlockNow(app, *providers);
        else if (!qobject_cast<LockScreen *>(app.lockScreen()))
            lockNow(app, *providers);
    });
    app.setBiometricOffer([providers](QWidget *page) { return offerIfStillThere(providers, page); });
}

} // namespace vuv
