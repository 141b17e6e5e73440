/*
 * Exercises the router through its public surface: matching locations to pages, redirects, the
 * page stack, shell branches, overlays, transitions and keyboard focus. Tests that navigate build
 * their own small route table and router, drive it with direct calls or short text commands such
 * as "push /b", and then compare the location, the page in front and the counters that page has
 * kept. Table-driven slots take their rows from the slot of the same name ending in _data. With
 * reduced motion switched on, a result can be checked right after a call; what depends on deferred
 * deletion or animation is polled through the event loop instead.
 */
#include "ManualAnimationDriver.h"

#include "Errors.h"
#include "platform/async/RunDetached.h"
#include "platform/router/FadeThrough.h"
#include "platform/router/Router.h"
#include "platform/router/ShellNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;

namespace {

// A page of the fake table: a field to type in, a button to press, and a
// record of what the router told it.
class TestPage : public QWidget, public RoutePage
{
public:
    // Member order matters here: edit is constructed before button, so it comes first in the
    // page's tab order. The focus tests count on this when they expect a page's first control to
    // be the field.
    explicit TestPage(const RouteMatch &match)
        : match(match), edit(new QLineEdit(this)), button(new QPushButton(QStringLiteral("Press"), this))
    {
        // The object name is the route pattern, not the concrete location, so a page can be looked
        // up by its route: the root of the list branch is "/list", while any detail page is
        // "/list/:id".
        setObjectName(match.pattern);
        auto *layout = new QVBoxLayout(this);
        auto *title = new QLabel(match.location, this);
        title->setTextFormat(Qt::PlainText);
        layout->addWidget(title);
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addStretch();
        connect(button, &QPushButton::clicked, this, [this] { ++presses; });
    }

    // Counts how often a live page is handed new arguments instead of being rebuilt. The match is
    // stored before onArgs runs, so a callback that navigates from here already sees the page with
    // its new arguments.
    void setRouteArgs(const RouteMatch &next) override
    {
        match = next;
        ++argsCalls;
        if (onArgs)
            onArgs(next);
    }
    void shownAgain() override { ++shownAgainCalls; }
    // Answers a request to go back. Only back() and the Back key are expected to respect a false
    // here; a direct pop() closes the page regardless.
    bool allowBack() override { return backAllowed; }

    RouteMatch match;
    QLineEdit *edit;
    QPushButton *button;
    int argsCalls = 0;
    int shownAgainCalls = 0;
    int presses = 0;
    bool backAllowed = true;
    // Hook that lets a test act from inside setRouteArgs, for instance to request another
    // navigation while one is being applied. Empty by default, hence the check before the call.
    std::function<void(const RouteMatch &)> onArgs;
};

// The tiny route table every test runs on: a few top-level pages, one with a
// parameter, and a shell of three branches.
struct Fixture
{
    // Locations in the order their pages were built, outer routes included: going to /list/5 on a
    // fresh router records two entries, one for the list page and one for the detail page.
    QStringList builds;
    // Depth of page builder calls now running. A navigation applied from inside a builder would
    // start a second builder before the first returned and raise the maximum to 2, so a maximum of
    // 1 shows that the nested request had to wait.
    int buildDepth = 0;
    int maxBuildDepth = 0;
    std::function<void(const RouteMatch &)> onBuild;
    // The shell's navigator, filled in when the shell frame is built. It stays null until a
    // location inside the shell has been visited, so the "branch" and "reset" commands need such a
    // visit first.
    ShellNavigator *navigator = nullptr;
    QList<QPushButton *> shellButtons;
    // Declared last and therefore destroyed first: the builder lambdas held by the router write to
    // the fields above, which must still exist for as long as the router does.
    std::unique_ptr<Router> router;

    // The builders capture this, so the fixture has to stay where it was constructed. The
    // unique_ptr member already rules out copying it.
    Fixture()
    {
        // The location is recorded and onBuild called before the page exists, so a test that
        // navigates from onBuild does so in the middle of the build. The depth is lowered again
        // once the hook returns.
        const PageBuilder page = [this](const RouteMatch &match) -> QWidget * {
            ++buildDepth;
            maxBuildDepth = std::max(maxBuildDepth, buildDepth);
            builds.append(match.location);
            if (onBuild)
                onBuild(match);
            --buildDepth;
            return new TestPage(match);
        };
        RouteTable table;
        for (const char *path : {"/", "/login", "/a", "/b", "/c", "/d", "/e", "/f", "/item/:id"})
            table.add(Route{QString::fromLatin1(path), page, {}});
        // Two routes that fail in different ways, one by throwing and one by returning null. Both
        // are expected to end in an error page rather than an exception reaching the caller.
        table.add(Route{QStringLiteral("/broken"),
                        [](const RouteMatch &) -> QWidget * { throw StateError(QStringLiteral("Broken page")); },
                        {}});
        table.add(Route{QStringLiteral("/null"), [](const RouteMatch &) -> QWidget * { return nullptr; }, {}});
        ShellRoute shell;
        // Child paths are relative to their parent: ":id" under "/list" gives the pattern
        // "/list/:id", and going to /list/5 puts the detail page on top of the list page. Branch
        // indexes follow this order, so home is 0, list is 1 and settings is 2.
        shell.branches = {
            ShellBranch{{Route{QStringLiteral("/home"), page, {}}}, {}},
            ShellBranch{{Route{QStringLiteral("/list"), page, {Route{QStringLiteral(":id"), page, {}}}}}, {}},
            ShellBranch{{Route{QStringLiteral("/settings"), page, {Route{QStringLiteral("profile"), page, {}}}}}, {}},
        };
        // Builds the frame around the branches. The button list is cleared first, because a frame
        // built later would otherwise leave pointers to the previous frame's buttons at the low
        // indexes that tests use.
        shell.build = [this](ShellNavigator *nav, int) {
            navigator = nav;
            shellButtons.clear();
            auto *frame = new QWidget;
            auto *row = new QHBoxLayout(frame);
            auto *bar = new QVBoxLayout;
            for (int i = 0; i < nav->branchCount(); ++i) {
                auto *button = new QPushButton(QStringLiteral("Branch %1").arg(i), frame);
                // A tap on the destination in front returns it to its start.
                QObject::connect(button, &QPushButton::clicked, nav,
                                 [nav, i] { nav->goBranch(i, nav->currentIndex() == i); });
                bar->addWidget(button);
                shellButtons.append(button);
            }
            bar->addStretch();
            row->addLayout(bar);
            // Adding the navigator to the layout makes it a descendant of the frame, which the
            // router demands: a frame that leaves it out gives the error page tested as
            // "badShell".
            row->addWidget(nav, 1);
            return frame;
        };
        table.add(shell);
        router = std::make_unique<Router>(std::move(table));
        // Without this, page changes would run a fade and the checks made straight after a
        // navigation would meet a transition in progress. The transition test turns motion back on
        // for itself.
        router->setReducedMotion(true);
    }

