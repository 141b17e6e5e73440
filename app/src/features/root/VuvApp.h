#pragma once

#include "platform/router/Router.h"
#include "state/SessionState.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {

class AppLifecycle;
class ProviderContainer;

// The root view: the routed pages filling the window, the theme mode applied
// to them, the outbox kept alive and sent again when the program returns to
// the foreground, and the places where the app lock, the biometric offer and
// the reminder taps attach.
class VuvApp : public QWidget
{
    Q_OBJECT
public:
    // How long after a sign-in the biometric offer waits.
    static constexpr int biometricOfferDelayMs = 900;
    static constexpr int themeChangeMs = 200;

    explicit VuvApp(ProviderContainer &container, QWidget *parent = nullptr);
    ~VuvApp() override;

    Router *router() const { return m_router; }
    AppLifecycle *lifecycle() const { return m_lifecycle; }

    // App lock: a lock screen covers every page, the splash and the sign-in
    // pages included, and the page under it keeps its state. nullptr unlocks.
    void setLockScreen(QWidget *lockScreen);
    QWidget *lockScreen() const;

    // Reminder taps: whatever the payload, the tap opens "/today"; the
    // redirects then send staff and signed-out users where they belong.
    void reminderTapped(const QString &payload);

    // Biometric offer: run (once the delay has passed and while a page is
    // shown) with the page in front. Whether it asks anything (the stored
    // preference, whether the device can) is the offer's own decision.
    using BiometricOffer = std::function<QCoro::Task<void>(QWidget *page)>;
    void setBiometricOffer(BiometricOffer offer);

    // Whether a change of session calls for the offer: a sign-in (or the
    // restore of a signed-in session) that needs no password change, or a
    // required password change just completed.
    static bool offersBiometrics(const std::optional<SessionState> &previous, const std::optional<SessionState> &next);

signals:
    // The program went to the background, or came back (before the outbox is sent again).
    void paused();
    void resumed();

private:
    void applyThemeMode();
    void onResumed();
    void scheduleBiometricOffer();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    AppLifecycle *m_lifecycle;
    BiometricOffer m_offer;
    bool m_themeApplied = false;
};

} // namespace vuv
