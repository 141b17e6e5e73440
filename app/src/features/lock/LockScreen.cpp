#include "features/lock/LockScreen.h"

#include "features/device/biometric/BiometricService.h"
#include "features/lock/AppLock.h"
#include "platform/async/RunDetached.h"
#include "platform/haptics/Haptics.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr char32_t kOpenLock = 0xE898;
} // namespace

//            brand mark 56
//                 16
//       Welcome back, Asha            24 / 800
//                 6
//       Vozivida is locked.           muted
//                 28
//       [ (icon) Unlock with … ]      primary, large, hugging its label
//                 8
//     Sign in with password instead   ghost
LockScreen::LockScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(&container),
      m_greeting(new VuvLabel({}, vuvText(24, {.weight = 800, .tracking = -0.02}))),
      m_unlock(new VuvButton(QStringLiteral("Unlock"), VuvButtonVariant::primary, VuvButtonSize::large)),
      m_password(new VuvButton(QStringLiteral("Sign in with password instead"), VuvButtonVariant::ghost,
                               VuvButtonSize::medium))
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
    column->addSpacing(28);
    column->addWidget(m_unlock, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_password, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_unlock->setIcon(kOpenLock);
    m_unlock->setOnPressed([this] { runDetached(this, unlock()); });
    setBusy(false);

    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &session) {
        const SessionState *value = session.valueOrNull();
        m_greeting->setText(greetingFor(value && value->account ? value->account->name : QString()));
    });
    container.watch(this, biometricKindProvider, [this](const AsyncValue<std::optional<BiometricKind>> &kind) {
        showKind(kind.hasValue() ? kind.value() : std::nullopt);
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

void LockScreen::showKind(const std::optional<BiometricKind> &kind)
{
    m_unlock->setLabel(kind ? QStringLiteral("Unlock with ") + kind->label : QStringLiteral("Unlock"));
    m_unlock->setIcon(kind ? kind->icon : kOpenLock);
}

void LockScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_unlock->setLoading(busy);
    // A control without an action is disabled (and out of the focus chain).
    m_password->setOnPressed(busy ? std::function<void()>() : [this] { runDetached(this, usePassword()); });
}

void LockScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_askedOnShow)
        return;
    m_askedOnShow = true;
    // After the first frame, so the screen is there before the reader is asked.
    QMetaObject::invokeMethod(this, [this] { runDetached(this, unlock()); }, Qt::QueuedConnection);
}

void LockScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

void LockScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_busy && m_container) {
        m_container->read(biometricServiceProvider)->cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<void> LockScreen::unlock()
{
    if (m_busy || !m_container)
        co_return;
    QPointer<LockScreen> self(this);
    QPointer<ProviderContainer> container = m_container;
    setBusy(true);
    bool recognised = false;
    // Without a usable reader the request fails at once.
    const std::optional<BiometricKind> kind = co_await usableBiometric(*container);
    if (kind && self && container)
        recognised = co_await container->read(biometricServiceProvider)->authenticate(QStringLiteral("Unlock Vozivida"));
    if (!self || !container)
        co_return;
    setBusy(false);
    if (!recognised)
        co_return;
    Haptics::instance().light();
    // Last: unlocking removes this screen.
    container->notifier(appLockProvider).unlock();
}

QCoro::Task<void> LockScreen::usePassword()
{
    if (m_busy || !m_container)
        co_return;
    QPointer<LockScreen> self(this);
    QPointer<ProviderContainer> container = m_container;
    setBusy(true);
    try {
        co_await container->notifier(sessionProvider).signOut();
    } catch (...) {
        // The keychain kept the session: unlocking now would open it without
        // a password, so the screen stays and says why.
        if (self) {
            setBusy(false);
            SnackOptions options;
            options.kind = SnackKind::error;
            showSnack(this, errorText(std::current_exception()), options);
        }
        co_return;
    }
    if (!container)
        co_return;
    if (self)
        setBusy(false);
    container->notifier(appLockProvider).unlock();
}

} // namespace vuv