    // Null when the page in front is not a TestPage, which is how tests recognise an error page.
    // It uses dynamic_cast because TestPage has no Q_OBJECT macro, which qobject_cast requires.
    TestPage *page() const { return dynamic_cast<TestPage *>(router->currentPage()); }

    // Runs one text command: the first word picks the call and the rest is its argument, so "go
    // /list/3" calls go("/list/3"). "branch 2" switches and keeps that branch's inner pages, while
    // "reset 2" also returns it to its root.
    void run(const QString &op)
    {
        const QString verb = op.section(QLatin1Char(' '), 0, 0);
        const QString arg = op.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("go"))
            router->go(arg);
        else if (verb == QLatin1String("push"))
            router->push(arg);
        else if (verb == QLatin1String("pop"))
            router->pop();
        else if (verb == QLatin1String("branch"))
            navigator->goBranch(arg.toInt());
        else if (verb == QLatin1String("reset"))
            navigator->goBranch(arg.toInt(), true);
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown op ") + op), __FILE__, __LINE__);
    }
};

// Joins the texts of the labels inside a page, one per line. findChildren looks at descendants
// only, so a page that is itself a QLabel contributes nothing from its own text; a null page gives
// an empty string.
QString errorText(QWidget *page)
{
    if (!page)
        return {};
    QStringList texts;
    for (QLabel *label : page->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(QLatin1Char('\n'));
}

using Params = QHash<QString, QString>;

// Pushes a page and sets the flag once the wait for it ends. The location is taken by value so
// that it lives in the coroutine's frame across the suspension. The flag is only pointed to, so it
// must outlive the router, whose destruction can still resume this coroutine.
QCoro::Task<void> pushAndMark(Router *router, QString location, bool *done)
{
    auto waited = router->pushAndWait(location);
    co_await std::move(waited);
    *done = true;
}

} // namespace

// Holds no fields of its own: tests that need a router create a fixture locally, so no page,
// redirect or overlay carries over and slots can be run singly or in any order.
class tst_Router : public QObject
{
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void queryEncoding_data();
    void queryEncoding();
    void redirects_data();
    void redirects();
    void reevaluateFollowsTheSession();
    void goPushPop_data();
    void goPushPop();
    void pushAndWaitEndsWithThePage_data();
    void pushAndWaitEndsWithThePage();
    void branchesKeepTheirPages();
    void branchResetClosesInnerPages();
    void pagesOutOfSightKeepTheirLocation_data();
    void pagesOutOfSightKeepTheirLocation();
    void shownAgainOnlyAfterAnotherBranch();
    void liveArgs_data();
    void liveArgs();
    void overlayBlocksThePagesBeneath();
    void backAsksThePage();
    void reentrantNavigationIsQueued_data();
    void reentrantNavigationIsQueued();
    void failuresBecomeAnErrorPage_data();
    void failuresBecomeAnErrorPage();
    void transitionsFadeThroughUnlessMotionIsReduced();
    void focusFollowsThePage_data();
    void focusFollowsThePage();
};

// Expected results for single locations. The patterns column lists the whole chain of nested
// routes, so its last entry is the page in front and its length is the number of pages built. A
// branch of -1 means the shell is not checked.
void tst_Router::matching_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("patterns"); // outermost first; empty: no match
    QTest::addColumn<Params>("params");
    QTest::addColumn<Params>("query");
    QTest::addColumn<int>("branch");

    QTest::newRow("root") << "/" << QStringList{"/"} << Params{} << Params{} << -1;
    QTest::newRow("literal") << "/login" << QStringList{"/login"} << Params{} << Params{} << -1;
    QTest::newRow("trailing slash") << "/login/" << QStringList{"/login"} << Params{} << Params{} << -1;
    QTest::newRow("parameter") << "/item/42" << QStringList{"/item/:id"} << Params{{"id", "42"}} << Params{} << -1;
    // The path is split into segments before it is decoded. "%2F" therefore stays inside one
    // segment and the id becomes "a b/c"; decoding first would give an extra segment and no match.
    QTest::newRow("parameter decoded") << "/item/a%20b%2Fc" << QStringList{"/item/:id"} << Params{{"id", "a b/c"}}
                                       << Params{} << -1;
    // In a query a plus stands for a space and a literal plus has to be written as %2B, so
    // "DPR+Reports" reads as "DPR Reports" and "%2B1" as "+1".
    QTest::newRow("query") << "/item/7?tab=notes&title=DPR+Reports&x=%2B1" << QStringList{"/item/:id"}
                           << Params{{"id", "7"}} << Params{{"tab", "notes"}, {"title", "DPR Reports"}, {"x", "+1"}}
                           << -1;
    QTest::newRow("fragment dropped") << "/login#top" << QStringList{"/login"} << Params{} << Params{} << -1;
    QTest::newRow("branch root") << "/list" << QStringList{"/list"} << Params{} << Params{} << 1;
    QTest::newRow("branch child") << "/list/5?sort=new" << QStringList{"/list", "/list/:id"} << Params{{"id", "5"}}
                                  << Params{{"sort", "new"}} << 1;
    QTest::newRow("literal child") << "/settings/profile" << QStringList{"/settings", "/settings/profile"} << Params{}
                                   << Params{} << 2;
    QTest::newRow("missing parameter") << "/item" << QStringList{} << Params{} << Params{} << -1;
    // An empty segment does not satisfy a parameter. The trailing slash accepted for /login/ gives
    // /item// no value for its id either.
    QTest::newRow("empty parameter") << "/item//" << QStringList{} << Params{} << Params{} << -1;
    QTest::newRow("extra segment") << "/item/1/2" << QStringList{} << Params{} << Params{} << -1;
    QTest::newRow("prefix letters") << "/logins" << QStringList{} << Params{} << Params{} << -1;
    QTest::newRow("relative") << "login" << QStringList{} << Params{} << Params{} << -1;
    QTest::newRow("unknown") << "/nope" << QStringList{} << Params{} << Params{} << -1;
}

