#pragma once

#include "features/auth/AuthScreen.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace vuv {

class AnimatedValue;
class AuthTitle;
class ApiError;
class ClockTimer;
class Keycap;
class LockoutCard;
class PasswordField;
class ShakeFadeEffect;
class VuvBanner;
class VuvButton;
class VuvField;
class VuvLabel;
class VuvSegmented;

// Signs an employee (employee ID) or a member of staff (username) in. A
// refusal shakes the form and says why; too many attempts lock it for as long
// as the server asks, with a countdown.
class SignInScreen : public AuthScreen
{
    Q_OBJECT
public:
    static constexpr int defaultLockSeconds = 300;
    static constexpr int shakeMs = 360;

    explicit SignInScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);
    ~SignInScreen() override;

    bool isStaff() const { return m_staff; }
    void setStaff(bool staff);
    // Empty when there is none.
    QString errorText() const { return m_error; }

    // Whole seconds the form stays locked; 0 when it is not.
    int remainingSeconds() const;
    bool isLocked() const { return remainingSeconds() > 0; }
    int lockLength() const { return m_lockLength; }
    // m:ss, minutes unpadded and never turned into hours.
    static QString clockText(int seconds);
    // The refusal as the password field shows it; none for a lockout.
    static std::optional<QString> refusalText(const ApiError &refusal);

    VuvField *identifierField() const;
    PasswordField *passwordField() const { return m_password; }
    VuvSegmented *kindSwitch() const { return m_kind; }
    VuvButton *signInButton() const { return m_signIn; }
    VuvButton *lockedButton() const { return m_locked; }
    LockoutCard *lockoutCard() const { return m_lockout; }
    AuthTitle *title() const { return m_title; }
    QString footerText() const;
    // Why the person has to sign in again ("Your session has ended") while
    // the server ended the last session; empty otherwise.
    QString endedNotice() const;
    bool showsKeyboardHint() const;
    // The form's sideways displacement right now.
    qreal shakeOffset() const;
    // How many times a refusal has shaken the form.
    int shakeCount() const { return m_shakes; }

    // The displacement `v` (0..1) into the shake: four swings dying out from 8 px.
    static qreal shakeAt(qreal v);

protected:
    void attached(ProviderContainer &container) override;

private:
    QCoro::Task<void> signIn();
    void refused(const ApiError &refusal);
    void startLock(qint64 seconds);
    void tick();
    void setError(const QString &error);
    void refresh();
    void applyWide(bool wide);

    AuthTitle *m_title;
    QWidget *m_endedRow;
    VuvBanner *m_endedBanner;
    VuvSegmented *m_kind;
    QWidget *m_form;
    ShakeFadeEffect *m_formEffect;
    VuvField *m_employeeId;
    VuvField *m_username;
    PasswordField *m_password;
    LockoutCard *m_lockout;
    VuvButton *m_signIn;
    VuvButton *m_locked;
    VuvLabel *m_askWho;
    QWidget *m_keyHint;
    AnimatedValue *m_shake;
    AnimatedValue *m_dim;
    ClockTimer *m_lockTimer = nullptr;

    bool m_staff = false;
    bool m_wide = false;
    QString m_error;
    std::optional<QDateTime> m_lockedUntil;
    int m_lockLength = defaultLockSeconds;
    // Whether the fields were locked at the last refresh, and which of them
    // had the keyboard when the lock began: it gets it back when the lock ends.
    bool m_fieldsLocked = false;
    VuvField *m_focusBeforeLock = nullptr;
    int m_shakes = 0;
};

} // namespace vuv
