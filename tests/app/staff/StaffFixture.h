/*
 * Builds a running staff window for a test out of provider overrides: a ready-made session, fixed
 * navigation badges, and a router whose table has one page replaced. StaffFrame puts these into a
 * ProviderContainer, reads the router from it and hangs the router's view in its own window. A
 * test calls open() first, which sizes and shows the window and goes to a location, and then go()
 * or resize() as it needs. The router is deleted when the container is disposed, so the container
 * has to go while the window still stands.
 */
#pragma once

// What the staff kit's tests share: a session pointed at a real local server,
// the real route table with one branch page swapped for the page under test,
// and a window that holds the router's view at a chosen width.

#include "FakeClock.h"
#include "TestServer.h"
#include "features/shell/StaffNavBadges.h"
#include "features/staff/widgets/HrBell.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "router/Redirects.h"
#include "state/SessionController.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace vuv::test {

class FixedSession : public SessionController
{
public:
    explicit FixedSession(SessionState s) : m_session(std::move(s)) {}
    // Nothing is awaited, so the session is ready without reading storage or asking a server.
    QCoro::Task<SessionState> build() override { co_return m_session; }

private:
    SessionState m_session;
};

// An empty `server` is passed on as it is, which gives a signed-in session that has no server.
inline SessionState staffSession(const std::optional<QUrl> &server, Role role = Role::admin)
{
    SessionState s;
    s.server = server;
    s.token = QStringLiteral("tok-staff");
    s.account = Account{QStringLiteral("a1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), role, {}};
    return s;
}

// Stands in for the real badge counts, so that the shell's navigation looks the same in each test
// and sends no request for them.
inline QCoro::Task<StaffNavBadges> quietBadges(Ref)
{
    co_return StaffNavBadges{true, 3};
}

// The real route table, with the page at `path` built by `page` instead.
inline RouteTable tableWith(ProviderContainer &container, std::function<void(const QString &)> go, const QString &path,
                            PageBuilder page)
{
    RouteTable table = appRouteTable(container, std::move(go));
    for (auto &entry : table.entries) {
        if (!entry.shell)
            continue;
        // Looks at the direct routes of shell branches, not at routes outside a shell. A path that
        // matches none leaves the table unchanged.
        for (ShellBranch &branch : entry.shell->branches) {
            for (Route &route : branch.routes) {
                if (route.path == path)
                    route.build = page;
            }
        }
    }
    return table;
}

// A staff session on `server`, the real staff shell in a window.
struct StaffFrame
{
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    Router *router = nullptr;

    // `extra`: further overrides (host services, a role's session).
    StaffFrame(const std::optional<QUrl> &server, const QString &pagePath, PageBuilder page, QList<Override> extra = {},
               Role role = Role::admin)
    {
        const SessionState session = staffSession(server, role);
        QList<Override> overrides{
            sessionProvider.overrideWith([session] { return std::make_unique<FixedSession>(session); }),
            staffNavBadgesProvider.overrideWith(&quietBadges),
            routerProvider.overrideWith([pagePath, page](Ref ref) -> Router * {
                ProviderContainer &c = ref.container();
                // The route table wants its navigation callback before the router exists, so the
                // callbacks share this cell, which is filled once the router is made. As a
                // QPointer it also turns null when the router is deleted.
                auto self = std::make_shared<QPointer<Router>>();
                auto *r = new Router(tableWith(
                    c,
                    [self](const QString &to) {
                        if (*self)
                            (*self)->go(to);
                    },
                    pagePath, page));
                *self = r;
                r->setReducedMotion(true);
                r->setRedirect([&c](const RouteState &state) {
                    return redirectFor(sessionForRedirect(c.read(sessionProvider)), state.location);
                });
                // A change of session, such as a sign-out, runs the redirect again without a
                // navigation.
                ref.listen(sessionProvider, [self](const AsyncValue<SessionState> *, const AsyncValue<SessionState> &) {
                    if (*self)
                        (*self)->reevaluate();
                });
                ref.onDispose([self] { delete self->data(); });
                return r;
            })};
        overrides.append(extra);
        container = std::make_unique<ProviderContainer>(overrides);
        container->attachTo(&window);
        router = container->read(routerProvider);
        router->view()->setParent(&window);
    }
    ~StaffFrame()
    {
        // Members are destroyed in reverse order, so without this reset the window would go before
        // the container and take the router's view, its child, with it.
        window.hide();
        container.reset();
    }

    bool open(const QString &location, int width, int height = 800)
    {
        resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        go(location);
        return true;
    }
    void go(const QString &location)
    {
        router->go(location);
        settle();
    }
    void resize(int width, int height = 800)
    {
        window.resize(width, height);
        // No layout holds the view in the window, so it has to be sized by hand.
        router->view()->setGeometry(0, 0, width, height);
        QCoreApplication::processEvents();
    }
    void settle()
    {
        // Handling one event may post others, and processEvents() alone can leave deleteLater()
        // objects waiting, hence several rounds that send the deferred deletes too.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace vuv::test