void tst_Router::matching()
{
    QFETCH(QString, location);
    QFETCH(QStringList, patterns);
    // The alias is needed for the macro: written out, the comma in QHash<QString, QString> would
    // be taken as separating two macro arguments.
    QFETCH(Params, params);
    QFETCH(Params, query);
    QFETCH(int, branch);

    Fixture f;
    f.router->go(location);
    if (patterns.isEmpty()) {
        // An unmatched location still puts something in front, an error page, so currentPage() is
        // searched for the message while page() is null.
        QVERIFY(!f.page());
        QVERIFY(errorText(f.router->currentPage()).contains(QStringLiteral("There is no page at")));
        return;
    }
    TestPage *page = f.page();
    QVERIFY(page);
    QCOMPARE(page->match.pattern, patterns.last());
    QCOMPARE(page->match.params, params);
    QCOMPARE(page->match.query, query);
    // The pages of the outer routes sit beneath, each built from its own part.
    QCOMPARE(f.builds.size(), patterns.size());
    QCOMPARE(f.router->canPop(), patterns.size() > 1);
    if (branch >= 0) {
        QVERIFY(f.navigator);
        QCOMPARE(f.navigator->currentIndex(), branch);
    }
    // Popping reveals the outer page, whose match must be its own and not the inner one's. After
    // /list/5?sort=new it reports the plain location /list, without the id or the query.
    if (patterns.size() > 1) {
        f.router->pop();
        QCOMPARE(f.page()->match.pattern, patterns.first());
        QCOMPARE(f.page()->match.location, patterns.first());
    }
}

// Each row is checked in both directions, value to location and back. The unicode row shows
// percent-encoding of UTF-8 bytes: the rupee sign becomes the three bytes E2 82 B9, while the
// space before it becomes a plus.
void tst_Router::queryEncoding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("location");

    QTest::newRow("space as plus") << "/denied"
                                   << "DPR Reports"
                                   << "/denied?section=DPR+Reports";
    QTest::newRow("plus escaped") << "/denied"
                                  << "a+b"
                                  << "/denied?section=a%2Bb";
    QTest::newRow("separators escaped") << "/denied"
                                        << "x&y=z"
                                        << "/denied?section=x%26y%3Dz";
    QTest::newRow("unicode") << "/denied"
                             << "Gehalt ₹"
                             << "/denied?section=Gehalt+%E2%82%B9";
}

void tst_Router::queryEncoding()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, location);

    // Both calls are static and work on text alone, so no router is needed and the path does not
    // have to be in the route table.
    QCOMPARE(Router::locationOf(path, {{"section", value}}), location);
    QCOMPARE(Location::parse(location).queryValue(QStringLiteral("section")), value);
}

// The calls column counts how often the redirect is asked. Each hop asks once and the landing
// place is asked once more, so three steps take four calls: /a, /b, /c and /d, where the last
// gives no further redirect.
void tst_Router::redirects_data()
{
    QTest::addColumn<Params>("rules"); // path -> where it redirects
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("landing"); // empty: the error page
    QTest::addColumn<int>("calls");

    QTest::newRow("none") << Params{} << "/a"
                          << "/a" << 1;
    QTest::newRow("one step") << Params{{"/a", "/b"}} << "/a"
                              << "/b" << 2;
    QTest::newRow("three steps") << Params{{"/a", "/b"}, {"/b", "/c"}, {"/c", "/d"}} << "/a"
                                 << "/d" << 4;
    QTest::newRow("five steps") << Params{{"/a", "/b"}, {"/b", "/c"}, {"/c", "/d"}, {"/d", "/e"}, {"/e", "/f"}} << "/a"
                                << "/f" << 6;
    // The limit lies between this row and the one before. Five hops end at /f, where the sixth
    // call finds no rule; here the sixth call returns yet another location and the router gives
    // up. A loop uses up the same six calls.
    QTest::newRow("six steps") << Params{{"/a", "/b"}, {"/b", "/c"}, {"/c", "/d"},
                                         {"/d", "/e"}, {"/e", "/f"}, {"/f", "/login"}}
                               << "/a"
                               << "" << 6;
    QTest::newRow("loop") << Params{{"/a", "/b"}, {"/b", "/a"}} << "/a"
                          << "" << 6;
    // A redirect to the location already being visited counts as no redirect, so it costs one call
    // and does not run into the limit.
    QTest::newRow("to itself") << Params{{"/a", "/a"}} << "/a"
                               << "/a" << 1;
    QTest::newRow("into a shell branch") << Params{{"/", "/list/3"}} << "/"
                                         << "/list/3" << 2;
    // The redirect target is itself put to the redirect before matching fails, which accounts for
    // the second call.
    QTest::newRow("to nowhere") << Params{{"/a", "/nope"}} << "/a"
                                << "" << 2;
}

void tst_Router::redirects()
{
    QFETCH(Params, rules);
    QFETCH(QString, start);
    QFETCH(QString, landing);
    QFETCH(int, calls);

    // go and push must treat redirects alike, so each row runs once with either verb on a fresh
    // fixture. The operation is passed to QVERIFY2 so that a failure tells which of the two it
    // was.
    for (const QString &op : {QStringLiteral("go"), QStringLiteral("push")}) {
        Fixture f;
        int made = 0;
        f.router->setRedirect([&](const RouteState &state) -> std::optional<QString> {
            ++made;
            if (auto it = rules.constFind(state.path); it != rules.cend())
                return *it;
            return std::nullopt;
        });
        f.run(op + QLatin1Char(' ') + start);
        QCOMPARE(made, calls);
        if (landing.isEmpty()) {
            QVERIFY2(!f.page(), qPrintable(op));
            QVERIFY(!errorText(f.router->currentPage()).isEmpty());
        } else {
            QVERIFY2(f.page(), qPrintable(op));
            QCOMPARE(f.router->location(), landing);
        }
        // Pages of the locations passed through are never built.
        QCOMPARE(f.builds.contains(start), landing == start);
    }
}

// Models a session guard: signed out, everything leads to /login; signed in, /login leads to
// /home. The redirect reads signedIn by reference, so changing the variable has no effect until
// reevaluate() or the next navigation asks again.
void tst_Router::reevaluateFollowsTheSession()
{
    Fixture f;
    bool signedIn = true;
    f.router->setRedirect([&](const RouteState &state) -> std::optional<QString> {
        if (!signedIn && state.path != QLatin1String("/login"))
            return QStringLiteral("/login");
        if (signedIn && state.path == QLatin1String("/login"))
            return QStringLiteral("/home");
        return std::nullopt;
    });
    // The running count shows when listeners are told: once for the go and once for each
    // reevaluation that moves. The reevaluation without a change and the push redirected to the
    // location already shown add nothing.
    QSignalSpy changes(f.router.get(), &Router::locationChanged);

    f.router->go(QStringLiteral("/list/4"));
    QCOMPARE(f.router->location(), QStringLiteral("/list/4"));
    QPointer<QWidget> detail = f.router->currentPage();

    f.router->reevaluate(); // nothing changed: the page stays as it is
    QCOMPARE(f.router->currentPage(), detail.data());
    QCOMPARE(changes.size(), 1);

    signedIn = false;
    f.router->reevaluate();
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    QVERIFY(!f.router->canPop());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().first().toString(), QStringLiteral("/login"));

    // A push goes through the redirect as well.
    f.router->push(QStringLiteral("/item/1"));
    QCOMPARE(f.router->location(), QStringLiteral("/login"));
    QVERIFY(!f.router->canPop());

    signedIn = true;
    f.router->reevaluate();
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
    QCOMPARE(changes.size(), 3);
}

