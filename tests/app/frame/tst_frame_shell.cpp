#include "FixedSession.h"
#include "ManualAnimationDriver.h"
#include "MemorySecureStorage.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Settle.h"
#include "TestServer.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "features/employee/providers/GardenProviders.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/shell/AppShell.h"
#include "features/shell/NavBars.h"
#include "features/shell/NavItem.h"
#include "features/shell/Sidebar.h"
#include "features/shell/StaffNavBadges.h"
#include "platform/async/RunDetached.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/CountBadge.h"
#include "ui/FocusRing.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;
using namespace vuv::test;

namespace {

// A session on the local test server: whatever a page loads goes there.
SessionState sessionFor(Role role, const QUrl &server)
{
    SessionState s;
    s.server = server;
    s.token = QStringLiteral("t");
    s.account = Account{QStringLiteral("u1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), role, {}};
    return s;
}

// What the badge loader answers next; counts the loads.
struct BadgeScript
{
    int loads = 0;
    std::optional<StaffNavBadges> next = StaffNavBadges{true, 12};
};
QCoro::Task<StaffNavBadges> scriptedBadges(Ref, BadgeScript *script)
{
    ++script->loads;
    if (!script->next)
        throw NetworkError(QStringLiteral("Can't reach the server. Check your connection."));
    co_return *script->next;
}

// A router over the real route table, in a window of a chosen width.
struct Frame
{
    TestServer server;
    BadgeScript badges;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    Router *router = nullptr;

    explicit Frame(Role role)
    {
        const SessionState session = sessionFor(role, server.url());
        container = std::make_unique<ProviderContainer>(QList<Override>{
            sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); }),
            staffNavBadgesProvider.overrideWith([script = &badges](Ref ref) { return scriptedBadges(ref, script); }),
            // The employee pages read the garden preferences: never the real database.
            employee::gardenStoreProvider.overrideWithValue(
                std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory()))});
        router = container->read(routerProvider);
        router->setReducedMotion(true);
        router->view()->setParent(&window);
        window.resize(1280, 800);
    }
    ~Frame()
    {
        window.hide();
        container.reset();
    }

    bool open(const QString &location, int width)
    {
        router->go(location);
        QCoreApplication::processEvents();
        resize(width);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    void resize(int width)
    {
        window.resize(width, 800);
        router->view()->setGeometry(0, 0, width, 800);
        QCoreApplication::processEvents();
    }
    AppShell *shell() const { return window.findChild<AppShell *>(); }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// Waits until what is loading has loaded: the queued work delivered and the
// badges at rest. A load that anything else sets going afterwards shows in
// the server's count; none is waited for.
bool settleLoads(ProviderContainer &container)
{
    deliverQueued();
    const bool rested = QTest::qWaitFor([&] { return !container.read(staffNavBadgesProvider).isLoading(); });
    deliverQueued();
    return rested;
}

// The navigation the shell shows at its width: the bottom bar, the rail or
// the sidebar.
QWidget *navigation(AppShell *shell)
{
    switch (shell->navLayout()) {
    case NavLayout::bar:
        return shell->bottomBar();
    case NavLayout::rail:
        return shell->rail();
    case NavLayout::sidebar:
        return shell->sidebar();
    }
    return nullptr;
}

// Its labels whole and legible, and nothing of it past the window's edge.
QStringList navigationFaults(QWidget &window, AppShell *shell)
{
    return partFaults(*navigation(shell)) + pastTheEdge(window, navigation(shell));
}

QStringList railBadges(AppShell *shell)
{
    QStringList out;
    for (NavItem *item : shell->rail()->items())
        out.append(item->destination().showsBadge() ? QString::number(*item->destination().badge) : QString());
    return out;
}

} // namespace

Q_DECLARE_METATYPE(NavLayout)

