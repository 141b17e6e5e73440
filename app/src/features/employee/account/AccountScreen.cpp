/*
 * Builds the personal settings page once, hidden, then keeps it in step with the app's state.
 * Watchers of the session, profile, garden model and biometrics store what they receive in members
 * and call refresh(), which sets texts and visibility from those members, so their order of
 * arrival does not matter. The garden's providers are watched only after a session with an
 * employee account was seen. Changes run the other way: setUnlock(), signOut() and the theme
 * control write to a notifier, and the page follows when the watched value comes back.
 */
#include "features/employee/account/AccountScreen.h"

#include "features/device/biometric/BiometricService.h"
#include "features/employee/account/AccountParts.h"
#include "features/employee/account/AccountRows.h"
#include "features/employee/account/AccountTexts.h"
#include "features/employee/account/GardenSettings.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "platform/async/RunDetached.h"
#include "state/OutboxController.h"
#include "state/SessionController.h"
#include "state/ThemeModeController.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/Snack.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"
#include "widgets/WriteLedger.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::employee {

namespace {

constexpr char32_t kSignOutIcon = 0xE9BA;

} // namespace

// The widgets are made with empty or provisional texts, which refresh() fills in. attached() and
// refresh() use them without null checks, so attachWhenReady() stays the last call.
AccountScreen::AccountScreen(ProviderContainer *container, QWidget *parent) : Screen(container, parent)
{
    setErrorText(&errorMessage);
    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_title = new PageTitle(QStringLiteral("Me"));
    column->addWidget(m_title);

    m_avatar = new VuvAvatar({}, 68);
    m_avatar->setSquare(true);
    // Its colours are the theme's, taken again when the theme changes here.
    connect(&theme(), &Theme::changed, m_avatar,
            [this] { m_avatar->setColors(VuvThemeX::vuv().status(TaskStatus::completed)); });
    m_name = new HeadingLabel({}, vuvText(22, {.weight = 800}));
    m_second = new VuvLabel({}, vuvText(13));
    m_second->setColorRole(&ColorRoles::onSurfaceVariant);
    m_third = new VuvLabel({}, vuvText(12.5));
    m_third->setColorRole(&ColorRoles::onSurfaceVariant);
    m_profileHeader = new ProfileHeader(m_avatar, {m_name, m_second, m_third});
    column->addWidget(m_profileHeader);

    m_stats = new GameStats;
    // Both stay hidden until refresh() knows the role; the tiles also wait for a garden model.
    m_stats->hide();
    m_privacy = new PrivacyNote;
    m_privacy->hide();
    column->addWidget(m_stats);
    column->addWidget(m_privacy);

    // The settings card.
    auto *settings = new QWidget;
    auto *rows = new QVBoxLayout(settings);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_idCard = new SettingsRow(0xEA67, QStringLiteral("Digital ID card"), chevron());
    // The first row has no line above it. For staff this row is hidden and the theme row comes
    // first, so refresh() takes that row's line away instead.
    m_idCard->setHairline(false);
    m_idCard->setAction([this] { push(QStringLiteral("/id-card")); });
    m_theme = new VuvSegmented;
    m_theme->setOptions({{int(ThemeMode::system), QStringLiteral("System"), std::nullopt},
                         {int(ThemeMode::light), QStringLiteral("Light"), std::nullopt},
                         {int(ThemeMode::dark), QStringLiteral("Dark"), std::nullopt}});
    m_theme->setShowAllIcons(false);
    m_theme->setFontSize(12.5);
    // 210 wide where the row has room; never so narrow that a segment cuts
    // its label ("Syst…"), also at a larger desktop text: the row then puts
    // it under "Theme".
    const auto fitTheme = [theme = m_theme] {
        const int whole = theme->wholeLabelsWidth();
        // With labels 180 wide the control may range from 183 to 210; with 209 it is fixed at 210,
        // as the three spare pixels are capped there; with 240 both limits become 240.
        theme->setMaximumWidth(std::max(210, whole));
        // A pixel to spare in each segment where 210 allows it.
        theme->setMinimumWidth(std::max(whole, std::min(210, whole + 3)));
    };
    fitTheme();
    // Connected before the theme row exists: slots run in the order they were connected, so on a
    // theme change the new minimum width is set before the row's own handler measures it to choose
    // between beside and under.
    connect(&vuv::theme(), &Theme::changed, m_theme, fitTheme);
    m_theme->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_theme->setOnChanged([this](const QVariant &v) {
        if (ProviderContainer *c = this->container())
            c->notifier(themeModeProvider).set(ThemeMode(v.toInt()));
    });
    m_themeRow = new SettingsRow(0xE51C, QStringLiteral("Theme"), m_theme);
    m_themeRow->layout()->setContentsMargins(0, 10, 0, 10);
    m_themeRow->setTrailingWraps(true);
    m_password = new SettingsRow(0xE73C, QStringLiteral("Change password"), chevron());
    m_password->setAction([this] { push(QStringLiteral("/password")); });
    m_unlock = new VuvSwitch(false, {}, QStringLiteral("Unlock"));
    // A provisional label: refresh() names the kind of reader before it shows the row.
    m_unlockRow = new SettingsRow(0xE90D, QStringLiteral("Unlock"), m_unlock);
    m_unlockRow->hide();
    m_server = new SettingsRow(0xE875, QStringLiteral("Server"), nullptr);
    m_signOut = new SettingsRow(kSignOutIcon, QStringLiteral("Sign out"), nullptr, nullptr, &ColorRoles::error);
    m_signOut->icon()->setColorRole(&ColorRoles::error);
    m_signOut->setAction([this] {
        // A keyring that stays locked cannot let go of the session: the
        // person stays signed in, and is told why.
        runDetached(this, signOut(),
                    [this](std::exception_ptr e) { showSnack(this, errorText(e), {.kind = SnackKind::error}); });
    });
    // The same order as in rows(), which reports the rows from top to bottom; a new row belongs in
    // both lists. Hidden rows keep their place in the layout, so refresh() only switches their
    // visibility.
    for (SettingsRow *row : {m_idCard, m_themeRow, m_password, m_unlockRow, m_server, m_signOut})
        rows->addWidget(row);
    column->addWidget(new VuvCard(settings, {16, 0, 16, 0}, 20));

    m_body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(m_body);
    // The side margins of 16 hold until the first resizeEvent() replaces them.
    bodyLayout->setContentsMargins(16, 8, 16, 24);
    m_frame = new PageFrame(m_column, 640, m_body);
    bodyLayout->addWidget(m_frame);
    // Takes the spare height of a tall window, so the column stays at the top.
    bodyLayout->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scrollingPage(this, m_body));
    m_column->hide();
    attachWhenReady();
}