// Each sequence starts with a go, which guarantees at least one location change for the check on
// the last signal. canPop tells whether a page lies beneath within reach of pop, not whether other
// branches hold pages.
void tst_Router::goPushPop_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("canPop");

    QTest::newRow("go replaces") << QStringList{"go /login", "go /item/1"} << "/item/1" << false;
    QTest::newRow("push stacks") << QStringList{"go /login", "push /item/1"} << "/item/1" << true;
    QTest::newRow("pop returns") << QStringList{"go /login", "push /item/1", "pop"} << "/login" << false;
    QTest::newRow("push twice, pop once") << QStringList{"go /a", "push /b", "push /c", "pop"} << "/b" << true;
    QTest::newRow("pop at the root") << QStringList{"go /login", "pop"} << "/login" << false;
    QTest::newRow("push inside a branch") << QStringList{"go /list", "push /list/3"} << "/list/3" << true;
    QTest::newRow("pop inside a branch") << QStringList{"go /list", "push /list/3", "pop"} << "/list" << false;
    QTest::newRow("page above a shell") << QStringList{"go /home", "push /item/1"} << "/item/1" << true;
    QTest::newRow("pop back to the shell") << QStringList{"go /home", "push /item/1", "pop"} << "/home" << false;
    QTest::newRow("go from above a shell")
        << QStringList{"go /home", "push /item/1", "go /settings"} << "/settings" << false;
    // Pushing a page of another branch makes it poppable, even though the sequence started from
    // that shell's home page.
    QTest::newRow("push another branch's page") << QStringList{"go /home", "push /list/2"} << "/list/2" << true;
    QTest::newRow("go drops pushed pages")
        << QStringList{"go /list", "push /list/3", "push /list/4", "go /list"} << "/list" << false;
}

// After the commands, four views of the same state must agree: the router's location, the match
// held by the page in front, the last location signalled, and the widget tree under the router's
// view.
void tst_Router::goPushPop()
{
    QFETCH(QStringList, ops);
    QFETCH(QString, location);
    QFETCH(bool, canPop);

    Fixture f;
    QSignalSpy changes(f.router.get(), &Router::locationChanged);
    for (const QString &op : ops)
        f.run(op);
    QCOMPARE(f.router->location(), location);
    QCOMPARE(f.page()->match.location, location);
    QCOMPARE(f.router->canPop(), canPop);
    QCOMPARE(changes.last().first().toString(), location);
    QVERIFY(f.router->view()->isAncestorOf(f.page()));
}

// The wait is tied to the life of the pushed page, not to its visibility. Covering it with /b
// leaves the wait pending, and popping /b merely shows it again; only its own pop or a go that
// drops it ends the wait.
void tst_Router::pushAndWaitEndsWithThePage_data()
{
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("done");

    QTest::newRow("still shown") << QStringList{} << false;
    QTest::newRow("popped") << QStringList{"pop"} << true;
    QTest::newRow("covered by another") << QStringList{"push /b"} << false;
    QTest::newRow("shown again") << QStringList{"push /b", "pop"} << false;
    QTest::newRow("popped after the other") << QStringList{"push /b", "pop", "pop"} << true;
    QTest::newRow("replaced by a go") << QStringList{"go /login"} << true;
}

void tst_Router::pushAndWaitEndsWithThePage()
{
    QFETCH(QStringList, after);
    QFETCH(bool, done);

    bool finished = false; // outlives the router, whose end resumes the wait
    Fixture f;
    f.run(QStringLiteral("go /a"));
    // The push takes effect before runDetached returns, which the location check on the next line
    // relies on, while the coroutine stays suspended.
    runDetached(nullptr, pushAndMark(f.router.get(), QStringLiteral("/item/1"), &finished));
    QCOMPARE(f.router->location(), QStringLiteral("/item/1"));
    for (const QString &op : after)
        f.run(op);
    // A page that goes is deleted later; one that stays is never deleted.
    if (done)
        QTRY_VERIFY(finished);
    else
        QVERIFY(!finished);
    // The router's end takes its pages along and ends the wait too: no caller
    // is left suspended for good.
    f.router.reset();
    QVERIFY(finished);
}

// Text typed into a field serves as the mark of identity: a rebuilt page would come back with an
// empty field. The window has to be shown, since visibility is checked and real mouse and key
// events are sent.
void tst_Router::branchesKeepTheirPages()
{
    Fixture f;
    f.router->view()->resize(480, 320);
    f.router->view()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.router->view()));

    f.router->go(QStringLiteral("/list/3"));
    // QPointer becomes null when the page is deleted, so the test can tell a hidden page from a
    // deleted one and can wait at the end for the popped page to go.
    QPointer<TestPage> detail = f.page();
    QTest::keyClicks(detail->edit, QStringLiteral("half-typed note"));

    // Through the shell's own buttons, as a user would.
    QTest::mouseClick(f.shellButtons[2], Qt::LeftButton);
    QCOMPARE(f.router->location(), QStringLiteral("/settings"));
    QCOMPARE(f.navigator->currentIndex(), 2);
    QVERIFY(!detail->isVisible());
    QTest::keyClicks(f.page()->edit, QStringLiteral("other"));
    f.router->push(QStringLiteral("/settings/profile"));

    QTest::mouseClick(f.shellButtons[1], Qt::LeftButton);
    QCOMPARE(f.router->location(), QStringLiteral("/list/3"));
    QCOMPARE(f.page(), detail.data());
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->edit->text(), QStringLiteral("half-typed note"));
    QVERIFY(f.router->canPop());

    // A go into another branch keeps this one too.
    f.router->go(QStringLiteral("/home"));
    f.router->go(QStringLiteral("/settings/profile"));
    // By now the other two branches have been in front through go. Switching back without the
    // reset flag must still find the detail page on top of its branch, with its text intact.
    f.navigator->goBranch(1);
    QCOMPARE(f.page(), detail.data());
    QCOMPARE(detail->edit->text(), QStringLiteral("half-typed note"));
    f.router->pop();
    QCOMPARE(f.router->location(), QStringLiteral("/list"));
    QTRY_VERIFY(!detail); // the popped page is gone
}

