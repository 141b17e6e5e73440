/*
 * Draws and runs the offer to unlock with the device's reader. offerBiometricUnlockIfUnasked reads
 * the stored preference and hands over to offerBiometricUnlock, which looks for a usable reader,
 * shows the panel in a sheet, runs a scan if the person accepts and stores the outcome through
 * biometricPrefProvider. The panel decides nothing itself: its buttons close the sheet with a bool
 * that the waiting coroutine receives. The page or the container can be destroyed during a wait,
 * so both coroutines hold QPointers and test them before going on.
 */
#include "features/device/biometric/BiometricOffer.h"

#include "features/device/biometric/BiometricService.h"
#include "platform/haptics/Haptics.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"
#include "widgets/Attempt.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr qreal kBiometricOfferBadge = 80;
constexpr qreal kGlow = 10;
constexpr qreal kBiometricOfferIcon = 44;
} // namespace

BiometricBadge::BiometricBadge(char32_t icon, QWidget *parent) : QWidget(parent), m_icon(icon)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BiometricBadge::sizeHint() const
{
    // The glow lies on both sides of the badge: 80 + 2 * 10 gives a square of 100.
    const int side = int(kBiometricOfferBadge + 2 * kGlow);
    return {side, side};
}

void BiometricBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    // Taken from a QRectF because QRect::center() rounds to whole pixels: for a side of 100 it
    // gives 49, not 50.
    const QPointF centre = QRectF(rect()).center();
    // The glow: the badge's colour at 45 % fading out over the 10 px around it.
    QColor glow = c.primaryContainer;
    glow.setAlphaF(0.45);
    // The same colour with no opacity, so only the opacity changes across the ring.
    QColor clear = glow;
    clear.setAlphaF(0);
    const qreal outer = kBiometricOfferBadge / 2 + kGlow;
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, glow);
    // Full strength up to the badge's edge, at 40 / 50 = 0.8 of the radius; the fade takes the
    // last fifth.
    gradient.setColorAt(kBiometricOfferBadge / 2 / outer, glow);
    gradient.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, outer, outer);
    p.setBrush(c.primaryContainer);
    p.drawEllipse(centre, kBiometricOfferBadge / 2, kBiometricOfferBadge / 2);
    VuvIcon::paint(p,
                   QRectF(centre - QPointF(kBiometricOfferIcon / 2, kBiometricOfferIcon / 2),
                          QSizeF(kBiometricOfferIcon, kBiometricOfferIcon)),
                   m_icon, kBiometricOfferIcon, c.primary);
}

// The buttons start without a parent; adding them to the column makes them children of the panel.
// Their handlers keep the raw sheet pointer, so the panel must not outlive the sheet, which is its
// parent.
BiometricOfferPanel::BiometricOfferPanel(const BiometricKind &kind, const QString &settingsPage, VuvSheet *sheet)
    : QWidget(sheet),
      m_accept(new VuvButton(QStringLiteral("Use ") + kind.label, VuvButtonVariant::primary, VuvButtonSize::large)),
      m_decline(new VuvButton(QStringLiteral("Not now"), VuvButtonVariant::ghost, VuvButtonSize::medium))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 4);
    column->setSpacing(0);
    column->addWidget(new BiometricBadge(kind.icon), 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto *title = new VuvLabel(QStringLiteral("Unlock with ") + kind.label + u'?', vuvText(21, {.weight = 800}));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    m_body = new VuvLabel(QStringLiteral("Faster than typing your password every evening. You can turn it off any "
                                         "time in ") +
                              settingsPage + u'.',
                          vuvText(14, {.line = 21}));
    VuvLabel *body = m_body;
    body->setColorRole(&ColorRoles::onSurfaceVariant);
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(22);
    m_accept->setIcon(kind.icon);
    m_accept->setExpand(true);
    m_accept->setOnPressed([sheet] { sheet->close(true); });
    column->addWidget(m_accept);
    column->addSpacing(6);
    m_decline->setOnPressed([sheet] { sheet->close(false); });
    column->addWidget(m_decline, 0, Qt::AlignHCenter);
}

QString BiometricOfferPanel::bodyText() const
{
    return m_body->text();
}

QCoro::Task<void> offerBiometricUnlock(QWidget *context, ProviderContainer &container)
{
    QPointer<QWidget> page(context);
    QPointer<ProviderContainer> providers(&container);
    const std::optional<BiometricKind> kind = co_await usableBiometric(container);
    if (!kind || !page || !providers)
        co_return;
    Haptics::instance().light();
    const BiometricKind shown = *kind;
    // The page where the choice can be undone has the name the person sees
    // in the navigation: staff have Account, employees Me.
    const AsyncValue<SessionState> &session = container.read(sessionProvider);
    // False as well while there is no session value or no account, so the text then names "Me".
    const bool staff = session.hasValue() && session.value().account && session.value().account->role != Role::employee;
    const QString settingsPage = staff ? QStringLiteral("Account") : QStringLiteral("Me");
    const QVariant answer = co_await showVuvSheet(page, QString(), [shown, settingsPage](VuvSheet *sheet) {
        return new BiometricOfferPanel(shown, settingsPage, sheet);
    });
    // The page is not needed from here on, only the container that stores the answer.
    if (!providers)
        co_return;
    bool on = false;
    // A sheet closed without a button's answer gives no true here, so it skips the scan and is
    // stored as off.
    if (answer.isValid() && answer.toBool()) {
        // The shared pointer keeps the service alive during the scan, even if the container goes
        // meanwhile.
        const std::shared_ptr<BiometricService> service = providers->read(biometricServiceProvider);
        const QString reason = QStringLiteral("Turn on ") + shown.label + QStringLiteral(" for Vozivida");
        on = co_await service->authenticate(reason);
        if (!providers)
            co_return;
    }
    co_await providers->notifier(biometricPrefProvider).set(on);
}

QCoro::Task<void> offerBiometricUnlockIfUnasked(QWidget *page, ProviderContainer &container)
{
    QPointer<QWidget> context(page);
    QPointer<ProviderContainer> providers(&container);
    auto read = [&container] { return container.future(biometricPrefProvider); };
    const Attempt<std::optional<bool>> preference = co_await attempt(std::move(read));
    // The error is tested first because a failed attempt has no value to read. The next test asks
    // whether an answer exists, not what it is: a stored "off" is an optional holding false, which
    // counts as answered.
    if (preference.error || *preference.value || !context || !providers)
        co_return;
    co_await offerBiometricUnlock(context, *providers);
}

} // namespace vuv
