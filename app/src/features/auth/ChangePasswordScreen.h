#pragma once

#include "features/auth/PasswordFormScreen.h"
#include "state/SessionState.h"

#include <QCoroTask>

#include <optional>

namespace vuv {

class AuthTitle;
class MatchIndicator;
class PasswordField;
class StrengthMeter;
class VuvButton;
class VuvField;

// A new password: required after HR handed out a temporary one (no way out
// but saving or signing out), or chosen freely by a signed-in user.
class ChangePasswordScreen : public PasswordFormScreen
{
    Q_OBJECT
public:
    explicit ChangePasswordScreen(bool forced, ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    bool isForced() const { return m_forced; }
    bool isValid() const;
    // Employees need 8 characters; everyone else the four staff rules and 12.
    int minimumLength() const;

    // The forced subtitle for an account name (the first name is the part before the first space).
    static QString forcedSubtitle(const QString &accountName);
    // What the page says when the answer to a change never came, or when a
    // refusal follows such a try: the new password may be in force, and the
    // way on is to sign in with it (the banner's action signs out first).
    static QString noAnswerTitle();
    static QString mayBeInForceText();
    // Under that headline when the retry after a lost change is refused as a wrong current password.
    static QString retryRefusedText();
    static QString signInWithNewText();

    AuthTitle *title() const { return m_title; }
    PasswordField *currentField() const { return m_current; }
    PasswordField *newField() const { return m_new; }
    VuvField *confirmField() const { return m_confirm; }
    StrengthMeter *strengthMeter() const { return m_meter; }
    VuvButton *saveButton() const { return m_save; }
    VuvButton *signOutButton() const { return m_signOut; }
    bool showsMatch() const;

protected:
    void attached(ProviderContainer &container) override;

private:
    bool isEmployee() const;
    bool strongEnough() const;
    QCoro::Task<void> save();
    QCoro::Task<void> signOut();
    void refresh();

    bool m_forced;
    // An earlier try on this page lost its answer: the password may have changed.
    bool m_answerLost = false;
    std::optional<SessionState> m_session;
    AuthTitle *m_title;
    PasswordField *m_current;
    PasswordField *m_new;
    StrengthMeter *m_meter;
    VuvField *m_confirm;
    MatchIndicator *m_match;
    VuvButton *m_save;
    VuvButton *m_signOut = nullptr;
};

} // namespace vuv