// The followed page is the detail page at /list/3. What varies is how it leaves the front:
// covered, switched away from, popped or dropped; the location reported for it is the same in
// every case.
void tst_Router::pagesOutOfSightKeepTheirLocation_data()
{
    QTest::addColumn<QStringList>("ops"); // after "go /list/3", which shows the page followed
    QTest::addColumn<bool>("inFront");    // the followed page is the one shown
    QTest::addColumn<QString>("located"); // where the router says it is (empty: nowhere)
    QTest::newRow("in front") << QStringList{} << true << u"/list/3"_qs;
    QTest::newRow("another branch in front") << QStringList{u"branch 2"_qs} << false << u"/list/3"_qs;
    QTest::newRow("a page pushed above") << QStringList{u"push /a"_qs} << false << u"/list/3"_qs;
    // Left by Back: until it is deleted, it is a page out of sight, not one shown.
    QTest::newRow("popped") << QStringList{u"pop"_qs} << false << u"/list/3"_qs;
    QTest::newRow("dropped by a go") << QStringList{u"go /list"_qs} << false << u"/list/3"_qs;
    QTest::newRow("its shell left for a page of its own") << QStringList{u"go /a"_qs} << false << u"/list/3"_qs;
}

// Where the router says a page is, as a write's late outcome asks it: a page
// still in a stack is found there; a page the router let go of is found
// where it was until it is deleted, never taken for the page in front.
void tst_Router::pagesOutOfSightKeepTheirLocation()
{
    QFETCH(QStringList, ops);
    QFETCH(bool, inFront);
    QFETCH(QString, located);
    Fixture f;
    f.router->go(u"/list/3"_qs);
    QPointer<TestPage> page = f.page();
    QVERIFY(page);
    for (const QString &op : ops)
        f.run(op);
    // Nothing deleted yet: the deferred deletion comes on a later turn.
    QVERIFY(page);
    QCOMPARE(f.router->currentPage() == page.data(), inFront);
    // Asked once through a widget inside the page and once through the page itself, as callers may
    // hold either. value_or turns a missing answer into an empty string, so it would show up as a
    // mismatch.
    QCOMPARE(f.router->locationOfPageHolding(page->edit).value_or(QString()), located);
    QCOMPARE(f.router->locationOfPageHolding(page).value_or(QString()), located);
}

void tst_Router::branchResetClosesInnerPages()
{
    Fixture f;
    f.router->go(QStringLiteral("/list/3"));
    QPointer<QWidget> detail = f.router->currentPage();
    // Leaves the list branch first, so that the reset arrives together with a switch. The part
    // further down resets a branch that is already in front.
    f.navigator->goBranch(0);
    f.navigator->goBranch(1, true);
    QCOMPARE(f.router->location(), QStringLiteral("/list"));
    QVERIFY(!f.router->canPop());
    QTRY_VERIFY(!detail);

    // Tapping the destination already in front does the same.
    f.router->push(QStringLiteral("/list/8"));
    // Finds the root page by its object name, the route pattern "/list". The pushed detail page on
    // top of it is named "/list/:id" and cannot be picked up by mistake.
    QPointer<TestPage> root = dynamic_cast<TestPage *>(f.navigator->findChild<QWidget *>(QStringLiteral("/list")));
    QVERIFY(root);
    QTest::mouseClick(f.shellButtons[1], Qt::LeftButton);
    QCOMPARE(f.router->location(), QStringLiteral("/list"));
    QCOMPARE(f.page(), root.data()); // the root page itself is kept
}

// shownAgain is for a page that has been seen before and returns through a branch switch. A first
// showing, a switch to the branch already in front, and a pop that uncovers a page must all leave
// the counter alone.
void tst_Router::shownAgainOnlyAfterAnotherBranch()
{
    Fixture f;
    f.router->go(QStringLiteral("/home"));
    QPointer<TestPage> home = f.page();
    f.router->go(QStringLiteral("/list/5")); // the list page is built beneath, never shown
    QPointer<TestPage> detail = f.page();
    QCOMPARE(home->shownAgainCalls, 0);
    QCOMPARE(detail->shownAgainCalls, 0);

    f.navigator->goBranch(0);
    QCOMPARE(home->shownAgainCalls, 1);
    f.navigator->goBranch(0); // already in front: not "again"
    QCOMPARE(home->shownAgainCalls, 1);

    f.navigator->goBranch(1);
    QCOMPARE(detail->shownAgainCalls, 1);
    f.router->pop(); // first showing of the list page
    TestPage *list = f.page();
    QCOMPARE(list->match.location, QStringLiteral("/list"));
    QCOMPARE(list->shownAgainCalls, 0);

    // A page pushed over the shell and popped is not another branch.
    f.router->push(QStringLiteral("/item/1"));
    f.router->pop();
    QCOMPARE(list->shownAgainCalls, 0);

    // The settings page appears here for the first time, so its counter stays 0. Returning to
    // branch 1 then counts for the list page, which has been in front since the pop, and not for
    // the home page.
    f.navigator->goBranch(2);
    QCOMPARE(f.page()->shownAgainCalls, 0);
    f.navigator->goBranch(1);
    QCOMPARE(list->shownAgainCalls, 1);
    QCOMPARE(home->shownAgainCalls, 1);
}

// A go to the same route with other parameters or another query reuses the page and calls
// setRouteArgs once. An identical location calls nothing, and a push builds a second page even for
// the same route.
void tst_Router::liveArgs_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<bool>("samePage");
    QTest::addColumn<int>("argsCalls");
    QTest::addColumn<Params>("params");
    QTest::addColumn<Params>("query");

    QTest::newRow("new parameter") << QStringList{"go /item/1", "go /item/2"} << true << 1 << Params{{"id", "2"}}
                                   << Params{};
    QTest::newRow("new query") << QStringList{"go /item/1", "go /item/1?tab=notes"} << true << 1 << Params{{"id", "1"}}
                               << Params{{"tab", "notes"}};
    QTest::newRow("same location") << QStringList{"go /item/1", "go /item/1"} << true << 0 << Params{{"id", "1"}}
                                   << Params{};
    QTest::newRow("child in a branch") << QStringList{"go /list/1", "go /list/2"} << true << 1 << Params{{"id", "2"}}
                                       << Params{};
    // Going to /home keeps the detail page in its branch, so the later go to /list/9 finds it
    // again and passes it the new id and query. A top-level page has no such keeper, as the "other
    // route" row shows.
    QTest::newRow("child after a branch switch") << QStringList{"go /list/1", "go /home", "go /list/9?x=1"} << true << 1
                                                 << Params{{"id", "9"}} << Params{{"x", "1"}};
    QTest::newRow("push builds a new page")
        << QStringList{"go /item/1", "push /item/2"} << false << 0 << Params{{"id", "2"}} << Params{};
    QTest::newRow("other route") << QStringList{"go /item/1", "go /login", "go /item/2"} << false << 0
                                 << Params{{"id", "2"}} << Params{};
}

