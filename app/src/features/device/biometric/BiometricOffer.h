#pragma once

#include "platform/services/BiometricAuth.h"

#include <QCoroTask>
#include <QWidget>

namespace vuv {

class ProviderContainer;
class VuvButton;
class VuvLabel;
class VuvSheet;

// The round badge with the reader's icon on a soft glow.
class BiometricBadge : public QWidget
{
    Q_OBJECT
public:
    explicit BiometricBadge(char32_t icon, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
};

// What the offer's sheet holds; "Use …" closes it with true, "Not now" with false.
class BiometricOfferPanel : public QWidget
{
    Q_OBJECT
public:
    // `settingsPage`: where the person can turn it off ("Me" or "Account").
    BiometricOfferPanel(const BiometricKind &kind, const QString &settingsPage, VuvSheet *sheet);
    VuvButton *acceptButton() const { return m_accept; }
    VuvButton *declineButton() const { return m_decline; }
    QString bodyText() const;

private:
    VuvLabel *m_body;
    VuvButton *m_accept;
    VuvButton *m_decline;
};

// Offers unlock with the reader over `context`'s window and stores the answer:
// "on" after a recognised finger; "off" after a failed or cancelled scan, "Not
// now" or a dismissed sheet. Without a usable reader, or once `context` is
// gone, it ends without storing anything, so the offer can come again.
QCoro::Task<void> offerBiometricUnlock(QWidget *context, ProviderContainer &container);

// What the root view runs after a sign-in: the offer, only while the user has
// never answered it. A preference that cannot be read offers nothing.
QCoro::Task<void> offerBiometricUnlockIfUnasked(QWidget *page, ProviderContainer &container);

} // namespace vuv
