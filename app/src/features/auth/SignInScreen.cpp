/*
 * Signs in an employee or a staff member through one form with two identifier fields, of which one
 * is shown at a time. signIn() sends the typed values through act(); a failure comes back either
 * as an error under the password or, for status 429, as a timed lock. During a lock a one-second
 * timer calls tick(), and refresh() derives the look of the whole form from m_staff and the time
 * left. Anything that changes either of these must therefore call refresh(). Shake and dimming are
 * two animated values that feed a single effect on the form.
 */
#include "features/auth/SignInScreen.h"

#include "data/api/ApiError.h"
#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/LockoutCard.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "state/SessionController.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Keycap.h"
#include "ui/Motion.h"
#include "ui/PasswordField.h"
#include "ui/ShakeFadeEffect.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vuv {

namespace {

constexpr char32_t kEmployeeIcon = 0xEA67;
constexpr char32_t kStaffIcon = 0xEF3D;
constexpr qreal kLockedOpacity = 0.55;

VuvField *makeIdentifierField(const QString &label, const QString &hint, bool mono, QWidget *parent)
{
    auto *field = new VuvField(label, parent);
    field->setHint(hint);
    field->setTextStyle(vuvText(16, {.weight = 600, .mono = mono}));
    field->setMinHeight(52);
    // An identifier is not prose, so an on-screen keyboard should neither capitalise nor predict
    // it.
    field->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return field;
}

// Words set in separate labels (a bold name, a keycap) are spaced by the row,
// one blank of the footer's text apart: a blank at a label's edge is measured
// differently by a bold and a regular face and made the gaps uneven.
QWidget *signInScreenRow(QWidget *parent, std::initializer_list<QWidget *> items)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(std::round(QFontMetricsF(vuvText(13.5).font()).horizontalAdvance(u' '))));
    layout->addStretch();
    for (QWidget *item : items)
        layout->addWidget(item, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

VuvLabel *signInScreenMuted(const QString &text, QWidget *parent)
{
    auto *label = new VuvLabel(text, vuvText(13.5), parent);
    label->setColorRole(&ColorRoles::onSurfaceVariant);
    return label;
}

} // namespace