void tst_Router::liveArgs()
{
    QFETCH(QStringList, ops);
    QFETCH(bool, samePage);
    QFETCH(int, argsCalls);
    QFETCH(Params, params);
    QFETCH(Params, query);

    Fixture f;
    f.run(ops.first());
    // Held in a QPointer so that a first page already deleted compares as null. With a raw
    // pointer, a new page allocated at the same address could pass for the old one.
    QPointer<TestPage> first = f.page();
    for (const QString &op : ops.mid(1))
        f.run(op);
    TestPage *page = f.page();
    QCOMPARE(page == first.data(), samePage);
    QCOMPARE(page->argsCalls, argsCalls);
    QCOMPARE(page->match.params, params);
    QCOMPARE(page->match.query, query);
    QCOMPARE(page->match.location, f.router->location());
}

void tst_Router::overlayBlocksThePagesBeneath()
{
    Fixture f;
    QWidget *view = f.router->view();
    view->resize(480, 320);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    f.router->go(QStringLiteral("/login"));
    TestPage *page = f.page();
    page->edit->setFocus();
    QTRY_VERIFY(page->edit->hasFocus());

    auto *lock = new QWidget;
    auto *lockLayout = new QVBoxLayout(lock);
    auto *lockEdit = new QLineEdit(lock);
    auto *unlock = new QPushButton(QStringLiteral("Unlock"), lock);
    lockLayout->addWidget(new QLabel(QStringLiteral("Locked"), lock));
    lockLayout->addWidget(lockEdit);
    lockLayout->addWidget(unlock);
    lock->setAutoFillBackground(true);
    // Setting the overlay must at once cover the whole view and move the focus away from the page,
    // here to the overlay's own field. Were the focus left behind, keystrokes would still reach
    // the page underneath.
    f.router->setOverlay(lock);
    QCOMPARE(f.router->overlay(), lock);
    QCOMPARE(lock->geometry(), view->rect());
    QVERIFY(!page->edit->hasFocus());
    QVERIFY(lockEdit->hasFocus());
    view->grab().save(QStringLiteral("router-overlay.png"));

    // Clicks at the page's widgets reach the overlay; typing and tabbing stay in it.
    const QPoint buttonCentre = page->button->mapTo(view, page->button->rect().center());
    // The first click goes to whatever widget lies topmost at the button's centre; the second
    // names the covered button directly. Neither may count as a press.
    QTest::mouseClick(view->childAt(buttonCentre), Qt::LeftButton);
    QTest::mouseClick(page->button, Qt::LeftButton);
    QCOMPARE(page->presses, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
    QCOMPARE(page->edit->text(), QString());
    // The overlay has two controls that take focus, so four Tabs run past its last one. Focus that
    // could escape into the page would do so within these steps.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(lock->isAncestorOf(QApplication::focusWidget()));
    }
    QVERIFY(!page->edit->hasFocus());

    // Resizing keeps it covering everything; navigation beneath goes on.
    view->resize(600, 400);
    QCOMPARE(lock->geometry(), view->rect());
    f.router->go(QStringLiteral("/home"));
    f.router->go(QStringLiteral("/login"));
    QVERIFY(lock->isVisible());
    // Fetched anew because the go to /home dropped the earlier login page and the next go built
    // another one; the old pointer must not be used from here on.
    page = f.page();

    f.router->clearOverlay();
    QTRY_VERIFY(!f.router->overlay());
    QVERIFY(!lock->isVisible());
    QTest::mouseClick(page->button, Qt::LeftButton);
    QCOMPARE(page->presses, 1);
}

void tst_Router::backAsksThePage()
{
    Fixture f;
    QWidget *view = f.router->view();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    f.router->go(QStringLiteral("/a"));
    f.router->push(QStringLiteral("/b"));
    f.page()->edit->setFocus();
    QTRY_VERIFY(f.page()->edit->hasFocus());

    // The page in front now refuses, so back() must leave /b in place. The pop that follows does
    // not ask and uncovers /a.
    f.page()->backAllowed = false;
    f.router->back();
    QCOMPARE(f.router->location(), QStringLiteral("/b"));
    f.router->pop(); // code may still pop
    QCOMPARE(f.router->location(), QStringLiteral("/a"));

    f.router->push(QStringLiteral("/c"));
    f.page()->edit->setFocus();
    QTRY_VERIFY(f.page()->edit->hasFocus());
    f.router->setOverlay(new QLineEdit);
    // The key is sent to the widget holding the focus, which is now the overlay's field, so the
    // shortcut is tried just as a user would trigger it. After clearOverlay the same key has to
    // reach the router again and pop /c.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Back);
    QCOMPARE(f.router->location(), QStringLiteral("/c")); // not while locked
    f.router->clearOverlay();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Back);
    QCOMPARE(f.router->location(), QStringLiteral("/a"));
}

void tst_Router::reentrantNavigationIsQueued_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("from a page builder") << "builder";
    QTest::newRow("from a redirect") << "redirect";
    QTest::newRow("from a location handler") << "signal";
    QTest::newRow("from an argument setter") << "setter";
}

