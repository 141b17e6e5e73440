/*
 * Shows the staff dashboard in a desktop or a phone pane and keeps it in step with the session and
 * the summary provider. Each provider value ends in present(), which picks the layout, renews the
 * page's titles and hands the stored value to the visible pane only. The pane's callbacks pass the
 * summary to a DashboardContent together with the refresh count, and that pair decides whether the
 * content is built again. A refresh only marks itself pending and invalidates the provider; the
 * count goes up when the answer arrives.
 */
#include "features/staff/dashboard_screen/DashboardScreen.h"

#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "platform/clock/Clock.h"
#include "state/SessionController.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "widgets/ErrorText.h"
#include "widgets/ScrollingPage.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

// The pane's data view: a scrolling column holding the content of one
// refresh. A new refresh, or a different summary, builds the content again.
class DashboardContent : public QWidget
{
public:
    using Build = std::function<QWidget *(const DashboardSummary &)>;
    explicit DashboardContent(Build build) : m_build(std::move(build))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Builds only when the key or the summary differs from the last build. The same summary under
    // key 0 twice keeps its widgets, while key 1 after a refresh replaces them even if no figure
    // changed.
    void show(const DashboardSummary &s, int key)
    {
        if (m_inner && key == m_key && m_built == s)
            return;
        m_key = key;
        m_built = s;
        if (m_scroll) {
            // Hidden at once, so the layout gives it no room beside its successor. The deletion
            // waits for the event loop, since a button inside the old content may have started
            // this call.
            m_scroll->hide();
            m_scroll->deleteLater();
        }
        m_inner = m_build(s);
        m_scroll = scrollingPage(this, m_inner);
        layout()->addWidget(m_scroll);
    }
    QWidget *inner() const { return m_inner; }

private:
    Build m_build;
    QPointer<QWidget> m_inner;
    QPointer<QScrollArea> m_scroll;
    DashboardSummary m_built;
    int m_key = -1;
};

DashboardScreen::DashboardScreen(ProviderContainer *container) : Screen(container)
{
    setErrorText(&staffErrorText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const DashboardNav nav{
        .go = [this](const QString &location) { go(location); },
        .openAlert = [this](const AttentionItem &item) { openAlert(item); },
        .openMissing =
            [this] {
                // This tap has no attention item behind it; the kind alone is enough for alertLead
                // to choose the missing tab.
                AttentionItem missing;
                missing.kind = u"missing_dprs"_s;
                openAlert(missing);
            },
    };
    // Unlike refresh(), this leaves the refresh count alone, so an equal summary does not rebuild
    // content that already stands.
    const auto retry = [this] {
        if (ProviderContainer *c = this->container())
            c->invalidate(hrDashboardProvider);
    };
    m_desktopPane = new AsyncPane<DashboardSummary>(
        [this, nav](const DashboardSummary &s) -> QWidget * {
            m_desktopContent = new DashboardContent([this, nav](const DashboardSummary &summary) -> QWidget * {
                return new DesktopDashboard(summary, Clock::instance().now().date(), nav);
            });
            // Going through show() here too records the key and summary, so an update with the
            // same pair does nothing.
            m_desktopContent->show(s, m_refreshes);
            return m_desktopContent;
        },
        [this](QWidget *, const DashboardSummary &s) {
            if (m_desktopContent)
                m_desktopContent->show(s, m_refreshes);
        },
        [] { return new PageSkeleton(5, 4); }, u"Couldn't load the dashboard"_s, retry);
    m_phonePane = new AsyncPane<DashboardSummary>(
        [this, nav](const DashboardSummary &s) -> QWidget * {
            m_phoneContent = new DashboardContent([this, nav](const DashboardSummary &summary) -> QWidget * {
                return new PhoneDashboard(summary, Clock::instance().now().date(), m_account, nav,
                                          [this] { refresh(); });
            });
            m_phoneContent->show(s, m_refreshes);
            return m_phoneContent;
        },
        [this](QWidget *, const DashboardSummary &s) {
            if (m_phoneContent)
                m_phoneContent->show(s, m_refreshes);
        },
        [] { return new PageSkeleton(5, 4); }, u"Couldn't load the dashboard"_s, retry);

    m_page = new HrPage({.title = desktopTitle(Clock::instance().now().time(), {}),
                         .subtitle = desktopSubtitle(Clock::instance().now().date(), nullptr),
                         .showSearch = true},
                        m_desktopPane, container);
    auto *reload = new VuvIconButton(icons::refresh, u"Refresh"_s, VuvIconButtonStyle::standard, 40, 22);
    reload->setOnPressed([this] { refresh(); });
    m_page->addAction(reload);
    layout->addWidget(m_page);
    layout->addWidget(m_phonePane);
    // Matches the initial m_phone of false, until updateMode() measures the real width.
    m_phonePane->hide();
    followTheme(this);

    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { refresh(); });
    }
    m_refreshOnShow = new RefreshOnShow(this, [this] { refresh(); });
    // Comes last because attached() sets up watches that end in present(), which needs the page
    // and both panes.
    attachWhenReady();
}