AccountScreen::~AccountScreen() = default;

void AccountScreen::attached(ProviderContainer &c)
{
    c.watch(this, sessionProvider, [this, &c](const AsyncValue<SessionState> &v) {
        // A session that is loading or failed without a value leaves the last known one in place,
        // so the page does not go blank meanwhile.
        if (v.hasValue())
            m_session = v.value();
        // Before refresh(), so the garden settings already exist when it first lays out an
        // employee's page.
        if (m_session && m_session->account && m_session->account->role == Role::employee)
            watchEmployee(c);
        refresh();
    });
    c.watch(this, themeModeProvider, [this](ThemeMode mode) { m_theme->setValue(int(mode)); });
    c.watch(this, biometricKindProvider, [this](const AsyncValue<std::optional<BiometricKind>> &v) {
        // Unlike the session, a kind without a value is forgotten; m_unlockRowShown keeps the row
        // in place even so.
        m_kind = v.hasValue() ? v.value() : std::nullopt;
        refresh();
    });
    c.watch(this, biometricPrefProvider, [this](const AsyncValue<std::optional<bool>> &v) {
        // A preference still loading, failed or never set counts as off.
        m_unlockOn = v.hasValue() && v.value().value_or(false);
        refresh();
    });
}

void AccountScreen::watchEmployee(ProviderContainer &c)
{
    // The session can change many times; without this flag each change would add another
    // GardenSettings and another set of watchers. They stay if the account later turns to staff,
    // and refresh() then hides what they feed.
    if (m_employeeWatched)
        return;
    m_employeeWatched = true;
    m_garden = new GardenSettings(c);
    // Index 2 is just after the title and the profile header, which puts the garden settings above
    // the tiles and the privacy note.
    static_cast<QVBoxLayout *>(m_column->layout())->insertWidget(2, m_garden);
    c.watch(this, myProfileProvider, [this](const AsyncValue<MyProfile> &v) {
        m_profile = v.optionalValue();
        refresh();
    });
    c.watch(this, gardenProvider, [this](const AsyncValue<GardenModel> &v) {
        m_model = v.optionalValue();
        refresh();
    });
    // The value is not kept: refresh() reads the preferences from the container itself.
    c.watch(this, gardenPrefsProvider, [this](const GardenPrefs &) { refresh(); });
}

