/*
 * Asks for a server address, probes it and, once a probe has succeeded, lets the person keep it
 * and go on. Typing runs edited(), which drops the last result and restarts a debounce timer; the
 * timer or Enter runs check(), whose outcome reaches the widgets through setProbe(). That method
 * derives the card, failure line, tick and Continue's action from m_probe, m_result and m_error,
 * so the latter two must be set before it is called. keepAddress() connects with the stored result
 * and opens setup or sign-in.
 */
#include "features/auth/ConnectScreen.h"

#include "Errors.h"
#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/ConnectedCard.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr char32_t kServerIcon = 0xE875;
constexpr char32_t kForwardIcon = 0xE5C8;
constexpr char32_t kConnectScreenTickIcon = 0xE86C;
} // namespace

const QString ConnectScreen::keyringTitle = QStringLiteral("Your saved sign-in couldn't be read");
const QString ConnectScreen::keyringMessage = QStringLiteral("The system keyring wasn't unlocked.");

const QString ConnectScreen::unreachableText =
    QStringLiteral("Can't reach this address. Check the spelling or your Wi-Fi.");

ConnectScreen::ConnectScreen(ProviderContainer *container, QWidget *parent) : AuthScreen(container, parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new StepIndicator(1, 2, content));
    column->addSpacing(20);
    column->addWidget(new AuthTitle(QStringLiteral("Connect to your company"),
                                    QStringLiteral("Ask HR for the server address. You only do this once on this "
                                                   "device."),
                                    content));
    column->addSpacing(8);

    // Shown only while a refused keyring left the saved sign-in unread: the
    // empty form below would otherwise read as a device that never connected.
    m_keyringRow = new QWidget(content);
    {
        auto *row = new QVBoxLayout(m_keyringRow);
        row->setContentsMargins(0, 0, 0, 12);
        m_keyringBanner = new VuvBanner(BannerKind::locked, keyringTitle, keyringMessage, m_keyringRow);
        m_keyringBanner->setAction(QStringLiteral("Try again"), [this] { runDetached(this, readKeyringAgain()); });
        row->addWidget(m_keyringBanner);
    }
    m_keyringRow->hide();
    column->addWidget(m_keyringRow);

    m_address = new VuvField(QStringLiteral("Server address"), content);
    m_address->setHint(QStringLiteral("https://people.example.com"));
    m_address->setPrefixIcon(kServerIcon);
    m_address->setTextStyle(vuvText(15, {.weight = 600, .mono = true}));
    m_address->setMinHeight(52);
    m_address->setAutofocus(true);
    m_address->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase |
                                               Qt::ImhNoPredictiveText);
    m_tick = new VuvIcon(kConnectScreenTickIcon, 22);
    m_tick->setFill(true);
    m_tick->hide();
    m_address->setSuffix(m_tick);
    column->addWidget(m_address);
    column->addSpacing(12);

    // The probe's status: nothing, testing, the connected card, or the failure.
    m_status = new QWidget(content);
    m_statusStack = new QStackedLayout(m_status);
    auto *nothing = new QWidget(m_status);
    m_testing = new QWidget(m_status);
    {
        // At the top of its page, where the failure line stands: once a
        // connected card has been shown the stack is that tall.
        auto *page = new QVBoxLayout(m_testing);
        page->setContentsMargins(4, 6, 4, 6);
        page->setSpacing(0);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new SmallSpinner(16, m_testing));
        auto *text = new VuvLabel(QStringLiteral("Testing connection…"), vuvText(14), m_testing);
        text->setColorRole(&ColorRoles::onSurfaceVariant);
        row->addWidget(text, 1);
        page->addLayout(row);
        page->addStretch();
    }
    m_cardSlot = new QWidget(m_status);
    {
        auto *slot = new QVBoxLayout(m_cardSlot);
        slot->setContentsMargins(0, 0, 0, 0);
        // The stretch stays last: setProbe() inserts the card at index 0, above it, so the card
        // keeps to the top at its own height.
        slot->addStretch();
    }
    m_failed = new QWidget(m_status);
    {
        // The same row as the sign-in screen's error line. The stack gives
        // every page the tallest page's height, so the row keeps to the top
        // instead of spreading over it.
        auto *page = new QVBoxLayout(m_failed);
        page->setContentsMargins(0, 6, 0, 6);
        page->setSpacing(0);
        m_failedRow = new InlineError({}, m_failed);
        page->addWidget(m_failedRow);
        page->addStretch();
    }
    // The order must match the values of Probe, because showStatus() uses int(m_probe) as the page
    // index: nothing, testing, the card, the failure.
    m_statusStack->addWidget(nothing);
    m_statusStack->addWidget(m_testing);
    m_statusStack->addWidget(m_cardSlot);
    m_statusStack->addWidget(m_failed);
    auto *fade = new ScaleFadeEffect(m_status);
    m_status->setGraphicsEffect(fade);
    m_fade = new AnimatedValue(m_status, 1);
    // The status widget owns the effect. With the effect as the connection's context, the link
    // ends when it is deleted and the lambda cannot reach a dead pointer.
    connect(m_fade, &AnimatedValue::valueChanged, fade, [fade](qreal v) { fade->setState(v, 1); });
    column->addWidget(m_status);

    m_continueError = new InlineError({}, content);
    m_continueError->hide();
    column->addSpacing(8);
    column->addWidget(m_continueError);

    m_continue = makeAuthCta(QStringLiteral("Continue to sign in"), kForwardIcon);

    scaffold()->setContent(content);
    scaffold()->setMainAction(m_continue);

    connect(m_address, &VuvField::changed, this, &ConnectScreen::edited);
    connect(m_address, &VuvField::submitted, this, &ConnectScreen::submitted);
    followTheme(this);
    connect(&theme(), &Theme::changed, this,
            [this] { m_tick->setColor(theme().vuv().status(TaskStatus::completed).strong); });
    // The signal reports later theme changes only, so the first colour has to be set here.
    m_tick->setColor(theme().vuv().status(TaskStatus::completed).strong);
    // Leaves Continue without an action until a probe succeeds.
    setProbe(Probe::idle);
    attachWhenReady();
}

