#include "features/root/VuvApp.h"

#include "features/employee/reminders/ReminderService.h"
#include "features/root/AppLifecycle.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "router/AppRouter.h"
#include "state/OutboxController.h"
#include "state/SessionController.h"
#include "state/ThemeModeController.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

VuvApp::VuvApp(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_lifecycle(new AppLifecycle(this))
{
    followTheme(this);
    // The outbox lives for the whole run: it sends what waits at start and
    // after every sign-in. Its list is not shown here.
    container.watch(this, outboxProvider, [](const QList<OutboxItem> &) {});

    container.listen(this, sessionProvider,
                     [this](const AsyncValue<SessionState> *previous, const AsyncValue<SessionState> &next) {
                         const auto before = previous ? previous->optionalValue() : std::nullopt;
                         if (offersBiometrics(before, next.optionalValue()))
                             scheduleBiometricOffer();
                         // What was said for the account that signed out (a
                         // write still being checked, say) is not left over
                         // the sign-in page or the next user.
                         const auto after = next.optionalValue();
                         if (before && before->signedIn() && !(after && after->signedIn()))
                             if (OverlayHost *host = OverlayHost::of(this); host && host->bar())
                                 host->bar()->dismiss();
                     });

    // The reminders follow the session and the employee's data for the whole
    // run; a click on one opens Today.
    container.watch(this, employee::reminderSchedulerProvider, [](const AsyncValue<int> &) {});
    connect(container.read(employee::reminderServiceProvider).get(), &employee::ReminderService::taps, this,
            &VuvApp::reminderTapped);

    container.watch(this, themeModeProvider, [this](ThemeMode) { applyThemeMode(); });
    connect(&Accessibility::instance(), &Accessibility::colorSchemeChanged, this, [this] { applyThemeMode(); });

    m_router = container.read(routerProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_router->view());
    m_router->go(QStringLiteral("/"));

    connect(m_lifecycle, &AppLifecycle::paused, this, &VuvApp::paused);
    connect(m_lifecycle, &AppLifecycle::resumed, this, &VuvApp::onResumed);
}

// The router's view (with every page and a lock screen) goes with this view;
// the router itself belongs to the container and copes with that.
VuvApp::~VuvApp() = default;

void VuvApp::applyThemeMode()
{
    const ThemeMode mode = m_container.read(themeModeProvider);
    Appearance appearance = Appearance::light;
    if (mode == ThemeMode::dark ||
        (mode == ThemeMode::system && Accessibility::instance().colorScheme() == ColorScheme::Dark))
        appearance = Appearance::dark;
    // The first appearance is set at once; later changes blend over 200 ms.
    theme().setAppearance(appearance, m_themeApplied);
    theme().applyToApplication();
    m_themeApplied = true;
}

void VuvApp::onResumed()
{
    emit resumed();
    m_container.invalidate(employee::reminderSchedulerProvider);
    runDetached(this, m_container.notifier(outboxProvider).flush());
}

void VuvApp::setLockScreen(QWidget *lockScreen)
{
    if (!m_router)
        return;
    if (lockScreen)
        m_router->setOverlay(lockScreen);
    else
        m_router->clearOverlay();
}

QWidget *VuvApp::lockScreen() const
{
    return m_router ? m_router->overlay() : nullptr;
}

void VuvApp::reminderTapped(const QString &)
{
    if (QWidget *w = window()) {
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    }
    if (m_router)
        m_router->go(QStringLiteral("/today"));
}

void VuvApp::setBiometricOffer(BiometricOffer offer)
{
    m_offer = std::move(offer);
}

bool VuvApp::offersBiometrics(const std::optional<SessionState> &previous, const std::optional<SessionState> &next)
{
    const bool wasSignedIn = previous && previous->signedIn();
    const bool signedIn = next && next->signedIn();
    if (!wasSignedIn && signedIn && !next->mustChangePassword)
        return true;
    // An absent next session counts as still needing the change.
    const bool changedPassword = previous && previous->mustChangePassword && next && !next->mustChangePassword;
    return changedPassword;
}

void VuvApp::scheduleBiometricOffer()
{
    // Later changes of session do not cancel a scheduled offer; the offer
    // itself checks the preference when it runs.
    Clock::instance().singleShot(biometricOfferDelayMs, this, [this] {
        if (!m_offer || !m_router)
            return;
        QWidget *page = m_router->currentPage();
        if (!page)
            return;
        runDetached(this, m_offer(page));
    });
}

} // namespace vuv
