/*
 * Builds the form for a new password and carries one change from the typed text to an outcome the
 * person can see. Edits and session values both run refresh(), which works out the meter, the
 * match mark, the mismatch error and whether the main action is valid. save() sends the change and
 * collects its end in a shared WriteOutcome; then it leaves the page, shows a banner or an error,
 * or, if the page has gone, has the window tell the result. The forced variant adds a sign-out
 * button, blocks system back and checks a lost answer against the server.
 */
#include "features/auth/ChangePasswordScreen.h"

#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/PasswordParts.h"
#include "platform/async/RunDetached.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "ui/PasswordField.h"
#include "ui/Snack.h"
#include "ui/StrengthMeter.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "data/api/CallFailure.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {

constexpr int kEmployeeMinimum = 8;
constexpr int kChangePasswordScreenStaffMinimum = 12;
constexpr char32_t kKeyIcon = 0xE73C;

// The key on a rounded tertiary tile that heads the screen.
class KeyTile : public QWidget
{
public:
    explicit KeyTile(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(56, 56);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Colours are read at each paint rather than kept, so after a theme change a repaint is
        // enough.
        const auto &c = theme().colors();
        p.setPen(Qt::NoPen);
        p.setBrush(c.tertiaryContainer);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        VuvIcon::paint(p, rect(), kKeyIcon, 28, c.tertiary);
    }
};

// A refusal by the server of what was typed (not a server failure).
bool isRefusal(const std::exception_ptr &error)
{
    const CallFailure failure = callFailure(error);
    // Status 429 (too many requests) is about how often was asked, not about what was typed, so it
    // is left out: 400 and 422 count as a refusal, 429 and 500 do not.
    return failure.kind == CallFailureKind::refused && failure.status >= 400 && failure.status < 500 &&
           failure.status != 429;
}

} // namespace

QString ChangePasswordScreen::forcedSubtitle(const QString &accountName)
{
    // "Ana Lee" gives "Ana" and the text ends in ", Ana."; an empty name, which the constructor
    // passes before an account is known, leaves out the comma and ends in the full stop alone.
    const QString first = accountName.section(u' ', 0, 0);
    return QStringLiteral("HR gave you a temporary one. Choose a new password to continue") +
           (first.isEmpty() ? QString() : QStringLiteral(", ") + first) + u'.';
}

