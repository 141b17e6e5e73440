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
// lock makes a new screen, so each lock asks exactly once by itself. Without
// a usable reader it says so, and signing in with the password is its button.
class LockScreen : public Screen
{
    Q_OBJECT
public:
    explicit LockScreen(ProviderContainer &container, QWidget *parent = nullptr);

    VuvButton *unlockButton() const { return m_unlock; }
    VuvButton *passwordButton() const { return m_password; }
    QString greeting() const;
    // The line telling that no reader can be used; empty while one can (or
    // it is not known yet).
    QString noReaderLine() const;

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
    void showKind(const std::optional<BiometricKind> &kind, bool known);

    VuvLabel *m_greeting;
    VuvButton *m_unlock;
    VuvButton *m_password;
    VuvLabel *m_noReader;
    bool m_askedOnShow = false;
    bool m_withoutReader = false;
    // "Sign in with password instead" was pressed during a scan.
    bool m_passwordAfterScan = false;
};

} // namespace vuv