class tst_FrameShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }

    void layouts_data();
    void layouts();
    void staffIndicatorsOnRailAndSidebarOnly();
    void indicatorsSurviveAFailedReload();
    void phoneStaffOnPayrollSelectsMore();
    void wideStaffOnMoreSelectsNothing();
    void widenedOnMoreLandsOnADestination_data();
    void widenedOnMoreLandsOnADestination();
    void tappingTheCurrentDestinationReturnsToItsList();
    void collapsingTurnsCompactBelow200();
    void sidebarShowsTheAccount();
    void railLeadsToTheAccount();
    void bottomBarLabelsShowWhole_data();
    void bottomBarLabelsShowWhole();
    void indicatorsLoadOnceWhenTheShellAppears_data();
    void indicatorsLoadOnceWhenTheShellAppears();
    void railItemShowsWholeRing();
    void renders();
};

void tst_FrameShell::layouts_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<int>("width");
    QTest::addColumn<NavLayout>("layout");
    QTest::newRow("employee 599") << Role::employee << 599 << NavLayout::bar;
    QTest::newRow("employee 600") << Role::employee << 600 << NavLayout::rail;
    QTest::newRow("employee 1280") << Role::employee << 1280 << NavLayout::rail;
    QTest::newRow("staff 599") << Role::hr << 599 << NavLayout::bar;
    QTest::newRow("staff 1279") << Role::admin << 1279 << NavLayout::rail;
    QTest::newRow("staff 1280") << Role::admin << 1280 << NavLayout::sidebar;
}

void tst_FrameShell::layouts()
{
    QFETCH(Role, role);
    QFETCH(int, width);
    QFETCH(NavLayout, layout);
    Frame f(role);
    QVERIFY(f.open(QStringLiteral("/"), width));
    f.settle();
    QCOMPARE(f.router->location(), role == Role::employee ? QStringLiteral("/today") : QStringLiteral("/hr"));
    AppShell *shell = f.shell();
    QVERIFY(shell);
    QCOMPARE(shell->navLayout(), layout);
    QCOMPARE(shell->bottomBar()->isVisible(), layout == NavLayout::bar);
    QCOMPARE(shell->rail()->isVisible(), layout == NavLayout::rail);
    QCOMPARE(shell->sidebar() && shell->sidebar()->isVisible(), layout == NavLayout::sidebar);
    // The page sits beside or above the navigation, never under it.
    const QRect page = shell->navigator()->geometry();
    if (layout == NavLayout::bar)
        QCOMPARE(page, QRect(0, 0, width, 800 - BottomBar::barHeight));
    else if (layout == NavLayout::rail)
        QCOMPARE(page, QRect(NavRail::railWidth, 0, width - NavRail::railWidth, 800));
    else
        QCOMPARE(page, QRect(Sidebar::expandedWidth, 0, width - Sidebar::expandedWidth, 800));
    QCOMPARE(shell->bottomBar()->items().size(), 5);
}

void tst_FrameShell::staffIndicatorsOnRailAndSidebarOnly()
{
    Frame f(Role::admin);
    QVERIFY(f.open(QStringLiteral("/hr"), 1280));
    f.settle();
    AppShell *shell = f.shell();
    QCOMPARE(f.badges.loads, 1);
    QCOMPARE(railBadges(shell), (QStringList{"", "12", "", "", "", "", "", ""}));
    SidebarItem *reports = shell->sidebar()->items()[1];
    SidebarItem *payroll = shell->sidebar()->items()[4];
    QVERIFY(reports->badge()->isVisible());
    QCOMPARE(reports->badge()->count(), 12);
    QVERIFY(payroll->tagPill()->isVisible());
    QCOMPARE(payroll->tagPill()->look().label, QStringLiteral("Draft"));
    QCOMPARE(shell->sidebar()->items()[7]->tagPill()->look().label, QStringLiteral("Admin"));
    for (NavItem *item : shell->bottomBar()->items())
        QVERIFY(!item->destination().showsBadge());

    // Every tap reloads; a settled month and nothing to review show nothing.
    f.badges.next = StaffNavBadges{false, 0};
    shell->goBranch(2);
    f.settle();
    QCOMPARE(f.badges.loads, 2);
    QCOMPARE(f.router->location(), QStringLiteral("/hr/employees"));
    QCOMPARE(railBadges(shell), QStringList(8, QString()));
    QVERIFY(!reports->badge()->isVisible());
    QVERIFY(!payroll->tagPill()->isVisible());
}