ChangePasswordScreen::ChangePasswordScreen(bool forced, ProviderContainer *container, QWidget *parent)
    : PasswordFormScreen(container, parent), m_forced(forced)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The way out of the required change heads the form beside the key, so
    // that it shows however long the form grows (an error banner, a checklist).
    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(new KeyTile(content), 0, Qt::AlignLeft | Qt::AlignVCenter);
    headRow->addStretch(1);
    column->addLayout(headRow);
    column->addSpacing(18);
    m_title = forced ? new AuthTitle(QStringLiteral("Pick your own password"), forcedSubtitle({}), content)
                     : new AuthTitle(QStringLiteral("Change password"),
                                     QStringLiteral("Other devices will be signed out."), content);
    column->addWidget(m_title);
    column->addWidget(makeBanner(content));
    column->addSpacing(8);

    m_current =
        new PasswordField(forced ? QStringLiteral("Temporary password") : QStringLiteral("Current password"), content);
    m_current->setAutofocus(true);
    column->addWidget(m_current);
    column->addSpacing(10);
    m_new = new PasswordField(QStringLiteral("New password"), content);
    column->addWidget(m_new);
    column->addSpacing(6);
    m_meter = new StrengthMeter(kChangePasswordScreenStaffMinimum, content);
    column->addWidget(m_meter);
    column->addSpacing(12);
    m_confirm = new VuvField(QStringLiteral("Confirm new password"), content);
    m_confirm->setObscure(true);
    m_match = new MatchIndicator;
    m_confirm->setSuffix(m_match);
    column->addWidget(m_confirm);

    m_save = makeAuthCta(QStringLiteral("Save and continue"));
    scaffold()->setContent(content);
    setMainAction(m_save, [this] { runDetached(this, save()); });
    if (forced) {
        m_signOut = new VuvButton(QStringLiteral("Sign out"), VuvButtonVariant::ghost, VuvButtonSize::medium);
        m_signOut->setOnPressed([this] { runDetached(this, signOut()); });
        headRow->addWidget(m_signOut, 0, Qt::AlignRight | Qt::AlignVCenter);
        scaffold()->setSystemBackAllowed(false);
    } else {
        scaffold()->setBackAction([this] { goBack(); });
    }

    // The casts give the braced list a single element type; from a mix of PasswordField and
    // VuvField pointers the loop could not deduce one.
    for (VuvField *field : {static_cast<VuvField *>(m_current), static_cast<VuvField *>(m_new), m_confirm})
        connect(field, &VuvField::changed, this, &ChangePasswordScreen::refresh);
    // Enter anywhere in the form saves once the form is complete, as on the
    // sign-in page; before that it moves on to the next field.
    const QList<VuvField *> fields{m_current, m_new, m_confirm};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The confirmation field has no next one, so Enter there does nothing while the form is
        // incomplete.
        VuvField *next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
        connect(fields[i], &VuvField::submitted, this, [this, next] {
            if (isValid())
                runDetached(this, save());
            else if (next)
                next->lineEdit()->setFocus(Qt::TabFocusReason);
        });
    }
    tabPasswordTogglesAfter(m_confirm, {m_current, m_new});
    // "Sign out" heads the form but comes last in the Tab order, after "Save".
    if (m_signOut)
        QWidget::setTabOrder(m_save, m_signOut);
    // Brings the meter, the match mark and the button in line with the empty fields before a
    // session value arrives. Attaching comes last because the watch it sets up writes to m_title
    // and, through refresh(), to the fields built above.
    refresh();
    attachWhenReady();
}

void ChangePasswordScreen::attached(ProviderContainer &container)
{
    PasswordFormScreen::attached(container);
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        // Stored before refresh() runs, since the length rule reads the role from it: nine typed
        // characters that fell short of the staff rules can become enough when the account turns
        // out to be an employee's.
        m_session = value.optionalValue();
        if (m_forced) {
            const bool named = m_session && m_session->account;
            m_title->setSubtitle(forcedSubtitle(named ? m_session->account->name : QString()));
        }
        refresh();
    });
}

// Also false while the session or its account is unknown, so until the role arrives the form asks
// for the stricter staff minimum of 12 rather than 8.
bool ChangePasswordScreen::isEmployee() const
{
    return m_session && m_session->account && m_session->account->role == Role::employee;
}

int ChangePasswordScreen::minimumLength() const
{
    return isEmployee() ? kEmployeeMinimum : kChangePasswordScreenStaffMinimum;
}

bool ChangePasswordScreen::strongEnough() const
{
    const QString password = m_new->text();
    // Employees are held to length alone. size() counts UTF-16 units, so a character outside the
    // basic plane, such as most emoji, counts as two.
    return isEmployee() ? password.size() >= kEmployeeMinimum : staffPasswordOk(password);
}

bool ChangePasswordScreen::isValid() const
{
    // The current password only has to be non-empty here; whether it is right is known to the
    // server alone and comes back through save().
    return !m_current->text().isEmpty() && strongEnough() && m_confirm->text() == m_new->text();
}

bool ChangePasswordScreen::showsMatch() const
{
    // Asks whether the mark would show if the field did, so the answer also holds while the page
    // itself is not on screen; isVisible() would then be false.
    return m_match->isVisibleTo(m_confirm);
}

