/*
 * Declares a form whose parts are kept as pointers, so that refresh() can update them together and
 * callers can reach them through the accessors.
 */
#pragma once

#include "features/auth/PasswordFormScreen.h"

#include <QCoroTask>

namespace vuv {

class MatchIndicator;
class PasswordField;
class RuleChecklist;
class StrengthMeter;
class VuvButton;
class VuvField;

// Step 2 of 2 on a server that has no accounts yet: creates the first
// administrator and signs it in.
class FirstAdminScreen : public PasswordFormScreen
{
    Q_OBJECT
public:
    explicit FirstAdminScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    // Computed from the fields on each call; nothing is cached.
    bool isValid() const;

    VuvField *nameField() const { return m_name; }
    VuvField *usernameField() const { return m_username; }
    PasswordField *passwordField() const { return m_password; }
    VuvField *confirmField() const { return m_confirm; }
    StrengthMeter *strengthMeter() const { return m_meter; }
    RuleChecklist *checklist() const { return m_checklist; }
    VuvButton *createButton() const { return m_create; }
    bool showsMatch() const;

private:
    // Does nothing while an earlier submission is still running.
    QCoro::Task<void> create();
    // Has to run after each change to a field, or the button's state goes stale.
    void refresh();

    VuvField *m_name;
    VuvField *m_username;
    PasswordField *m_password;
    StrengthMeter *m_meter;
    RuleChecklist *m_checklist;
    VuvField *m_confirm;
    MatchIndicator *m_match;
    VuvButton *m_create;
};

} // namespace vuv
