#pragma once

#include "features/auth/AuthScreen.h"
#include "state/SessionController.h"

#include <QCoroTask>

#include <optional>

class QStackedLayout;

namespace vuv {

class AnimatedValue;
class ClockTimer;
class ConnectedCard;
class InlineError;
class VuvBanner;
class VuvButton;
class VuvField;
class VuvIcon;
class VuvLabel;

// Step 1 of 2 on a device that knows no server: the address HR gave out is
// tested while it is typed, and only an address that answered can be kept.
class ConnectScreen : public AuthScreen
{
    Q_OBJECT
public:
    enum class Probe { idle, testing, ok, failed };
    static constexpr int debounceMs = 600;
    static const QString unreachableText;
    static const QString keyringTitle;
    static const QString keyringMessage;

    explicit ConnectScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    Probe probeState() const { return m_probe; }
    const std::optional<ServerProbe> &result() const { return m_result; }
    // The failed probe's text; empty in every other state.
    QString errorText() const { return m_error; }
    // Why keeping the address failed; empty when it did not.
    QString continueError() const;
    // The line about a keyring that was not unlocked; empty while none stands.
    QString keyringNotice() const;
    VuvBanner *keyringBanner() const { return m_keyringBanner; }

    VuvField *addressField() const { return m_address; }
    VuvButton *continueButton() const { return m_continue; }
    ConnectedCard *connectedCard() const { return m_card; }

protected:
    void attached(ProviderContainer &container) override;

private:
    QCoro::Task<void> readKeyringAgain();
    void edited(const QString &text);
    void submitted();
    QCoro::Task<void> check();
    QCoro::Task<void> keepAddress();
    void setProbe(Probe probe);
    // Cross-fades to the probe's page; `again` fades in a page that stays (a new card).
    void showStatus(bool again = false);

    QWidget *m_keyringRow;
    VuvBanner *m_keyringBanner;
    VuvField *m_address;
    VuvIcon *m_tick;
    QWidget *m_status;
    QStackedLayout *m_statusStack;
    QWidget *m_testing;
    QWidget *m_failed;
    InlineError *m_failedRow;
    QWidget *m_cardSlot;
    ConnectedCard *m_card = nullptr;
    InlineError *m_continueError;
    VuvButton *m_continue;
    AnimatedValue *m_fade;
    ClockTimer *m_debounce = nullptr;

    Probe m_probe = Probe::idle;
    std::optional<ServerProbe> m_result;
    QString m_error;
    int m_sequence = 0;
};

} // namespace vuv