void ConnectScreen::attached(ProviderContainer &container)
{
    AuthScreen::attached(container);
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        const std::optional<SessionState> now = value.optionalValue();
        m_keyringRow->setVisible(now && now->keyringRefused);
    });
}

QString ConnectScreen::keyringNotice() const
{
    // Empty while the row is hidden. Visibility is asked relative to this screen, so the answer
    // does not depend on the screen itself being shown.
    return m_keyringRow->isVisibleTo(this) ? m_keyringBanner->titleLabel()->text() : QString();
}

QCoro::Task<void> ConnectScreen::readKeyringAgain()
{
    // What it found moves the router on (a saved sign-in) or leaves the line.
    co_await act([this] { return session().readKeyringAgain(); });
}

QString ConnectScreen::continueError() const
{
    return m_continueError->isVisibleTo(this) ? m_continueError->message() : QString();
}

void ConnectScreen::edited(const QString &text)
{
    if (m_debounce)
        m_debounce->stop();
    // The result belongs to the text as it was; it is dropped before setProbe() so that Continue
    // cannot connect to an address no longer in the field.
    m_result.reset();
    m_error.clear();
    const bool empty = text.trimmed().isEmpty();
    // The testing row appears with the first keystroke, before the debounce has run out; text of
    // spaces alone counts as empty and starts no timer.
    setProbe(empty ? Probe::idle : Probe::testing);
    if (empty)
        return;
    // Created at the first non-empty edit and reused, so timeout is connected once and one pause
    // in typing starts one check.
    if (!m_debounce) {
        m_debounce = Clock::instance().createTimer(this);
        m_debounce->setSingleShot(true);
        connect(m_debounce, &ClockTimer::timeout, this, [this] { runDetached(this, check()); });
    }
    m_debounce->start(debounceMs);
}

