/*
 * Collects name, username and a new password twice, and sends them as one request to create the
 * first account. Each edit runs refresh(), which brings the strength meter, the rule checklist,
 * the match sign and the main button in line with the fields. PasswordFormScreen supplies the
 * banner, the button's handler and the guard against a second submission. The button and Enter in
 * the last field both end in create().
 */
#include "features/auth/FirstAdminScreen.h"

#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/PasswordParts.h"
#include "platform/async/RunDetached.h"
#include "state/SessionController.h"
#include "ui/PasswordField.h"
#include "ui/StrengthMeter.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvLabel.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr int kFirstAdminScreenStaffMinimum = 12;
}

FirstAdminScreen::FirstAdminScreen(ProviderContainer *container, QWidget *parent)
    : PasswordFormScreen(container, parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new StepIndicator(2, 2, content));
    column->addSpacing(20);
    column->addWidget(new AuthTitle(QStringLiteral("Create the first Admin"),
                                    QStringLiteral("This account can add HR users, change settings and restore "
                                                   "backups."),
                                    content));
    // The banner must exist before any submission, since submit() clears it first.
    column->addWidget(makeBanner(content));
    column->addSpacing(8);

    m_name = new VuvField(QStringLiteral("Full name"), content);
    m_name->setAutofocus(true);
    column->addWidget(m_name);
    column->addSpacing(10);
    m_username = new VuvField(QStringLiteral("Username"), content);
    m_username->setTextStyle(vuvText(15, {.weight = 600, .mono = true}));
    m_username->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    column->addWidget(m_username);
    column->addSpacing(10);
    m_password = new PasswordField(QStringLiteral("Password · at least 12 characters"), content);
    column->addWidget(m_password);
    column->addSpacing(6);
    m_meter = new StrengthMeter(kFirstAdminScreenStaffMinimum, content);
    column->addWidget(m_meter);
    column->addSpacing(8);
    m_checklist = new RuleChecklist(content);
    column->addWidget(m_checklist);
    column->addSpacing(12);
    m_confirm = new VuvField(QStringLiteral("Confirm password"), content);
    m_confirm->setObscure(true);
    m_match = new MatchIndicator;
    m_confirm->setSuffix(m_match);
    column->addWidget(m_confirm);

    m_create = makeAuthCta(QStringLiteral("Create Admin account"));
    scaffold()->setContent(content);
    // Must come before refresh(), which reaches the button through setValid().
    setMainAction(m_create, [this] { runDetached(this, create()); });

    // The cast gives the list a single element type; without it the loop would not compile.
    for (VuvField *field : {m_name, m_username, static_cast<VuvField *>(m_password), m_confirm})
        connect(field, &VuvField::changed, this, &FirstAdminScreen::refresh);
    connect(m_confirm, &VuvField::submitted, this, [this] {
        // Enter does not pass through the button, so validity has to be tested here as well.
        if (isValid())
            runDetached(this, create());
    });
    tabPasswordTogglesAfter(m_confirm, {m_password});
    // Puts the empty form into its invalid state, with the button's handler removed, before the
    // user types.
    refresh();
    attachWhenReady();
}

bool FirstAdminScreen::isValid() const
{
    // Blanks around the name and username do not count: " ab " has two characters and is too
    // short. The passwords are compared exactly as typed.
    return !m_name->text().trimmed().isEmpty() && m_username->text().trimmed().size() >= 3 &&
           staffPasswordOk(m_password->text()) && m_confirm->text() == m_password->text();
}

bool FirstAdminScreen::showsMatch() const
{
    // Asks about visibility relative to the field, so the answer holds even while the screen
    // itself is not on display.
    return m_match->isVisibleTo(m_confirm);
}

void FirstAdminScreen::refresh()
{
    const QString password = m_password->text();
    m_meter->setPassword(password);
    m_checklist->setPassword(password);
    // Two empty fields are equal too, so the confirmation must also hold some text before a match
    // is shown.
    m_match->setVisible(!m_confirm->text().isEmpty() && m_confirm->text() == password);
    setValid(isValid());
}

QCoro::Task<void> FirstAdminScreen::create()
{
    // On success the session is signed in and the router leads on.
    co_await submit(
        [this] { return session().setupFirstAdmin(m_name->text(), m_username->text(), m_password->text()); });
}

} // namespace vuv