// Can run at any time and repeatedly, since it works from the members alone and the current garden
// preferences. Without an account it hides the column and leaves the old texts in it.
void AccountScreen::refresh()
{
    const std::optional<Account> account = m_session ? m_session->account : std::nullopt;
    m_column->setVisible(account.has_value());
    if (!account)
        return;
    const bool employee = account->role == Role::employee;
    // A profile left from an employee session must not show up on a staff page.
    const std::optional<MyProfile> profile = employee ? m_profile : std::nullopt;
    m_title->setTitle(employee ? QStringLiteral("Me") : QStringLiteral("Account"));
    m_avatar->setName(account->name);
    m_avatar->setColors(VuvThemeX::vuv().status(TaskStatus::completed));
    m_name->setText(account->name);
    m_second->setText(profileSecondLine(*account, profile));
    const QString third = profileThirdLine(*account, profile);
    m_third->setText(third);
    m_third->setVisible(!third.isEmpty());
    // Only after the three texts and the third line's visibility are set, because the place of the
    // avatar depends on the longest word.
    m_profileHeader->fit();

    // Null until an employee was seen; the tiles then simply stay hidden, as the constructor left
    // them.
    if (m_garden) {
        m_garden->setVisible(employee);
        if (ProviderContainer *c = container()) {
            const GardenPrefs prefs = c->read(gardenPrefsProvider);
            m_garden->setData(prefs, m_model ? std::optional(m_model->words) : std::nullopt);
            // The tiles need all three: an employee, the garden switched on in the preferences and
            // a model that has arrived.
            m_stats->setVisible(employee && prefs.garden && m_model.has_value());
        }
    }
    if (m_model)
        m_stats->setModel(*m_model);
    // Also covers the case where there was no container and the block above left the tiles as they
    // were.
    if (!employee)
        m_stats->hide();
    m_privacy->setVisible(employee);

    m_idCard->setVisible(employee);
    m_themeRow->setHairline(employee);
    // While it is on, the row stays even without a reader, so the lock can
    // always be turned off.
    m_unlockRowShown = m_unlockRowShown || m_kind.has_value() || m_unlockOn;
    m_unlockRow->setVisible(m_unlockRowShown);
    if (m_unlockRowShown) {
        // With the lock on but no reader known, the label still needs a kind, so the fingerprint
        // stands in.
        const BiometricKind kind = m_kind.value_or(BiometricAuth::fingerprintKind());
        const QString label = QStringLiteral("Unlock with ") + kind.label;
        m_unlockRow->setLabel(label);
        // setLabel() renames only the row; the switch got its name when it was made and would keep
        // it.
        m_unlock->setAccessibleName(label);
        m_unlock->setValue(m_unlockOn);
        // Set again on each refresh, since both callbacks hold the kind by value and it may have
        // changed. The row's tap asks for the opposite of the stored state, not of what the switch
        // shows.
        m_unlock->setOnChanged([this, kind](bool on) { runDetached(this, setUnlock(kind, on)); });
        m_unlockRow->setAction([this, kind] { runDetached(this, setUnlock(kind, !m_unlockOn)); });
    }
    // m_session is set here, as the account came from it. Without a server address the row falls
    // back to the plain word.
    const QString host = m_session->server ? serverAddressText(*m_session->server) : QString();
    m_server->setLabel(host.isEmpty() ? QStringLiteral("Server") : host);
}

