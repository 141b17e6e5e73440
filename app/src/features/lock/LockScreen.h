#pragma once

#include "platform/services/BiometricAuth.h"
#include "widgets/Screen.h"

#include <QCoroTask>

#include <optional>

namespace vuv {

class VuvButton;
class VuvLabel;

// What covers every page while the program is locked. It asks for the
// user's finger as soon as it is first shown; "Sign in with password
// instead" signs out and unlocks, leaving the sign-in page in front. Each
// lock makes a new screen, so each lock asks exactly once by itself.
class LockScreen : public Screen
{
    Q_OBJECT
public:
    explicit LockScreen(ProviderContainer &container, QWidget *parent = nullptr);

    VuvButton *unlockButton() const { return m_unlock; }
    VuvButton *passwordButton() const { return m_password; }
    QString greeting() const;

    // "Welcome back, Asha" for "Asha Rao"; "Welcome back" without a name.
    static QString greetingFor(const QString &accountName);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Escape gives up a running scan, so the password way is open again.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> unlock();
    QCoro::Task<void> usePassword();
    void busyChanged(bool busy) override;
    void showKind(const std::optional<BiometricKind> &kind);

    VuvLabel *m_greeting;
    VuvButton *m_unlock;
    VuvButton *m_password;
    bool m_askedOnShow = false;
};

} // namespace vuv