SignInScreen::SignInScreen(ProviderContainer *container, QWidget *parent) : AuthScreen(container, parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new AuthTitle(QStringLiteral("Welcome back"), {}, content);
    column->addWidget(m_title);
    column->addSpacing(4);

    // Shown while the server ended the last session, so that being sent here
    // in the middle of work does not read as a fault of the program.
    m_endedRow = new QWidget(content);
    {
        auto *row = new QVBoxLayout(m_endedRow);
        row->setContentsMargins(0, 4, 0, 12);
        m_endedBanner = new VuvBanner(BannerKind::info, QStringLiteral("Your session has ended"),
                                      QStringLiteral("Sign in again to go on. Drafts and reports waiting on this "
                                                     "computer are kept."),
                                      m_endedRow);
        row->addWidget(m_endedBanner);
    }
    m_endedRow->hide();
    column->addWidget(m_endedRow);

    m_kind = new VuvSegmented(content);
    m_kind->setAccessibleName(QStringLiteral("Sign in as"));
    m_kind->setValue(false);
    // The options carry a bool as their value, true for staff. refresh() takes this handler away
    // during a lock and sets it again afterwards.
    m_kind->setOnChanged([this](const QVariant &value) { setStaff(value.toBool()); });
    column->addWidget(m_kind);
    column->addSpacing(20);

    m_form = new QWidget(content);
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_employeeId = makeIdentifierField(QStringLiteral("Employee ID"), QStringLiteral("VUV-0142"), false, m_form);
    m_username = makeIdentifierField(QStringLiteral("Username"), QStringLiteral("dorin.vask"), true, m_form);
    m_username->hide();
    m_password = new PasswordField(QStringLiteral("Password"), m_form);
    form->addWidget(m_employeeId);
    form->addWidget(m_username);
    form->addSpacing(14);
    form->addWidget(m_password);
    // A widget can have only one graphics effect, so this one carries both the shake and the
    // dimming.
    m_formEffect = new ShakeFadeEffect(m_form);
    m_form->setGraphicsEffect(m_formEffect);
    column->addWidget(m_form);

    m_lockout = new LockoutCard(content);
    m_lockout->hide();
    column->addSpacing(16);
    column->addWidget(m_lockout);

    auto *actions = new QWidget;
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    m_signIn = makeAuthCta(QStringLiteral("Sign in"), std::nullopt, actions);
    m_signIn->setOnPressed([this] { runDetached(this, signIn()); });
    // Shares its place with the sign-in button; refresh() shows exactly one of the two. It gets no
    // handler here.
    m_locked = makeAuthCta(QString(), icons::lock, actions);
    m_locked->hide();
    actionColumn->addWidget(m_signIn);
    actionColumn->addWidget(m_locked);

    auto *footer = new QWidget;
    auto *footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 4, 0, 0);
    footerColumn->setSpacing(10);
    m_askWho = new VuvLabel(QStringLiteral("Ask HR"), vuvText(13.5, {.weight = 700}), footer);
    footerColumn->addWidget(
        signInScreenRow(footer, {signInScreenMuted(QStringLiteral("Forgot password?"), footer), m_askWho,
                                 signInScreenMuted(QStringLiteral("to reset it."), footer)}));
    m_keyHint = signInScreenRow(footer, {new Keycap(QStringLiteral("Tab"), footer),
                                         signInScreenMuted(QStringLiteral("moves between fields ·"), footer),
                                         new Keycap(QStringLiteral("Enter"), footer),
                                         signInScreenMuted(QStringLiteral("signs in"), footer)});
    footerColumn->addWidget(m_keyHint);

    scaffold()->setContent(content);
    scaffold()->setMainAction(actions);
    scaffold()->setFooter(footer);

    // Enter in the identifier moves on to the password, and only Enter there signs in.
    for (VuvField *field : {m_employeeId, m_username})
        connect(field, &VuvField::submitted, this, [this] { m_password->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_password, &VuvField::submitted, this, [this] { runDetached(this, signIn()); });

    // Rests at 1, where shakeAt() gives no shift, so the form stands still until a refusal.
    m_shake = new AnimatedValue(m_form, 1, AnimatedValue::ReducedMotion::jump);
    connect(m_shake, &AnimatedValue::valueChanged, this, [this] { m_formEffect->setShift(shakeOffset()); });
    m_dim = new AnimatedValue(m_form, 1, AnimatedValue::ReducedMotion::animate);
    connect(m_dim, &AnimatedValue::valueChanged, this, [this](qreal v) { m_formEffect->setOpacity(v); });

    connect(scaffold(), &AuthScaffold::wideChanged, this, &SignInScreen::applyWide);
    // Called once by hand, because the selector has no options until this has run.
    applyWide(scaffold()->isWide());
    m_employeeId->setAutofocus(true);
    // Needs the animations, the lockout card and both buttons, so it comes after all of them.
    refresh();
    attachWhenReady();
}

SignInScreen::~SignInScreen() = default;

void SignInScreen::attached(ProviderContainer &container)
{
    AuthScreen::attached(container);
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        const std::optional<SessionState> now = value.optionalValue();
        // While the session has no value yet, the notice stays hidden.
        m_endedRow->setVisible(now && now->endedByServer);
    });
}

QString SignInScreen::endedNotice() const
{
    return m_endedRow->isVisibleTo(this) ? m_endedBanner->titleLabel()->text() : QString();
}

VuvField *SignInScreen::identifierField() const
{
    // The single place that knows which field is in use; the sign-in and the switch both ask here.
    return m_staff ? m_username : m_employeeId;
}

void SignInScreen::setStaff(bool staff)
{
    // Without this, choosing the current kind again would wipe the error on display.
    if (staff == m_staff)
        return;
    VuvField *from = identifierField();
    m_staff = staff;
    VuvField *to = identifierField();
    // One identifier, two faces: the typed text moves across.
    to->setText(from->text());
    // Read before hide(), because a hidden field loses the focus and the answer would be lost.
    const bool hadFocus = from->isFieldFocused();
    from->hide();
    to->show();
    if (hadFocus)
        to->lineEdit()->setFocus();
    // The error belonged to an attempt with the other kind of account.
    setError({});
    refresh();
}