// The cast is unchecked: it relies on the desktop pane's build function returning nothing but a
// DesktopDashboard. While the phone layout is on, the result is null.
DesktopDashboard *DashboardScreen::desktop() const
{
    return m_desktopContent && !m_phone ? static_cast<DesktopDashboard *>(m_desktopContent->inner()) : nullptr;
}

PhoneDashboard *DashboardScreen::phone() const
{
    return m_phoneContent && m_phone ? static_cast<PhoneDashboard *>(m_phoneContent->inner()) : nullptr;
}

void DashboardScreen::attached(ProviderContainer &container)
{
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        const SessionState *s = value.valueOrNull();
        m_account = s ? s->account : std::nullopt;
        present();
    });
    container.watch(this, hrDashboardProvider, [this](const AsyncValue<DashboardSummary> &value) { received(value); });
}

// m_summary keeps the last good figures when a value carries none, so the subtitle does not lose
// its count during a load or after a failure.
void DashboardScreen::received(const AsyncValue<DashboardSummary> &value)
{
    m_value = value;
    if (const DashboardSummary *s = value.valueOrNull())
        m_summary = *s;
    // The refreshed content is built once, from the answer: built at the
    // press as well, a changed summary would count up a second time.
    if (m_refreshPending && !value.isLoading()) {
        // Counted before present(), which passes the count on as the build key. A failed answer
        // also ends the pending refresh, and several presses before one answer count once.
        m_refreshPending = false;
        ++m_refreshes;
    }
    present();
}

// The mode is settled first, as it selects the pane. The hidden pane is left with an older value;
// resizeEvent calls this again when the layout flips and so brings it up to date.
void DashboardScreen::present()
{
    updateMode();
    const QDateTime now = Clock::instance().now();
    m_page->setTitle(desktopTitle(now.time(), m_account ? m_account->name : QString()));
    m_page->setSubtitle(desktopSubtitle(now.date(), m_summary ? &*m_summary : nullptr));
    (m_phone ? m_phonePane : m_desktopPane)->setValue(m_value);
}

void DashboardScreen::updateMode()
{
    // Inside another window the shared phone test decides; as a window of its own, the screen goes
    // by its own width.
    const bool phone = window() && window() != this ? isPhone(this) : width() < phoneBelow;
    // Also checks that the right view is the one not hidden. isHidden() is used because
    // isVisible() is false for both until the parents are shown.
    if (phone == m_phone && (m_phone ? !m_phonePane->isHidden() : !m_page->isHidden()))
        return;
    m_phone = phone;
    m_page->setVisible(!phone);
    m_phonePane->setVisible(phone);
}

void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    const bool was = m_phone;
    updateMode();
    if (was != m_phone)
        present();
}

void DashboardScreen::paintEvent(QPaintEvent *)
{
    // The phone layout has no page frame: the page itself is the surface.
    if (!m_phone)
        return;
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

void DashboardScreen::refresh()
{
    ProviderContainer *c = container();
    if (!c)
        return;
    // Set before the invalidation, so that an answer delivered during that call is already counted
    // as the refresh's.
    m_refreshPending = true;
    c->invalidate(hrDashboardProvider);
}

void DashboardScreen::openAlert(const AttentionItem &item)
{
    ProviderContainer *c = container();
    const AlertLead lead = alertLead(item.kind, item.reportId, window()->width());
    if (c) {
        // The intents are set before navigating, so they are in place when the inbox opens. An
        // absent tab or report leaves the earlier intent untouched.
        if (lead.tab)
            c->notifier(inboxTabIntent).set(lead.tab);
        if (lead.reportId)
            c->notifier(inboxSelectIntent).set(lead.reportId);
    }
    go(lead.location);
}

void DashboardScreen::shownAgain()
{
    m_refreshOnShow->shownAgain();
}

} // namespace vuv::staff::dashboard
