/*
 * Builds the router from a route table and ties it to the session. appRouteTable adds the
 * standalone pages first and then two shells, one for employees and one for staff, whose branches
 * hold a page and its children. makeAppRouter installs a redirect that reads the session and hands
 * it to redirectFor, and runs it again when the session changes. The go callback and the session
 * listener share a guarded pointer to the router, which has to be filled in once the router is
 * created. Page builders keep a reference to the container, so it must outlive them.
 */
#include "router/AppRouter.h"

#include "Errors.h"
#include "dates/Dates.h"
#include "features/shell/AppShell.h"
#include "features/shell/DeniedScreen.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "router/Pages.h"
#include "router/Redirects.h"
#include "router/RouteArgs.h"
#include "router/Splash.h"
#include "state/SessionController.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace vuv {

namespace {

using Go = std::function<void(const QString &)>;

// A location that matches no route (a hand-made or stale link).
QWidget *notFoundPage(const RouteError &error, const Go &go)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch(1);
    auto *title = new VuvLabel(QStringLiteral("Page not found"), vuvText(22, {.weight = 800}), page);
    title->setAlignment(Qt::AlignHCenter);
    auto *body =
        new VuvLabel(QStringLiteral("Nothing opens at ") + error.location + QStringLiteral("."), vuvText(14), page);
    body->setColorRole(&ColorRoles::onSurfaceVariant);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setMaximumTextWidth(420);
    auto *home = new VuvButton(QStringLiteral("Go home"), VuvButtonVariant::primary, VuvButtonSize::medium, page);
    // Leads to "/", from where the redirect picks the page that fits the session, for example
    // /today for a signed-in employee.
    home->setOnPressed([go] { go(QStringLiteral("/")); });
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(home, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget *splashPage(ProviderContainer &container)
{
    auto *splash = new Splash;
    container.watch(splash, sessionProvider, [splash, &container](const AsyncValue<SessionState> &session) {
        // The failure shows only for an error with no value behind it. A failed reload that still
        // carries the earlier session clears it, as does plain loading, because the redirect can
        // go on working from the value it has.
        if (session.hasValue() || !session.hasError()) {
            splash->setFailure({}, {});
            return;
        }
        // Invalidating the provider makes the session be read again. The container is captured by
        // reference and must still exist when the button is pressed.
        splash->setFailure(describeError(session.error()), [&container] { container.invalidate(sessionProvider); });
    });
    return splash;
}

Route page(const QString &path, std::function<QWidget *()> build, QList<Route> children = {})
{
    // Adapts a builder that needs no route arguments to the signature Route expects, by ignoring
    // the match. Routes that read arguments are written out as a Route instead.
    return Route{path, [build = std::move(build)](const RouteMatch &) { return build(); }, std::move(children)};
}

ShellBranch branch(Route route)
{
    return ShellBranch{{std::move(route)}, {}};
}

} // namespace

std::optional<SessionState> sessionForRedirect(const AsyncValue<SessionState> &session)
{
    return session.optionalValue();
}

RouteTable appRouteTable(ProviderContainer &container, Go go)
{
    RouteTable table;
    table.errorPage = [go](const RouteError &error) { return notFoundPage(error, go); };

    table.add(page(QStringLiteral("/"), [&container] { return splashPage(container); }))
        .add(page(QStringLiteral("/connect"), &pages::connectScreen))
        .add(page(QStringLiteral("/sign-in"), &pages::signInScreen))
        .add(page(QStringLiteral("/setup"), &pages::firstAdminScreen))
        .add(page(QStringLiteral("/password"),
                  [&container] {
                      // Read once when the page is built, not watched, so a later session change
                      // does not alter the flag passed here. With no session value the flag is
                      // false.
                      const auto session = sessionForRedirect(container.read(sessionProvider));
                      return pages::changePasswordScreen(session && session->mustChangePassword);
                  }))
        .add(Route{QStringLiteral("/denied"),
                   [](const RouteMatch &m) -> QWidget * { return new DeniedScreen(routeargs::deniedSection(m)); },
                   {}})
        .add(Route{QStringLiteral("/dpr/:date"),
                   [](const RouteMatch &m) { return pages::dprEditorScreen(routeargs::dayKey(m)); },
                   {}})
        .add(page(QStringLiteral("/notifications"), &pages::notificationsScreen))
        .add(page(QStringLiteral("/id-card"), &pages::idCardScreen));

    ShellRoute employee;
    employee.build = [&container](ShellNavigator *navigator, int) -> QWidget * {
        return new AppShell(container, navigator, employeeDestinations(), std::nullopt, false);
    };
    // Child paths are relative to their parent: ":date" under "/reports" matches
    // /reports/2025-01-31, and the builder passes the date on as text.
    employee.branches = {
        branch(page(QStringLiteral("/today"), &pages::todayScreen)),
        branch(page(QStringLiteral("/reports"), &pages::myReportsScreen,
                    {Route{QStringLiteral(":date"),
                           [](const RouteMatch &m) { return pages::myReportDetailScreen(routeargs::dayKey(m)); },
                           {}}})),
        branch(page(QStringLiteral("/attendance"), &pages::myAttendanceScreen)),
        branch(page(QStringLiteral("/payslips"), &pages::myPayslipsScreen,
                    {Route{QStringLiteral(":month"),
                           [](const RouteMatch &m) { return pages::payslipDetailScreen(routeargs::monthKey(m)); },
                           {}}})),
        branch(page(QStringLiteral("/me"), &pages::accountScreen)),
    };
    table.add(std::move(employee));

    ShellRoute staff;
    staff.build = [&container](ShellNavigator *navigator, int) -> QWidget * {
        return new AppShell(container, navigator, staffDestinations(), staffBottomItems(), true);
    };
    // The account screen is reached here as /hr/more/account, since the redirect sends staff away
    // from the employees' /me. Attendance takes its day from the query, so it is a Route that
    // reads the match and has no child.
    staff.branches = {
        branch(page(QStringLiteral("/hr"), &pages::dashboardScreen)),
        branch(page(QStringLiteral("/hr/inbox"), &pages::inboxScreen,
                    {Route{QStringLiteral(":id"),
                           [](const RouteMatch &m) { return pages::staffReportScreen(routeargs::reportId(m)); },
                           {}}})),
        branch(page(QStringLiteral("/hr/employees"), &pages::employeesScreen,
                    {Route{QStringLiteral(":id"),
                           [](const RouteMatch &m) { return pages::employeeProfileScreen(routeargs::employeeId(m)); },
                           {}}})),
        branch(Route{QStringLiteral("/hr/attendance"),
                     [](const RouteMatch &m) { return pages::hrAttendanceScreen(routeargs::attendanceDay(m)); },
                     {}}),
        branch(page(QStringLiteral("/hr/payroll"), &pages::payrollScreen)),
        branch(page(QStringLiteral("/hr/tools"), &pages::toolsScreen)),
        branch(page(QStringLiteral("/hr/settings"), &pages::settingsScreen)),
        branch(page(QStringLiteral("/hr/users"), &pages::usersScreen)),
        branch(page(QStringLiteral("/hr/more"), &pages::moreScreen,
                    {page(QStringLiteral("account"), &pages::accountScreen)})),
    };
    table.add(std::move(staff));
    return table;
}

namespace detail {

Router *makeAppRouter(Ref ref)
{
    ProviderContainer &container = ref.container();
    // The table needs go before the router exists, and go needs the router. The shared pointer
    // breaks that circle: it is empty while the table is built and set straight after. As a
    // QPointer it turns null when the router is destroyed, so a late call to go does nothing.
    auto self = std::make_shared<QPointer<Router>>();
    const Go go = [self](const QString &location) {
        if (*self)
            (*self)->go(location);
    };
    auto *router = new Router(appRouteTable(container, go));
    *self = router;
    router->setReducedMotion(std::function<bool()>([] { return Accessibility::instance().reducedMotion(); }));
    // Reads the session afresh each time the redirect runs, so there is no copy here to go stale.
    router->setRedirect([&container](const RouteState &state) {
        return redirectFor(sessionForRedirect(container.read(sessionProvider)), state.location);
    });
    // Listening (not watching) keeps the router itself when the session
    // changes; only its redirect runs again.
    ref.listen(sessionProvider, [self](const AsyncValue<SessionState> *, const AsyncValue<SessionState> &) {
        if (*self)
            (*self)->reevaluate();
    });
    // The router is deleted together with its provider's state. If it is already gone the pointer
    // is null, and deleting null does nothing.
    ref.onDispose([self] { delete self->data(); });
    return router;
}

} // namespace detail

} // namespace vuv

namespace vuv {

const Provider<Router *> routerProvider{&detail::makeAppRouter, Lifetime::KeepAlive};

} // namespace vuv