// Turning on passes three steps in order: a usable reader, a recognised user, then the stored
// preference. Turning off goes straight to the last, so it works without a reader.
QCoro::Task<void> AccountScreen::setUnlock(BiometricKind kind, bool on)
{
    // The container can go away during a wait, so it is held weakly and checked again after each
    // one that leads to further use.
    QPointer<ProviderContainer> c = container();
    if (!c)
        co_return;
    if (on) {
        const std::shared_ptr<BiometricService> service = c->read(biometricServiceProvider);
        // Without a reader to ask the switch could only stay off in
        // silence: it says why instead.
        QPointer<AccountScreen> self(this);
        auto usable = service->available();
        const std::optional<BiometricKind> now = co_await std::move(usable);
        if (!self || !c)
            co_return;
        if (!now) {
            showSnack(this, QStringLiteral("No ") + kind.label + QStringLiteral(" reader can be used now."));
            // The preference is unchanged, so this sets the switch back to m_unlockOn.
            refresh();
            co_return;
        }
        const QString reason = QStringLiteral("Turn on ") + kind.label + QStringLiteral(" for Vozivida");
        auto asked = service->authenticate(reason);
        const bool recognised = co_await std::move(asked);
        // A refusal leaves the stored preference as it was. Only the container is used from here
        // on, so the screen itself is not checked again.
        if (!recognised || !c)
            co_return;
    }
    co_await c->notifier(biometricPrefProvider).set(on);
}

QCoro::Task<void> AccountScreen::signOut()
{
    QPointer<AccountScreen> self(this);
    QPointer<ProviderContainer> c = container();
    if (!c)
        co_return;
    // Counted once, before the dialog opens; its message does not follow reports sent while it is
    // open.
    const qsizetype queued = c->read(outboxProvider).size();
    // With no account known this counts as an employee, so a warning about unsent reports is shown
    // rather than left out.
    const bool filesReports = !m_session || !m_session->account || m_session->account->role == Role::employee;
    const WriteLedger *ledger = WriteLedger::of(this);
    ConfirmDialogOptions options{.icon = kSignOutIcon,
                                 .title = QStringLiteral("Sign out?"),
                                 .message = signOutMessage(queued, ledger && ledger->anyRunning(), filesReports),
                                 .confirmLabel = QStringLiteral("Sign out"),
                                 .destructive = true};
    auto asked = showConfirmDialog(this, options);
    const bool confirmed = co_await std::move(asked);
    if (!confirmed || !self || !c)
        co_return;
    // A failure here is not caught: it reaches the handler given to runDetached() in the
    // constructor, which shows it.
    co_await c->notifier(sessionProvider).signOut();
}

QString AccountScreen::nameText() const
{
    return m_name->text();
}

QString AccountScreen::secondLine() const
{
    return m_second->text();
}

QString AccountScreen::thirdLine() const
{
    // isHidden() looks at the label's own flag, so the text is also returned while the page is not
    // on screen.
    return m_third->isHidden() ? QString() : m_third->text();
}

QList<SettingsRow *> AccountScreen::rows() const
{
    QList<SettingsRow *> shown;
    for (SettingsRow *row : {m_idCard, m_themeRow, m_password, m_unlockRow, m_server, m_signOut}) {
        if (!row->isHidden())
            shown << row;
    }
    return shown;
}

void AccountScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Only the sides follow the page's width; 8 and 24 repeat the constructor's values and must
    // change together with them.
    const int margin = PageFrame::margin(this);
    m_body->layout()->setContentsMargins(margin, 8, margin, 24);
}

} // namespace vuv::employee