void SignInScreen::applyWide(bool wide)
{
    m_wide = wide;
    m_title->setTitle(wide ? QStringLiteral("Sign in") : QStringLiteral("Welcome back"));
    const auto option = [wide](bool staff) {
        return SegmentOption{staff, staff ? QStringLiteral("HR / Admin") : QStringLiteral("Employee"),
                             wide ? std::nullopt : std::optional<char32_t>(staff ? kStaffIcon : kEmployeeIcon)};
    };
    m_kind->setOptions({option(false), option(true)});
    m_kind->setTrackHeight(wide ? 42 : 48);
    m_kind->setRadius(wide ? 11 : 14);
    m_kind->setGap(wide ? 3 : 4);
    m_kind->setFontSize(wide ? 13 : 14);
    m_keyHint->setVisible(wide);
}

QString SignInScreen::footerText() const
{
    // Puts together the sentence that the footer splits over three labels; a change of wording has
    // to be made in both places.
    return QStringLiteral("Forgot password? ") + m_askWho->text() + QStringLiteral(" to reset it.");
}

bool SignInScreen::showsKeyboardHint() const
{
    return m_keyHint->isVisibleTo(this);
}

qreal SignInScreen::shakeAt(qreal v)
{
    // Four full swings while v runs from 0 to 1, with a height that shrinks evenly to nothing. At
    // v = 1/16 the sine is 1 and the shift is 15/16 of maxShift; at both ends it is 0.
    return std::sin(v * 8 * std::numbers::pi) * ShakeFadeEffect::maxShift * (1 - v);
}

qreal SignInScreen::shakeOffset() const
{
    return shakeAt(m_shake->value());
}

int SignInScreen::remainingSeconds() const
{
    if (!m_lockedUntil)
        return 0;
    // Taken from the stored end time on each call rather than counted down, so a late or missed
    // tick causes no drift. Just after a lock of 300 s begins, 299990 ms give 299; at 1000 ms the
    // result is already 0.
    const qint64 ms = Clock::instance().now().msecsTo(*m_lockedUntil);
    // Rounded down as a running clock sees it: by the time anything is shown
    // some time has passed since the lock began, so a lock of 300 s first
    // reads 4:59, and a whole second left at a tick is no longer whole.
    return ms > 0 ? int((ms - 1) / 1000) : 0;
}

QString SignInScreen::clockText(int seconds)
{
    // Seconds are padded to two digits, minutes are not: 65 gives "1:05". There is no hour part,
    // so 3600 gives "60:00".
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
}

std::optional<QString> SignInScreen::refusalText(const ApiError &refusal)
{
    // No text for this status: the lockout card tells the user instead.
    if (refusal.status() == 429)
        return std::nullopt;
    // A 401 without a count falls through to the refusal's own text. With a count of 1 the wording
    // is "1 attempt left.", otherwise "attempts".
    if (refusal.status() == 401 && refusal.attemptsLeft()) {
        const qint64 left = *refusal.attemptsLeft();
        return QStringLiteral("Wrong ID or password. ") + QString::number(left) + QStringLiteral(" attempt") +
               (left == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" left.");
    }
    return refusal.error();
}

QCoro::Task<void> SignInScreen::signIn()
{
    // Enter in the password field does not go through the button, so an attempt during a lock or a
    // running request is stopped here.
    if (isBusy() || isLocked())
        co_return;
    setError({});
    // Named: see Screen::act().
    auto work = [this, staff = m_staff, identifier = identifierField()->text(), password = m_password->text()] {
        SessionController &controller = session();
        return staff ? controller.signInStaff(identifier, password) : controller.signInEmployee(identifier, password);
    };
    // Only a refusal in the form of an ApiError can lock or shake the form; any other failure just
    // shows its text.
    co_await act(std::move(work), {.button = m_signIn, .failed = [this](std::exception_ptr failure) {
                                       if (const auto refusal = errorAs<ApiError>(failure))
                                           refused(*refusal);
                                       else
                                           setError(errorTextFor(failure));
                                   }});
}