void tst_FrameShell::indicatorsSurviveAFailedReload()
{
    Frame f(Role::hr);
    f.badges.next = std::nullopt;
    QVERIFY(f.open(QStringLiteral("/hr"), 1000));
    f.settle();
    // Never loaded: plain destinations.
    QCOMPARE(railBadges(f.shell()), QStringList(8, QString()));
    f.badges.next = StaffNavBadges{true, 3};
    f.shell()->goBranch(1);
    f.settle();
    QCOMPARE(railBadges(f.shell())[1], QStringLiteral("3"));
    // A failed reload keeps what the last one showed.
    f.badges.next = std::nullopt;
    f.shell()->goBranch(0);
    f.settle();
    QCOMPARE(f.badges.loads, 3);
    QCOMPARE(railBadges(f.shell())[1], QStringLiteral("3"));
    QCOMPARE(f.shell()->shownDestinations()[4].tag, std::optional<QString>(QStringLiteral("Draft")));
}

void tst_FrameShell::phoneStaffOnPayrollSelectsMore()
{
    Frame f(Role::hr);
    QVERIFY(f.open(QStringLiteral("/hr/payroll"), 599));
    f.settle();
    QCOMPARE(f.shell()->bottomBar()->selectedItem(), 4);
    QCOMPARE(f.shell()->bottomBar()->items()[4]->shownLabel(), QStringLiteral("More"));
    // The bar's "More" opens the More page.
    QTest::mouseClick(f.shell()->bottomBar()->items()[4], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/more"));
    QTest::mouseClick(f.shell()->bottomBar()->items()[1], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/inbox"));
    QCOMPARE(f.shell()->bottomBar()->selectedItem(), 1);
}

void tst_FrameShell::wideStaffOnMoreSelectsNothing()
{
    Frame f(Role::admin);
    QVERIFY(f.open(QStringLiteral("/hr/more/account"), 1280));
    f.settle();
    for (SidebarItem *item : f.shell()->sidebar()->items())
        QVERIFY(!item->isSelected());
    f.resize(900);
    for (NavItem *item : f.shell()->rail()->items())
        QVERIFY(!item->isSelected());
    QTest::mouseClick(f.shell()->rail()->items()[4], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/payroll"));
    QVERIFY(f.shell()->rail()->items()[4]->isSelected());
}

void tst_FrameShell::widenedOnMoreLandsOnADestination_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("landing");
    // The bar's More page has no place among the rail's or the sidebar's
    // destinations: the window lands on the first one, chosen.
    QTest::newRow("More, to the rail") << u"/hr/more"_s << 900 << u"/hr"_s;
    QTest::newRow("More, to the sidebar") << u"/hr/more"_s << 1280 << u"/hr"_s;
    // A page opened from it stays: the sidebar's account leads there too.
    QTest::newRow("account, to the sidebar") << u"/hr/more/account"_s << 1280 << u"/hr/more/account"_s;
    QTest::newRow("a destination stays") << u"/hr/inbox"_s << 1280 << u"/hr/inbox"_s;
}

void tst_FrameShell::widenedOnMoreLandsOnADestination()
{
    QFETCH(QString, from);
    QFETCH(int, width);
    QFETCH(QString, landing);
    Frame f(Role::admin);
    QVERIFY(f.open(from, 400));
    f.settle();
    QCOMPARE(f.router->location(), from);
    QCOMPARE(f.shell()->navLayout(), NavLayout::bar);
    f.resize(width);
    f.settle();
    QTRY_COMPARE(f.router->location(), landing);
    QVERIFY(f.shell()->navLayout() != NavLayout::bar);
    QList<bool> chosen;
    if (f.shell()->navLayout() == NavLayout::sidebar)
        for (SidebarItem *item : f.shell()->sidebar()->items())
            chosen << item->isSelected();
    else
        for (NavItem *item : f.shell()->rail()->items())
            chosen << item->isSelected();
    const int index = landing == u"/hr"_s ? 0 : (landing == u"/hr/inbox"_s ? 1 : -1);
    for (int i = 0; i < chosen.size(); ++i)
        QVERIFY2(chosen[i] == (i == index), qPrintable(QString::number(i)));
}

void tst_FrameShell::tappingTheCurrentDestinationReturnsToItsList()
{
    Frame f(Role::employee);
    QVERIFY(f.open(QStringLiteral("/reports/2025-01-31"), 900));
    f.settle();
    auto *report = qobject_cast<employee::MyReportDetailScreen *>(f.router->currentPage());
    QVERIFY(report);
    QCOMPARE(report->date(), QStringLiteral("2025-01-31"));
    QVERIFY(f.shell()->rail()->items()[1]->isSelected());

    // Another branch and back: the report is still open.
    QTest::mouseClick(f.shell()->rail()->items()[0], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/today"));
    QTest::mouseClick(f.shell()->rail()->items()[1], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/reports/2025-01-31"));
    QCOMPARE(f.router->currentPage(), report);

    // The branch in front: back to its list.
    QTest::mouseClick(f.shell()->rail()->items()[1], Qt::LeftButton);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/reports"));
}

void tst_FrameShell::collapsingTurnsCompactBelow200()
{
    Frame f(Role::admin);
    QVERIFY(f.open(QStringLiteral("/hr"), 1400));
    f.settle();
    Sidebar *sidebar = f.shell()->sidebar();
    QVERIFY(!sidebar->isCompact());
    QCOMPARE(sidebar->toggleButton()->toolTip(), QStringLiteral("Collapse sidebar"));

    // Every step of the animation: compact exactly below 200 px, and the page
    // following the sidebar's edge.
    QList<int> widths;
    bool consistent = true;
    connect(sidebar, &Sidebar::widthChanged, this, [&](int w) {
        widths.append(w);
        consistent &= sidebar->isCompact() == (w < Sidebar::compactBelow);
        consistent &= f.shell()->navigator()->x() == w;
    });
    // Frames by hand: on a busy machine real frames come too seldom to see
    // every width band.
    ManualAnimationDriver driver;
    QTest::mouseClick(sidebar->toggleButton(), Qt::LeftButton);
    QVERIFY(f.container->read(sidebarCollapsedProvider));
    driver.advance(1000);
    QCOMPARE(sidebar->currentWidth(), Sidebar::collapsedWidth);
    QVERIFY(consistent);
    QVERIFY2(widths.size() > 2, "the width jumped instead of animating");
    QVERIFY(std::any_of(widths.begin(), widths.end(), [](int w) { return w >= 200 && w < 248; }));
    QVERIFY(sidebar->isCompact());
    QCOMPARE(sidebar->toggleButton()->toolTip(), QStringLiteral("Expand sidebar"));
    QCOMPARE(sidebar->items()[1]->toolTip(), QStringLiteral("DPR Reports"));
    QVERIFY(!sidebar->items()[1]->badge()->isVisible());

    // The choice outlives the shell: a new staff shell starts collapsed.
    f.router->go(QStringLiteral("/password"));
    f.settle();
    QVERIFY(!f.shell());
    f.router->go(QStringLiteral("/hr/tools"));
    f.settle();
    QVERIFY(f.shell());
    QCOMPARE(f.shell()->sidebar()->currentWidth(), Sidebar::collapsedWidth);
    QVERIFY(f.shell()->sidebar()->isCompact());
}

void tst_FrameShell::sidebarShowsTheAccount()
{
    Frame f(Role::hr);
    QVERIFY(f.open(QStringLiteral("/hr"), 1300));
    f.settle();
    QStringList texts;
    for (VuvLabel *label : f.shell()->sidebar()->findChildren<VuvLabel *>())
        texts.append(label->text());
    QVERIFY2(texts.contains(QStringLiteral("HR · Head office")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Meera Iyer")));
    QVERIFY(texts.contains(QStringLiteral("Vozivida")));

    // The avatar and name open the account page: by pointer, and by Space or
    // Enter once the keyboard has focused them; also while collapsed.
    SidebarAccount *account = f.shell()->sidebar()->accountButton();
    QVERIFY(account->isVisible());
    QCOMPARE(account->toolTip(), QStringLiteral("Account"));
    QVERIFY(account->focusPolicy() & Qt::TabFocus);
    QVERIFY(account->isAncestorOf(account->avatar()) && account->isAncestorOf(account->nameLabel()));
    QTest::mouseClick(account, Qt::LeftButton, {}, account->nameLabel()->geometry().center());
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/more/account"));
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        f.router->go(QStringLiteral("/hr"));
        f.settle();
        account->setFocus(Qt::TabFocusReason);
        QVERIFY(account->hasFocus());
        QTest::keyClick(account, key);
        f.settle();
        QCOMPARE(f.router->location(), QStringLiteral("/hr/more/account"));
    }
    f.router->go(QStringLiteral("/hr"));
    f.settle();
    f.shell()->sidebar()->setCollapsed(true, false);
    f.settle();
    QVERIFY(f.shell()->sidebar()->isCompact());
    QVERIFY(account->isVisible() && account->avatar()->isVisible() && !account->nameLabel()->isVisible());
    QVERIFY(account->width() <= Sidebar::collapsedWidth);
    QTest::mouseClick(account, Qt::LeftButton, {}, account->rect().center());
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/more/account"));
}

// Between the phone's bar and the wide sidebar (the icon rail, 1056 px) the
// account page, with the theme switch and sign-out, is one press away too.
void tst_FrameShell::railLeadsToTheAccount()
{
    Frame f(Role::hr);
    QVERIFY(f.open(QStringLiteral("/hr"), 1056));
    f.settle();
    QCOMPARE(f.shell()->navLayout(), NavLayout::rail);
    SidebarAccount *account = f.shell()->rail()->accountButton();
    QVERIFY(account);
    QVERIFY(account->isVisible() && account->avatar()->isVisible() && !account->nameLabel()->isVisible());
    QCOMPARE(account->toolTip(), QStringLiteral("Account"));
    QCOMPARE(account->accessibleName(), QStringLiteral("Account · Meera Iyer"));
    const QRect box(account->mapTo(f.shell()->rail(), QPoint(0, 0)), account->size());
    QVERIFY(f.shell()->rail()->rect().contains(box));
    // At the foot, below the last destination.
    NavItem *last = f.shell()->rail()->items().last();
    QVERIFY(box.top() >= last->mapTo(f.shell()->rail(), QPoint(0, last->height())).y());
    // The Tab order follows the rail down: Home first, the account after the last destination.
    const QList<NavItem *> items = f.shell()->rail()->items();
    QList<QWidget *> expected(items.begin(), items.end());
    expected << account;
    QList<QWidget *> visited{items.first()};
    items.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
    QTest::mouseClick(account, Qt::LeftButton, {}, account->rect().center());
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/more/account"));
    f.router->go(QStringLiteral("/hr"));
    f.settle();
    account->setFocus(Qt::TabFocusReason);
    QTest::keyClick(account, Qt::Key_Return);
    f.settle();
    QCOMPARE(f.router->location(), QStringLiteral("/hr/more/account"));
    // The employee's rail has Me among its destinations: no second way there.
    Frame e(Role::employee);
    QVERIFY(e.open(QStringLiteral("/today"), 1056));
    e.settle();
    QVERIFY(!e.shell()->rail()->accountButton());
}

void tst_FrameShell::bottomBarLabelsShowWhole_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale"); // the desktop's text size
    for (const qreal scale : {1.0, 1.25, 1.5})
        for (int width : {360, 400, 599}) {
            QTest::addRow("employee %d at %g", width, scale)
                << Role::employee << QStringLiteral("/today") << width << scale;
            QTest::addRow("staff %d at %g", width, scale)
                << Role::hr << QStringLiteral("/hr/attendance") << width << scale;
        }
}

// Every label of the phone's bar reads whole, selected (bold) or not, and
// apart from its neighbours' and the window's edges: "Attendance" among five
// items at 360 px included, in either area's bar, also at a larger desktop
// text. All labels share one size: the bar's own, or at a larger text where
// that would not fit, the type scale's next smaller label size.
void tst_FrameShell::bottomBarLabelsShowWhole()
{
    QFETCH(Role, role);
    QFETCH(QString, start);
    QFETCH(int, width);
    QFETCH(qreal, scale);
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    setTextScale(scale);
    emit theme().changed();
    Frame f(role);
    QVERIFY(f.open(start, width));
    f.settle();
    finishMotion();
    QCOMPARE(f.shell()->navLayout(), NavLayout::bar);
    BottomBar *bar = f.shell()->bottomBar();
    const QList<NavItem *> items = bar->items();
    const TextTheme type = vuvTextTheme(QColor());
    QStringList labels;
    for (NavItem *item : items) {
        labels.append(item->shownLabel());
        const bool wasSelected = item->isSelected();
        for (bool selected : {false, true}) {
            item->setSelected(selected);
            bar->layout()->activate();
            const QString name = item->shownLabel() + (selected ? QStringLiteral(" selected") : QString());
            QVERIFY2(item->labelFits(), qPrintable(name));
            // One size for every label, whichever is selected: the bar's own
            // at the designed text, a step of the type scale at a larger one.
            const qreal size = items.first()->labelSize();
            QVERIFY2(item->labelSize() == size, qPrintable(name));
            QVERIFY2(size == type[TextRole::labelMedium].size || (scale > 1 && size == type[TextRole::labelSmall].size),
                     qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size)));
            if (scale == 1.0)
                QCOMPARE(size, 12.0);
            QCOMPARE(item->labelStyle().size, size);
            // Each label keeps clear of the next one's and of the bar's ends.
            qreal previousEnd = -NavItem::labelInset;
            for (const NavItem *other : items) {
                const qreal text =
                    TextBlock::measure(other->shownLabel(), other->labelStyle(), QWIDGETSIZE_MAX, false).width();
                const qreal left = other->x() + (other->width() - text) / 2;
                QVERIFY2(left - previousEnd >= 2 * NavItem::labelInset - 0.5,
                         qPrintable(QStringLiteral("%1: \"%2\" starts %3 px after the text before it")
                                        .arg(name, other->shownLabel())
                                        .arg(left - previousEnd)));
                previousEnd = left + text;
            }
            QVERIFY2(bar->width() - previousEnd >= NavItem::labelInset - 0.5, qPrintable(name));
        }
        item->setSelected(wasSelected);
    }
    QVERIFY2(labels.contains(QStringLiteral("Attendance")), qPrintable(labels.join('|')));
}

void tst_FrameShell::indicatorsLoadOnceWhenTheShellAppears_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("restore") << QStringLiteral("restore");
    QTest::newRow("sign-in") << QStringLiteral("sign-in");
    QTest::newRow("setup") << QStringLiteral("setup");
}

// With the real loader, over the local server: the staff shell asks for each
// indicator once when it first appears, however the session got there, then
// once more per navigation press.
void tst_FrameShell::indicatorsLoadOnceWhenTheShellAppears()
{
    QFETCH(QString, start);
    TestServer server;
    MemorySecureStorage storage;
    const Account admin{QStringLiteral("a1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), Role::admin, {}};
    const QByteArray signedIn =
        QJsonDocument(QJsonObject{{"token", "tok-1"}, {"account", admin.toJson()}, {"mustChangePassword", false}})
            .toJson(QJsonDocument::Compact);
    server.on("POST", "/api/auth/staff/login", Reply::raw(200, "application/json", signedIn));
    server.on("POST", "/api/setup", Reply::raw(200, "application/json", signedIn));

    SessionState initial{server.url(), std::nullopt, std::nullopt, false};
    if (start == u"restore") {
        initial.token = QStringLiteral("tok-0");
        initial.account = admin;
    }
    auto container = std::make_unique<ProviderContainer>(QList<Override>{
        secureStorageProvider.overrideWithValue(&storage),
        sessionProvider.overrideWith([initial] { return std::make_unique<FixedSessionController>(initial); })});
    Router *router = container->read(routerProvider);
    router->setReducedMotion(true);
    QWidget window;
    router->view()->setParent(&window);
    window.resize(1280, 800);
    router->view()->setGeometry(0, 0, 1280, 800);
    router->go(start == u"restore" ? QStringLiteral("/hr") : QStringLiteral("/") + start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    deliverQueued();

    if (start == u"sign-in")
        runDetached(
            &window,
            container->notifier(sessionProvider).signInStaff(QStringLiteral("meera"), QStringLiteral("secret-pass")));
    else if (start == u"setup")
        runDetached(&window, container->notifier(sessionProvider)
                                 .setupFirstAdmin(QStringLiteral("Meera Iyer"), QStringLiteral("meera"),
                                                  QStringLiteral("secret-pass")));

    const auto asked = [&server](const QString &prefix) {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == "GET" && r.path.startsWith(prefix) ? 1 : 0;
        return n;
    };
    const auto counts = [&] { return asked(QStringLiteral("/api/reports/counts")); };
    const auto payroll = [&] { return asked(QStringLiteral("/api/payroll/")); };
    QTRY_VERIFY(window.findChild<AppShell *>());
    QTRY_COMPARE(counts(), 1);
    QTRY_COMPARE(payroll(), 1);
    // Nothing more arrives once the start has settled.
    QVERIFY(settleLoads(*container));
    QCOMPARE(counts(), 1);
    QCOMPARE(payroll(), 1);

    window.findChild<AppShell *>()->goBranch(2);
    QTRY_COMPARE(counts(), 2);
    QTRY_COMPARE(payroll(), 2);
    QVERIFY(settleLoads(*container));
    QCOMPARE(counts(), 2);
    QCOMPARE(payroll(), 2);
    window.hide();
    container.reset();
}

// The rail item's ring is whole: not cut by the item's top edge.
void tst_FrameShell::railItemShowsWholeRing()
{
    Frame f(Role::admin);
    QVERIFY(f.open(QStringLiteral("/hr"), 1000));
    f.settle();
    NavItem *item = f.shell()->rail()->items()[1];
    item->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(item->isFocusShown());
    const QRectF pill = item->pillRect();
    QVERIFY2(pill.top() >= 2 + FocusRing::width, qPrintable(QString::number(pill.top())));
    const QImage shot = item->grab().toImage();
    const QColor ring = FocusRing{}.effectiveColor();
    const QColor above =
        shot.pixelColor(QPointF(pill.center().x(), pill.top() - 3).toPoint() * shot.devicePixelRatio());
    QVERIFY(qAbs(above.red() - ring.red()) + qAbs(above.green() - ring.green()) + qAbs(above.blue() - ring.blue()) <
            60);
}

// The navigation at each width, as facts; the staff side's kept as
// references too (the employee's shows in every employee page picture). Only
// the navigation: the pages beside it are their own tests' to keep.
void tst_FrameShell::renders()
{
    for (Role role : {Role::employee, Role::admin}) {
        for (int width : {599, 600, 1056, 1279, 1280}) {
            Frame f(role);
            f.badges.next = StaffNavBadges{true, 12};
            QVERIFY(f.open(role == Role::employee ? QStringLiteral("/reports") : QStringLiteral("/hr/inbox"), width));
            f.settle();
            finishMotion();
            const QStringList faults = navigationFaults(f.window, f.shell());
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QString::number(width) + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
            if (role != Role::employee && width != 600)
                VUV_EXPECT_PICTURE(QStringLiteral("staff-%1").arg(width), *navigation(f.shell()));
        }
    }
    Frame f(Role::admin);
    QVERIFY(f.open(QStringLiteral("/hr/payroll"), 1280));
    f.settle();
    ManualAnimationDriver driver;
    f.container->notifier(sidebarCollapsedProvider).toggle();
    driver.advance(3000);
    QVERIFY(f.shell()->sidebar()->isVisible());
    QVERIFY(navigationFaults(f.window, f.shell()).isEmpty());
    VUV_EXPECT_PICTURE(QStringLiteral("staff-1280-collapsed"), *f.shell()->sidebar());
    theme().setAppearance(Appearance::dark);
    f.container->notifier(sidebarCollapsedProvider).toggle();
    driver.advance(3000);
    const QStringList faults = navigationFaults(f.window, f.shell());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    VUV_EXPECT_PICTURE(QStringLiteral("staff-1280-dark"), *f.shell()->sidebar());
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_FrameShell)
#include "tst_frame_shell.moc"