// Issues a push of /c from inside a running navigation, at four different moments. The event list
// records the order: "request returned" must come before "build /c", which proves that the push
// was put off and not carried out inside the call.
void tst_Router::reentrantNavigationIsQueued()
{
    QFETCH(QString, source);

    Fixture f;
    QStringList events;
    // Makes the nested push happen only once. In the "signal" case the final pop returns to /b and
    // announces it again, and without this flag that would push /c a second time.
    bool fired = false;
    auto nested = [&] {
        if (fired)
            return;
        fired = true;
        events.append(QStringLiteral("request /c"));
        f.router->push(QStringLiteral("/c"));
        events.append(QStringLiteral("request returned"));
    };
    f.onBuild = [&](const RouteMatch &match) {
        events.append(QStringLiteral("build ") + match.location);
        if (source == QLatin1String("builder") && match.location == QLatin1String("/b"))
            nested();
    };
    if (source == QLatin1String("redirect")) {
        f.router->setRedirect([&](const RouteState &state) -> std::optional<QString> {
            if (state.path == QLatin1String("/b"))
                nested();
            return std::nullopt;
        });
    }
    if (source == QLatin1String("signal")) {
        connect(f.router.get(), &Router::locationChanged, this, [&](const QString &location) {
            events.append(QStringLiteral("changed ") + location);
            if (location == QLatin1String("/b"))
                nested();
        });
    }
    f.router->go(QStringLiteral("/item/1"));
    // The setter is only called on a page that already exists, so this case first shows /item/1
    // and then goes to /item/2, which reuses the page and hands it new arguments. The other cases
    // navigate to /b.
    if (source == QLatin1String("setter"))
        f.page()->onArgs = [&](const RouteMatch &) { nested(); };
    f.router->go(source == QLatin1String("setter") ? QStringLiteral("/item/2") : QStringLiteral("/b"));

    // The nested request returns at once and is applied after the running one.
    QVERIFY(fired);
    const qsizetype returned = events.indexOf(QStringLiteral("request returned"));
    const qsizetype builtC = events.indexOf(QStringLiteral("build /c"));
    QVERIFY2(returned >= 0 && builtC > returned, qPrintable(events.join(", ")));
    QCOMPARE(f.maxBuildDepth, 1);
    QCOMPARE(f.router->location(), QStringLiteral("/c"));
    QVERIFY(f.router->canPop());
    // Popping /c must reveal the target of the outer navigation, which shows that it was completed
    // and stayed on the stack beneath the queued push.
    f.router->pop();
    QCOMPARE(f.router->location(),
             source == QLatin1String("setter") ? QStringLiteral("/item/2") : QStringLiteral("/b"));
}

// keepsPages separates failures found before any page was touched, such as no match or a redirect
// loop, from those raised while building. After the latter there is nothing to pop back to.
void tst_Router::failuresBecomeAnErrorPage_data()
{
    QTest::addColumn<QString>("table"); // "fixture", or a table of its own
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keepsPages");

    // The message shows the location re-encoded, so the angle brackets and the slash in the query
    // appear as %3C, %3E and %2F.
    QTest::newRow("no route") << "fixture"
                              << "/nope?x=<b>1</b>"
                              << "There is no page at /nope?x=%3Cb%3E1%3C%2Fb%3E." << true;
    QTest::newRow("redirect loop") << "fixture"
                                   << "/e"
                                   << "Too many redirects from /e." << true;
    QTest::newRow("builder throws") << "fixture"
                                    << "/broken"
                                    << "Broken page" << false;
    QTest::newRow("builder gives nothing") << "fixture"
                                           << "/null"
                                           << "The page at /null could not be built." << false;
    QTest::newRow("own error page") << "errorPage"
                                    << "/nope"
                                    << "custom: There is no page at /nope." << true;
    QTest::newRow("shell frame without branches") << "badShell"
                                                  << "/home"
                                                  << "The shell frame does not hold its branches." << false;
}

void tst_Router::failuresBecomeAnErrorPage()
{
    QFETCH(QString, table);
    QFETCH(QString, location);
    QFETCH(QString, message);
    QFETCH(bool, keepsPages);

    Fixture f;
    // The custom tables replace the fixture's router altogether. They need a /login route of their
    // own, because the test starts from that page whatever the table.
    if (table != QLatin1String("fixture")) {
        RouteTable own;
        own.add(Route{QStringLiteral("/login"), [](const RouteMatch &m) { return new TestPage(m); }, {}});
        if (table == QLatin1String("errorPage")) {
            own.errorPage = [](const RouteError &error) {
                auto *label = new QLabel(QStringLiteral("custom: ") + error.message);
                label->setTextFormat(Qt::PlainText);
                return label;
            };
        } else {
            // A shell whose frame builder ignores the navigator it is given. As the branches then
            // have no place in the frame, the router is expected to report it rather than show a
            // shell without pages.
            own.add(ShellRoute{
                [](ShellNavigator *, int) { return new QLabel(QStringLiteral("no branches")); },
                {ShellBranch{{Route{QStringLiteral("/home"), [](const RouteMatch &m) { return new TestPage(m); }, {}}},
                             {}}}});
        }
        f.router = std::make_unique<Router>(std::move(own));
    }
    // Set after the router may have been replaced, since the redirect belongs to the router
    // object. /e and /f point at each other to produce the redirect loop.
    f.router->setRedirect([](const RouteState &state) -> std::optional<QString> {
        if (state.path == QLatin1String("/e"))
            return QStringLiteral("/f");
        if (state.path == QLatin1String("/f"))
            return QStringLiteral("/e");
        return std::nullopt;
    });
    f.router->go(QStringLiteral("/login"));
    QPointer<TestPage> login = f.page();
    QTest::keyClicks(login->edit, QStringLiteral("unsaved"));
    f.router->push(location);

    QVERIFY(!f.page());
    QWidget *error = f.router->currentPage();
    QVERIFY(error);
    // findChildren does not include the widget it is called on. The custom error page is a bare
    // QLabel, so it is added by hand; the standard page holds its label as a child. Either way
    // exactly one label must result.
    QList<QLabel *> labels = error->findChildren<QLabel *>();
    if (auto *label = qobject_cast<QLabel *>(error))
        labels.append(label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), message);
    // Text from the location is never read as markup.
    QCOMPARE(labels.first()->textFormat(), Qt::PlainText);

    // A failure found before anything changed leaves the pages beneath as they were.
    QCOMPARE(f.router->canPop(), keepsPages);
    if (keepsPages) {
        // The second failure replaces the first error page instead of stacking on it, so a single
        // pop is enough to get back to the login page with its typed text.
        f.router->push(QStringLiteral("/nope/again")); // one error page at a time
        f.router->pop();
        QCOMPARE(f.page(), login.data());
        QCOMPARE(login->edit->text(), QStringLiteral("unsaved"));
        QVERIFY(!f.router->canPop());
    }

    f.router->go(QStringLiteral("/login"));
    QVERIFY(f.page());
}