void SignInScreen::refused(const ApiError &refusal)
{
    // Handled first and without a shake. When the server names no wait, the default length is
    // used.
    if (refusal.status() == 429) {
        startLock(refusal.retryAfterSeconds().value_or(defaultLockSeconds));
        return;
    }
    setError(refusalText(refusal).value_or(QString()));
    Haptics::instance().heavy();
    ++m_shakes;
    // The value rests at 1, so it must go back to 0 for the animation to have a way to run; this
    // also restarts a shake still under way. The easing is linear because shakeAt() already does
    // the fading.
    m_shake->jumpTo(0);
    m_shake->animateTo(1, shakeMs, linearEasing());
}

void SignInScreen::startLock(qint64 seconds)
{
    // A server's absurd wait is held to what the countdown can show.
    constexpr qint64 longestLock = std::numeric_limits<int>::max() / 1000;
    // The limit is 2147483 seconds, applied before the cast below so that the length fits an int.
    seconds = std::min(seconds, longestLock);
    // The card divides by this length, so it is held to at least 1 even for a wait of 0.
    m_lockLength = int(std::max<qint64>(seconds, 1));
    m_lockedUntil = Clock::instance().now().addSecs(seconds);
    // Created at the first lock and reused after that. It comes from the same Clock as the end
    // time, so both follow one source of time.
    if (!m_lockTimer) {
        m_lockTimer = Clock::instance().createTimer(this);
        connect(m_lockTimer, &ClockTimer::timeout, this, &SignInScreen::tick);
    }
    m_lockTimer->start(1000);
    refresh();
}

void SignInScreen::tick()
{
    // The lock is cleared before refresh() runs, which then opens the form again in the same tick.
    if (remainingSeconds() <= 0) {
        m_lockTimer->stop();
        m_lockedUntil.reset();
    }
    refresh();
}

void SignInScreen::setError(const QString &error)
{
    m_error = error;
    // The message appears at the password field whichever identifier is in use; no value, rather
    // than an empty text, removes it.
    m_password->setError(error.isEmpty() ? std::nullopt : std::optional<QString>(error));
}

// Runs at every tick of a lock as well as on changes, so repeated calls with the same state must
// do no harm. m_fieldsLocked still holds the previous state until near the end, which lets the
// code tell the start and the end of a lock from the calls in between.
void SignInScreen::refresh()
{
    const int left = remainingSeconds();
    const bool locked = left > 0;
    const QString clock = clockText(left);

    m_askWho->setText(m_staff ? QStringLiteral("Ask an Admin") : QStringLiteral("Ask HR"));
    m_kind->setValue(m_staff);
    // Without a handler the selector cannot switch the kind of account during a lock.
    if (locked)
        m_kind->setOnChanged({});
    else
        m_kind->setOnChanged([this](const QVariant &value) { setStaff(value.toBool()); });

    // Only at the start of a lock, and before the fields are disabled, since that takes the focus
    // away. If no field has it, nothing is remembered.
    if (locked && !m_fieldsLocked) {
        m_focusBeforeLock = nullptr;
        for (VuvField *field : std::initializer_list<VuvField *>{m_employeeId, m_username, m_password})
            if (field->isAncestorOf(QApplication::focusWidget()))
                m_focusBeforeLock = field;
    }
    for (VuvField *field : std::initializer_list<VuvField *>{m_employeeId, m_username, m_password})
        field->setEnabled(!locked);
    // Comes after the fields are enabled, as a disabled one cannot take the focus.
    if (!locked && m_fieldsLocked) {
        // Disabling the fields took the keyboard from them; give it back so
        // that what the user types next lands where they were typing.
        VuvField *back = m_password;
        // A remembered field that is no longer shown is passed over in favour of the password.
        if (m_focusBeforeLock && m_focusBeforeLock->isVisibleTo(this))
            back = m_focusBeforeLock;
        back->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    m_fieldsLocked = locked;
    const qreal opacity = locked ? kLockedOpacity : 1.0;
    // Compares with the target, not the current value; otherwise each tick would start the fade
    // again.
    if (!qFuzzyCompare(m_dim->target(), opacity))
        m_dim->animateTo(opacity, 250, standardEasing());

    m_lockout->setVisible(locked);
    // Gets the full length along with the time left, so the card can work out the share of its
    // ring.
    if (locked)
        m_lockout->setState(left, m_lockLength, clock, m_staff);
    m_signIn->setVisible(!locked);
    m_locked->setVisible(locked);
    m_locked->setLabel(QStringLiteral("Locked · ") + clock);
}

} // namespace vuv
