#include "features/lock/LockScreen.h"

#include "features/device/biometric/BiometricService.h"
#include "features/lock/AppLock.h"
#include "platform/async/RunDetached.h"
#include "platform/haptics/Haptics.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr char32_t kOpenLock = 0xE898;
constexpr char32_t kKey = 0xE73C;
} // namespace

//            brand mark 56
//                 16
//       Welcome back, Asha            24 / 800
//                 6
//       Vozivida is locked.           muted
//    (No fingerprint reader …)        muted, only without a usable reader
//                 28
//       [ (icon) Unlock with … ]      primary, large, hugging its label
//                 8
//     Sign in with password instead   ghost
LockScreen::LockScreen(ProviderContainer &container, QWidget *parent)
    : Screen(&container, parent), m_greeting(new VuvLabel({}, vuvText(24, {.weight = 800, .tracking = -0.02}))),
      m_unlock(new VuvButton(QStringLiteral("Unlock"), VuvButtonVariant::primary, VuvButtonSize::large)),
      m_password(new VuvButton(QStringLiteral("Sign in with password instead"), VuvButtonVariant::ghost,
                               VuvButtonSize::medium)),
      m_noReader(new VuvLabel(QStringLiteral("No fingerprint reader can be used now."), vuvText(15)))
{
    followTheme(this);
    setObjectName(QStringLiteral("lockScreen"));
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new BrandMark(56, false), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_greeting->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_greeting, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto *locked = new VuvLabel(QStringLiteral("Vozivida is locked."), vuvText(15));
    locked->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(locked, 0, Qt::AlignHCenter);
    m_noReader->setColorRole(&ColorRoles::onSurfaceVariant);
    m_noReader->setWordWrap(true);
    m_noReader->setAlignment(Qt::AlignHCenter);
    m_noReader->hide();
    column->addWidget(m_noReader);
    column->addSpacing(28);
    column->addWidget(m_unlock, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_password, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_unlock->setIcon(kOpenLock);
    m_unlock->setOnPressed([this] { runDetached(this, m_withoutReader ? usePassword() : unlock()); });
    // A way out also while the reader waits for a finger: the scan is given
    // up first, then the password is asked for.
    m_password->setOnPressed([this] {
        ProviderContainer *providers = this->container();
        if (!isBusy() || !providers) {
            runDetached(this, usePassword());
            return;
        }
        m_passwordAfterScan = true;
        providers->read(biometricServiceProvider)->cancel();
    });
    busyChanged(false);

    // A reader can go while the program runs (unplugged, its service
    // stopped, the finger removed): each lock asks again.
    container.invalidate(biometricKindProvider);
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &session) {
        const SessionState *value = session.valueOrNull();
        m_greeting->setText(greetingFor(value && value->account ? value->account->name : QString()));
    });
    container.watch(this, biometricKindProvider, [this](const AsyncValue<std::optional<BiometricKind>> &kind) {
        showKind(kind.hasValue() ? kind.value() : std::nullopt, kind.hasValue() && !kind.isLoading());
    });
}

QString LockScreen::greetingFor(const QString &accountName)
{
    const QString first = accountName.trimmed().section(u' ', 0, 0);
    return first.isEmpty() ? QStringLiteral("Welcome back") : QStringLiteral("Welcome back, ") + first;
}

QString LockScreen::greeting() const
{
    return m_greeting->text();
}

void LockScreen::showKind(const std::optional<BiometricKind> &kind, bool known)
{
    // Known to be missing, the reader is no way out: the password is the
    // main action, not a link under a button that can never work.
    m_withoutReader = known && !kind;
    m_noReader->setVisible(m_withoutReader);
    m_password->setVisible(!m_withoutReader);
    if (m_withoutReader) {
        m_unlock->setLabel(QStringLiteral("Sign in with password"));
        m_unlock->setIcon(kKey);
        return;
    }
    m_unlock->setLabel(kind ? QStringLiteral("Unlock with ") + kind->label : QStringLiteral("Unlock"));
    m_unlock->setIcon(kind ? kind->icon : kOpenLock);
}

QString LockScreen::noReaderLine() const
{
    return m_noReader->isHidden() ? QString() : m_noReader->text();
}

void LockScreen::busyChanged(bool busy)
{
    m_unlock->setLoading(busy);
    // Once the scan given up has let go, on a later turn.
    if (!busy && std::exchange(m_passwordAfterScan, false))
        QMetaObject::invokeMethod(
            this, [this] { runDetached(this, usePassword()); }, Qt::QueuedConnection);
}

void LockScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_askedOnShow)
        return;
    m_askedOnShow = true;
    // After the first frame, so the screen is there before the reader is asked.
    QMetaObject::invokeMethod(
        this, [this] { runDetached(this, unlock()); }, Qt::QueuedConnection);
}

void LockScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

void LockScreen::keyPressEvent(QKeyEvent *event)
{
    ProviderContainer *providers = container();
    if (event->key() == Qt::Key_Escape && isBusy() && providers) {
        providers->read(biometricServiceProvider)->cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<void> LockScreen::unlock()
{
    QPointer<ProviderContainer> providers = container();
    if (!providers)
        co_return;
    auto scan = [providers]() -> QCoro::Task<bool> {
        // Without a usable reader the request fails at once.
        const std::optional<BiometricKind> kind = co_await usableBiometric(*providers);
        if (!kind || !providers)
            co_return false;
        co_return co_await providers->read(biometricServiceProvider)->authenticate(QStringLiteral("Unlock Vozivida"));
    };
    const std::optional<bool> recognised = co_await actFor<bool>(std::move(scan));
    if (!recognised || !*recognised || !providers)
        co_return;
    Haptics::instance().light();
    // Last: unlocking removes this screen.
    providers->notifier(appLockProvider).unlock();
}

QCoro::Task<void> LockScreen::usePassword()
{
    QPointer<ProviderContainer> providers = container();
    if (!providers)
        co_return;
    // The keychain may keep the session: unlocking then would open it without
    // a password, so on a failure the screen stays and says why. Unlocking
    // belongs to the work: it holds even if signing out took this screen away.
    auto signOut = [providers]() -> QCoro::Task<void> {
        co_await providers->notifier(sessionProvider).signOut();
        if (providers)
            providers->notifier(appLockProvider).unlock();
    };
    co_await act(std::move(signOut));
}

} // namespace vuv
