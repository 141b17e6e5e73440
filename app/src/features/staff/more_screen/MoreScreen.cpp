/*
 * Lays out the screen once in the constructor, then keeps it current through refresh(). The two
 * provider watches set in attached() each store one piece of state, the account or the draft flag,
 * and call refresh(), which derives every visible part from those two members. Links are rebuilt
 * only when their titles change, while the single draft tag outlives each rebuild and moves to the
 * new first link.
 */
#include "features/staff/more_screen/MoreScreen.h"

#include "features/staff/more_screen/MoreLink.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrCard.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/ScrollingPage.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kMoreScreenPayments = 0xEF63;
constexpr char32_t kHandyman = 0xF10B;
constexpr char32_t kSettings = 0xE8B8;
constexpr char32_t kManageAccounts = 0xF02E;
constexpr int kMoreScreenMaxWidth = 640;

// The "Draft" tag in the tertiary container colours, following the theme.
class DraftTag : public VuvPill
{
public:
    // The base gets an empty look, since the override below is not reachable while the base is
    // being constructed; text and colours come from look(), which reads the current theme at each
    // call.
    DraftTag() : VuvPill(PillLook{}, PillSize::tag) { followTheme(this); }
    PillLook look() const override
    {
        const ColorRoles &c = theme().colors();
        return {QStringLiteral("Draft"), c.tertiaryContainer, c.onTertiaryContainer};
    }
};
} // namespace

// Payroll has to stay first, because refresh() hangs the draft tag on the first link. The list is
// never empty, which that step also relies on.
QList<MoreScreen::Entry> MoreScreen::entriesFor(const std::optional<Account> &account)
{
    QList<Entry> entries{{QStringLiteral("Payroll"), QStringLiteral("Finalising works best on desktop"),
                          QStringLiteral("/hr/payroll"), kMoreScreenPayments},
                         {QStringLiteral("Tools"), QStringLiteral("Excel export, biometric import, ID cards"),
                          QStringLiteral("/hr/tools"), kHandyman},
                         {QStringLiteral("Settings"), QStringLiteral("Company, timing, holidays, DPR rules, backup"),
                          QStringLiteral("/hr/settings"), kSettings}};
    if (account && account->role == Role::admin)
        entries.append({QStringLiteral("Users"), QStringLiteral("HR and Admin accounts"), QStringLiteral("/hr/users"),
                        kManageAccounts});
    return entries;
}

MoreScreen::MoreScreen(ProviderContainer *container) : Screen(container)
{
    followTheme(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    bar->setFixedHeight(64);
    barRow->addWidget(new VuvLabel(QStringLiteral("More"), vuvText(22, {.weight = 800})));
    outer->addWidget(bar);

    auto *column = new QWidget;
    auto *content = new QVBoxLayout(column);
    content->setContentsMargins(16, 8, 16, 24);
    content->setSpacing(12);
    // Starts blank; refresh() finds this link through the card with findChild and fills in its
    // texts once an account is known.
    auto *account = new MoreLink(QString(), QString());
    account->setOnPressed([this] { go(QStringLiteral("/hr/more/account")); });
    m_accountCard = new HrCard(account, QMargins(0, 4, 0, 4));
    content->addWidget(m_accountCard);
    auto *links = new QWidget;
    m_linksColumn = new QVBoxLayout(links);
    m_linksColumn->setContentsMargins(0, 0, 0, 0);
    m_linksColumn->setSpacing(0);
    m_linksCard = new HrCard(links, QMargins(0, 4, 0, 4));
    content->addWidget(m_linksCard);
    content->addStretch(1);
    column->setMaximumWidth(kMoreScreenMaxWidth);
    auto *holder = new ScrollColumn;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    // The column takes the width up to its maximum and the stretch takes the rest: a 1000 px
    // holder gives 640 and 360.
    centre->addWidget(column, 1, Qt::AlignTop);
    centre->addStretch(0);
    outer->addWidget(scrollingPage(this, holder), 1);

    m_draft = new DraftTag;
    m_draft->hide();
    // Needs every widget above to exist. With no account yet it hides the account card and builds
    // the three common links.
    refresh();
    attachWhenReady();
}

void MoreScreen::attached(ProviderContainer &container)
{
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &session) {
        const SessionState *s = session.valueOrNull();
        m_account = s ? s->account : std::nullopt;
        refresh();
    });
    // A summary that is loading or failed hides the tag; nothing else shows it.
    container.watch(this, hrDashboardProvider, [this](const AsyncValue<DashboardSummary> &summary) {
        const DashboardSummary *d = summary.valueOrNull();
        m_draftMonth = d && !summary.hasError() && !summary.isLoading() && d->payrollStatus == PayrollStatus::draft;
        refresh();
    });
}

void MoreScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

void MoreScreen::refresh()
{
    m_accountCard->setVisible(m_account.has_value());
    if (m_account) {
        auto *account = m_accountCard->findChild<MoreLink *>();
        account->setTexts(m_account->name, label(m_account->role) + QStringLiteral(" · ") + m_account->username);
    }
    const QList<Entry> entries = entriesFor(m_account);
    // Only titles are compared, so an entry that changes just its line, path or icon keeps its old
    // link. An administrator signing in makes 4 entries against 3 links, which forces a rebuild.
    bool same = entries.size() == m_links.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = m_links[i]->title() == entries[i].title;
    if (!same) {
        // The tag sits inside the first link and would be deleted with it, leaving m_draft
        // dangling, so it is taken out first.
        m_draft->setParent(nullptr);
        qDeleteAll(m_links);
        m_links.clear();
        for (const Entry &e : entries) {
            auto *link = new MoreLink(e.icon, e.title, e.line);
            // Copied because the entries are gone by the time the link is pressed.
            const QString path = e.path;
            link->setOnPressed([this, path] { go(path); });
            m_linksColumn->addWidget(link);
            m_links.append(link);
        }
        m_links.first()->addTrailing(m_draft);
        // The card sizes itself from its content, which it does not lay out.
        m_linksColumn->activate();
        m_linksCard->updateGeometry();
    }
    // Comes after the tag has a parent again: detaching hid it, and showing it without a parent
    // would open a separate window.
    m_draft->setVisible(m_draftMonth);
}

} // namespace vuv::staff