void ChangePasswordScreen::refresh()
{
    const QString password = m_new->text();
    const QString confirmation = m_confirm->text();
    m_meter->setMinimum(minimumLength());
    m_meter->setPassword(password);
    // An empty confirmation shows neither mark nor error, so the person is not told of a mismatch
    // before typing. With "abcd" as the new password, "ab" gives the error and "abcd" the mark; a
    // later edit of the new password changes the verdict too, because its field also runs
    // refresh().
    const bool typed = !confirmation.isEmpty();
    m_match->setVisible(typed && confirmation == password);
    m_confirm->setError(typed && confirmation != password ? std::optional<QString>(QStringLiteral("Doesn't match yet"))
                                                          : std::nullopt);
    setValid(isValid());
}

QString ChangePasswordScreen::noAnswerTitle()
{
    return QStringLiteral("No answer from the server");
}

QString ChangePasswordScreen::mayBeInForceText()
{
    return QStringLiteral("Your new password may already be in force.");
}

QString ChangePasswordScreen::retryRefusedText()
{
    return QStringLiteral("The server no longer takes the current password you typed: your last try may have "
                          "changed it. Sign in with your new password to go on.");
}

QString ChangePasswordScreen::signInWithNewText()
{
    return QStringLiteral("Sign in");
}

namespace {

// The outcome of a change whose page was left before it came.
void tellOutcomeElsewhere(QWidget *place, const WriteOutcome<bool> &outcome)
{
    switch (outcome.end) {
    case WriteEnd::confirmed:
    case WriteEnd::answered:
        tellWhereThePersonIs(place, QStringLiteral("Password updated"), {});
        return;
    case WriteEnd::unconfirmed:
        tellWhereThePersonIs(place,
                             ChangePasswordScreen::noAnswerTitle() + QStringLiteral(". ") +
                                 ChangePasswordScreen::mayBeInForceText() +
                                 QStringLiteral(" Next time you sign in, try it first."),
                             {}, SnackKind::error);
        return;
    case WriteEnd::refused:
        tellWhereThePersonIs(place, QStringLiteral("Password not changed. ") + errorText(outcome.error),
                             opening(place, QStringLiteral("/password")), SnackKind::error);
        return;
    case WriteEnd::busy:
    case WriteEnd::gone:
        return;
    }
}

} // namespace