void tst_Router::transitionsFadeThroughUnlessMotionIsReduced()
{
    Fixture f;
    bool reduced = false;
    // Passes a function rather than a fixed value, so that flipping the local variable later in
    // the test takes effect at the next navigation without another call to the router.
    f.router->setReducedMotion(std::function<bool()>([&] { return reduced; }));
    QWidget *view = f.router->view();
    view->resize(480, 320);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QSignalSpy finished(f.router.get(), &Router::transitionFinished);

    f.router->go(QStringLiteral("/login"));
    f.router->go(QStringLiteral("/item/1"));
    auto *fade = view->findChild<FadeThrough *>();
    QVERIFY(fade);
    // The fade belongs to the same parent as the incoming page, so it covers just the area whose
    // pages are being exchanged.
    QCOMPARE(fade->parentWidget(), f.router->currentPage()->parentWidget());
    {
        // The pictures stand at fixed moments of the fade.
        test::ManualAnimationDriver driver;
        // Added up, the steps reach one fifth of the duration, then about 53 percent (1/5 + 1/3 =
        // 8/15), and finally a point beyond the end, so the fade can complete.
        driver.advance(FadeThrough::durationMs / 5);
        view->grab().save(QStringLiteral("router-fade-out.png"));
        driver.advance(FadeThrough::durationMs / 3);
        view->grab().save(QStringLiteral("router-fade-in.png"));
        driver.advance(FadeThrough::durationMs);
    }
    QTRY_VERIFY(!finished.isEmpty());
    QTRY_VERIFY(!view->findChild<FadeThrough *>());

    // Within a shell only the branch area fades; the frame's buttons stay.
    f.router->go(QStringLiteral("/home"));
    // wait() counts only signals that arrive while it runs, so it cannot be satisfied by the
    // finish of the first transition, which the spy has already recorded.
    QVERIFY(finished.wait(2000));
    QTRY_VERIFY(!view->findChild<FadeThrough *>());
    f.navigator->goBranch(1);
    fade = view->findChild<FadeThrough *>();
    QVERIFY(fade);
    QCOMPARE(fade->parentWidget(), f.navigator);
    QVERIFY(finished.wait(2000));

    // A navigation during a transition ends the running one.
    f.router->go(QStringLiteral("/a"));
    f.router->go(QStringLiteral("/b"));
    // Polled, because the fade that was cut short may still exist for a moment. Once things
    // settle, only the one for /b may be left.
    QTRY_COMPARE(view->findChildren<FadeThrough *>().size(), 1);

    reduced = true;
    // The count is taken before the last go because the spy is far from empty by now. It has to
    // grow even though this change may not fade, so code waiting for transitionFinished is not
    // left hanging when motion is reduced.
    const qsizetype before = finished.size();
    f.router->go(QStringLiteral("/c"));
    QTRY_VERIFY(!view->findChild<FadeThrough *>());
    QVERIFY(finished.size() > before);
    QCOMPARE(f.router->location(), QStringLiteral("/c"));
}

// Where the keyboard's focus goes as pages change: into the page in front
// when it was in the page that went, back onto the control that opened a
// sub-page when that page is shown again, and into the new section's page
// when a section was chosen on the navigation.
void tst_Router::focusFollowsThePage_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("focused");
    QTest::newRow("a pushed page takes it")
        << QStringList{u"go /list"_qs, u"focus button"_qs, u"push /list/3"_qs} << u"edit"_qs;
    QTest::newRow("popped: back on the opener")
        << QStringList{u"go /list"_qs, u"focus button"_qs, u"push /list/3"_qs, u"pop"_qs} << u"button"_qs;
    // After the pop, the profile page is in front again and the focus belongs on its button. The
    // settings page beneath also had its button focused, but that memory is not the one due here.
    QTest::newRow("two deep and back")
        << QStringList{u"go /settings"_qs, u"focus button"_qs, u"push /settings/profile"_qs,
                       u"focus button"_qs, u"push /a"_qs,      u"pop"_qs}
        << u"button"_qs;
    QTest::newRow("opener's field") << QStringList{u"go /a"_qs, u"focus edit"_qs, u"push /b"_qs, u"pop"_qs}
                                    << u"edit"_qs;
    QTest::newRow("go to another page") << QStringList{u"go /a"_qs, u"focus button"_qs, u"go /b"_qs} << u"edit"_qs;
    QTest::newRow("a section chosen on the navigation: its page's first control")
        << QStringList{u"go /home"_qs, u"nav 1"_qs} << u"edit"_qs;
    // With the opener hidden, the focus cannot go back to it and has to fall to the field, the
    // page's first control, rather than being lost.
    QTest::newRow("opener hidden meanwhile: the page's first control")
        << QStringList{u"go /list"_qs, u"focus button"_qs, u"push /list/3"_qs, u"hide opener"_qs, u"pop"_qs}
        << u"edit"_qs;
}

// Steps that concern focus are handled here; anything else is passed on to the fixture's command
// runner. The window must be active, not merely visible, because QApplication::focusWidget()
// depends on it.
void tst_Router::focusFollowsThePage()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, focused);
    Fixture f;
    f.router->view()->resize(480, 320);
    f.router->view()->show();
    f.router->view()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.router->view()));
    QPointer<TestPage> opener;
    for (const QString &step : steps) {
        if (step == u"focus button"_qs) {
            // Remembers the page whose button was focused last, so that "hide opener" can still
            // reach it after another page has been pushed on top.
            opener = f.page();
            f.page()->button->setFocus(Qt::TabFocusReason);
        } else if (step == u"focus edit"_qs) {
            f.page()->edit->setFocus(Qt::TabFocusReason);
        } else if (step.startsWith(u"nav "_qs)) {
            QPushButton *nav = f.shellButtons[step.section(u' ', 1).toInt()];
            nav->setFocus(Qt::TabFocusReason);
            // As the program's navigation items say they show the focus ring.
            nav->setProperty("vuv.focusShown", true);
            // Space activates the button from the keyboard, so the branch switch runs through the
            // same clicked handler as a mouse press, with the focus starting on the navigation
            // rather than in a page.
            QTest::keyClick(nav, Qt::Key_Space);
        } else if (step == u"hide opener"_qs) {
            opener->button->hide();
        } else {
            f.run(step);
        }
    }
    // The expected widget is looked up only after all steps, on the page then in front. The casts
    // give the branches of the conditional a common type, as a QLineEdit pointer and a QPushButton
    // pointer do not convert to each other.
    QWidget *want = focused == u"edit"_qs     ? static_cast<QWidget *>(f.page()->edit)
                    : focused == u"button"_qs ? static_cast<QWidget *>(f.page()->button)
                                              : f.shellButtons[focused.section(u' ', 1).toInt()];
    QCOMPARE(QApplication::focusWidget(), want);
}

// Supplies main() with an application object and runs the slots. The test class is declared in
// this source file, so the moc output has to be included after it for its Q_OBJECT definitions to
// be compiled.
QTEST_MAIN(tst_Router)
#include "tst_router.moc"