void ConnectScreen::submitted()
{
    // Enter does not wait for the debounce; stopping the timer keeps the pending check from
    // running as well.
    if (m_debounce)
        m_debounce->stop();
    runDetached(this, check());
}

QCoro::Task<void> ConnectScreen::check()
{
    // Numbers this call so that a slow answer can be told from the newest one.
    const int mine = ++m_sequence;
    QPointer<ConnectScreen> self(this);
    // Named: see Screen::act().
    auto probe = [this, typed = m_address->text()] { return session().probe(typed); };
    const Attempt<ServerProbe> found = co_await attempt(std::move(probe));
    // If check 1 is still waiting when check 2 starts, m_sequence is 2 while the first call's mine
    // is 1, so its late answer is dropped whatever it says. The page is tested first, as it may
    // have gone during the await.
    if (!self || self->m_sequence != mine)
        co_return;
    if (found.value) {
        Haptics::instance().light();
        m_result = found.value;
        setProbe(Probe::ok);
    } else {
        // A FormatError means the typed text could not be read as an address, and its own message
        // says why; every other failure gets the general unreachable text.
        const auto unparsed = errorAs<FormatError>(found.error);
        m_error = unparsed ? unparsed->message() : unreachableText;
        setProbe(Probe::failed);
    }
}

QCoro::Task<void> ConnectScreen::keepAddress()
{
    if (isBusy() || m_probe != Probe::ok || !m_result)
        co_return;
    m_continueError->hide();
    // The result is copied into the lambda, so an edit that resets m_result during the await does
    // not change what is being connected.
    auto keep = [this, probe = *m_result] { return session().connect(probe); };
    const std::optional<bool> setupRequired =
        co_await actFor<bool>(std::move(keep), {.button = m_continue,
                                                // Keeping the address failed (usually the keychain): say so and let
                                                // the user try again instead of spinning for ever.
                                                .failed =
                                                    [this](std::exception_ptr failure) {
                                                        m_continueError->setMessage(errorTextFor(failure));
                                                        m_continueError->show();
                                                    },
                                                .leaving = true});
    // Two separate questions: an empty optional means no answer was obtained and the screen stays,
    // while a value of true leads to setup and false to sign-in.
    if (setupRequired)
        go(*setupRequired ? QStringLiteral("/setup") : QStringLiteral("/sign-in"));
}

void ConnectScreen::setProbe(Probe probe)
{
    // Enter after a check that succeeded brings a second result: it takes
    // the old card's place (cross-faded), never stacks under it.
    const bool replacing = m_probe == Probe::ok && probe == Probe::ok && m_card;
    // Set after replacing has read the old state and before showStatus() reads the new one.
    m_probe = probe;
    if (m_card && (probe != Probe::ok || m_result)) {
        // Deletion waits for the event loop, so the old card is hidden at once; otherwise it would
        // stand beside its successor until then.
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (probe == Probe::ok && m_result) {
        m_card = new ConnectedCard(*m_result, m_cardSlot);
        static_cast<QVBoxLayout *>(m_cardSlot->layout())->insertWidget(0, m_card);
    }
    m_failedRow->setMessage(m_error);
    m_tick->setVisible(probe == Probe::ok);
    m_continueError->hide();
    // Continue has an action only in the ok state, and each other state takes it away again.
    if (probe == Probe::ok)
        m_continue->setOnPressed([this] { runDetached(this, keepAddress()); });
    else
        m_continue->setOnPressed({});
    showStatus(replacing);
}

void ConnectScreen::showStatus(bool again)
{
    const int page = int(m_probe);
    // Testing followed by testing, as on each key typed, returns here and does not restart the
    // fade. A second success keeps the same page but has a new card, so again forces the fade.
    if (m_statusStack->currentIndex() == page && !again)
        return;
    m_statusStack->setCurrentIndex(page);
    // Back to 0 first, so that the fade runs its full way even when the previous one was not
    // finished.
    m_fade->jumpTo(0);
    m_fade->animateTo(1, motion::stateMs, standardEasing());
}

} // namespace vuv