QCoro::Task<void> ChangePasswordScreen::save()
{
    // A second Enter or press while a change is under way ends here, before the fields are read or
    // the banner is cleared.
    if (isBusy())
        co_return;
    QPointer<ChangePasswordScreen> self(this);
    // Both texts are copied before the first await, so edits made while the request runs do not
    // alter what is sent.
    const QString current = m_current->text();
    const QString chosen = m_new->text();
    // Clears the last try's message but not m_answerLost, which the refused case below still needs
    // to judge this try.
    setError({});

    // The change itself cannot be read back. A required one can: the server
    // stops asking this session for a new password once it is done.
    CheckedWrite<bool> write;
    write.key = QStringLiteral("change password");
    write.send = [self, current, chosen]() -> QCoro::Task<bool> {
        if (!self)
            throw StateError(QStringLiteral("The page is gone"));
        QPointer<SessionController> session(&self->session());
        co_await session->changePassword(current, chosen);
        co_return true;
    };
    if (m_forced) {
        write.effectShows = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            QPointer<SessionController> session(&self->session());
            auto asking = session->serverAsksForNewPassword();
            // The change took effect exactly when the server has stopped asking, hence the
            // negation.
            co_return !co_await std::move(asking);
        };
        write.onChecking = [self] {
            if (self)
                self->setNotice(BannerKind::info, writeCheckingText());
        };
    }
    // Held jointly by this coroutine and the work it starts, so the outcome can still be read
    // after the page is gone and neither side is left with a dangling reference.
    auto outcome = std::make_shared<WriteOutcome<bool>>();
    auto work = [self, outcome, write]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        if (!write.effectShows) {
            // Nothing to check against: the first lost answer is said at once.
            auto sending = attempt([write] { return write.send(); });
            const Attempt<bool> sent = co_await std::move(sending);
            if (sent.error) {
                // A lost answer leaves open whether the password changed. Every other error is
                // filed as refused, not just a 4xx reply, which is why the refused case asks
                // isRefusal() again.
                outcome->end = writeAnswerLost(sent.error) ? WriteEnd::unconfirmed : WriteEnd::refused;
                outcome->error = sent.error;
            } else {
                outcome->end = WriteEnd::answered;
            }
            co_return;
        }
        auto writing = writeChecked(QPointer<QObject>(self.data()), write);
        *outcome = co_await std::move(writing);
    };
    // Left before the answer (Back, or Escape), the page is gone; the window
    // that held it tells the outcome where the person is now.
    QPointer<QWidget> place(window() != this ? window() : nullptr);
    // The page may be destroyed during this await. For that reason self is tested before ran, and
    // in that branch only the locals place and outcome are used, no member.
    const bool ran = co_await act(std::move(work), {.button = m_save});
    if (!self) {
        // Null as well when the screen was its own window, which then went with the page; nobody
        // is left to tell.
        if (place)
            tellOutcomeElsewhere(place, *outcome);
        co_return;
    }
    if (!ran)
        co_return;

    switch (outcome->end) {
    case WriteEnd::confirmed: {
        // Done on the server while its answer was lost: the session goes on
        // without the flag, as after an answer.
        auto keeping =
            act([self]() -> QCoro::Task<void> { co_await self->session().passwordChanged(); }, {.button = m_save});
        // Only a page that is still there, with the session updated, falls through to the success
        // message; otherwise the outcome is not announced here.
        if (!co_await std::move(keeping) || !self)
            co_return;
        [[fallthrough]];
    }
    case WriteEnd::answered:
        // A definite success settles any earlier try whose answer was lost.
        self->m_answerLost = false;
        if (!leadsFromHere(self, QStringLiteral("Password updated")))
            co_return;
        showSnack(self, QStringLiteral("Password updated"), {.kind = SnackKind::success});
        if (self->m_forced)
            self->go(QStringLiteral("/"));
        else
            self->goBack();
        co_return;
    case WriteEnd::unconfirmed:
        // Remembered for the next save(). If this try did go through, the same current password
        // will be turned down next time, say with a 400, and the refused case then shows
        // mayBeInForceText() instead of the server's words.
        self->m_answerLost = true;
        // The forced page cannot be left by going back, so its banner carries a sign-in action;
        // the free one passes an empty label and gives the advice in words.
        self->setNotice(BannerKind::error, noAnswerTitle(),
                        mayBeInForceText() + (self->m_forced ? QStringLiteral(" Sign in with it to go on.")
                                                             : QStringLiteral(" Next time you sign in, try it first.")),
                        self->m_forced ? signInWithNewText() : QString(), [self] {
                            if (self)
                                runDetached(self.data(), self->signOut());
                        });
        co_return;
    case WriteEnd::refused:
        // After a lost answer, "the current password is not right" may be the
        // server holding the new one already: not the person's mistake.
        // The headline says so; the server's own words would blame the person.
        if (self->m_answerLost && isRefusal(outcome->error)) {
            // The action signs out first, since the new password can only be tried from the
            // sign-in page.
            self->setNotice(BannerKind::error, mayBeInForceText(), retryRefusedText(), signInWithNewText(), [self] {
                if (self)
                    runDetached(self.data(), self->signOut());
            });
            co_return;
        }
        self->setError(self->errorTextFor(outcome->error));
        co_return;
    case WriteEnd::busy:
    case WriteEnd::gone:
        co_return;
    }
}

// Run by the forced page's button and by the "Sign in" action of the banners in save(), which in
// the refused case can also appear on a page that is not forced.
QCoro::Task<void> ChangePasswordScreen::signOut()
{
    // Signing out fails only if the keychain could not be cleared; the banner
    // says so.
    co_await act([this] { return session().signOut(); });
}

} // namespace vuv
