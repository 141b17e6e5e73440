/*
 * Checks the staff page at /hr/more: the links and draft tag for each role and payroll summary,
 * where links lead, and that the text fits and the page matches its stored pictures. Each test
 * builds a Harness, which starts a local server, replaces the dashboard summary and routes the
 * page through recorded(), so g_page points at the page under test. Harness::open() has to succeed
 * before a test reads g_page. The theme is shared by the whole process, so the tests that turn it
 * dark set it back to light at the end.
 */
#include "../StaffFixture.h"

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "QuietStage.h"
#include "features/staff/more_screen/MoreLink.h"
#include "features/staff/more_screen/MoreScreen.h"
#include "features/staff/providers/StaffProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/StateCard.h"
#include "ui/VuvPill.h"

#include <QJsonArray>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

QPointer<MoreScreen> g_page;

// The frame's page builder. A later call replaces g_page, so the tests look at the page built
// last.
QWidget *recorded(const RouteMatch &)
{
    g_page = new MoreScreen;
    return g_page;
}

enum class Summary { draft, finalised, failed };

// The error is thrown inside the coroutine, so it reaches whoever awaits the summary, as a failed
// request would, and not the code that sets up the override.
Override dashboard(Summary kind)
{
    return hrDashboardProvider.overrideWith([kind](Ref) -> QCoro::Task<DashboardSummary> {
        if (kind == Summary::failed)
            throw NetworkError(u"Can't reach the server. Check your connection."_s);
        DashboardSummary d;
        d.payrollMonth = u"2025-03"_s;
        d.payrollStatus = kind == Summary::draft ? PayrollStatus::draft : PayrollStatus::finalised;
        co_return d;
    });
}

struct Harness
{
    // Members are destroyed in reverse order: the frame goes first, while the server and stage it
    // ran on still exist.
    QuietStage stage;
    TestServer server;
    std::unique_ptr<StaffFrame> frame;

    Harness(Role role, Summary summary)
    {
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        frame = std::make_unique<StaffFrame>(server.url(), u"/hr/more"_s, &recorded,
                                             QList<Override>{dashboard(summary)}, role);
    }
    // Returns false when the frame doesn't open or no page was built. The wait runs the event loop
    // in 5 ms steps for up to 5 s, as the page and its account card may come later than the route.
    bool open(int width = 400)
    {
        if (!frame->open(u"/hr/more"_s, width, 820))
            return false;
        QDeadlineTimer deadline(5000);
        while (!(g_page && g_page->accountCard()->isVisible()) && !deadline.hasExpired())
            QTest::qWait(5);
        frame->settle();
        return g_page;
    }
};

// Holds the listed links only, in page order; the account card's own MoreLink isn't among them.
QStringList titles()
{
    QStringList out;
    for (MoreLink *l : g_page->links())
        out << l->title();
    return out;
}

} // namespace

class tst_MorePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void entries_data();
    void entries();
    void linksGo();
    void linesShowWhole_data();
    void linesShowWhole();
    void renders_data();
    void renders();
};

void tst_MorePage::entries_data()
{
    // Both enums travel as int and are cast back in entries().
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("summary");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("draft");
    const QStringList three{u"Payroll"_s, u"Tools"_s, u"Settings"_s};
    QTest::newRow("hr") << int(Role::hr) << int(Summary::draft) << three << true;
    QTest::newRow("admin, finalised") << int(Role::admin) << int(Summary::finalised)
                                      << (three + QStringList{u"Users"_s}) << false;
    QTest::newRow("admin, draft") << int(Role::admin) << int(Summary::draft) << (three + QStringList{u"Users"_s})
                                  << true;
    // A failed summary hides the tag but leaves the links as they are.
    QTest::newRow("summary failed") << int(Role::admin) << int(Summary::failed) << (three + QStringList{u"Users"_s})
                                    << false;
}

void tst_MorePage::entries()
{
    QFETCH(int, role);
    QFETCH(int, summary);
    QFETCH(QStringList, titles);
    QFETCH(bool, draft);
    Harness h{Role(role), Summary(summary)};
    QVERIFY(h.open());
    // The fetched column titles hides the function of that name, hence the leading colons.
    QTRY_COMPARE(::titles(), titles);
    auto *account = g_page->accountCard()->findChild<MoreLink *>();
    QCOMPARE(account->title(), u"Meera Iyer"_s);
    QCOMPARE(account->line(), label(Role(role)) + u" · meera"_s);
    h.frame->settle();
    // With draft false this can pass on its first try, so the frame is settled beforehand.
    QTRY_COMPARE(g_page->draftTag()->isVisible(), draft);
    // No error shows on this page, whatever the summary did.
    QCOMPARE(g_page->findChildren<StateCard *>().size(), 0);
}

void tst_MorePage::linksGo()
{
    Harness h(Role::admin, Summary::draft);
    QVERIFY(h.open());
    g_page->accountCard()->findChild<MoreLink *>()->click();
    QTRY_COMPARE(h.frame->router->location(), u"/hr/more/account"_s);
    h.frame->go(u"/hr/more"_s);
    // The list must be complete before it is indexed: entry 3 is Users, after Payroll, Tools and
    // Settings, and HR has no such entry.
    QTRY_COMPARE(::titles().size(), 4);
    g_page->links().at(3)->click();
    QTRY_COMPARE(h.frame->router->location(), u"/hr/users"_s);
}

void tst_MorePage::linesShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::newRow("360") << 360 << false;
    QTest::newRow("360 dark") << 360 << true;
    QTest::newRow("400") << 400 << false;
    QTest::newRow("1056 dark") << 1056 << true;
}

// The muted line under each link wraps on a phone rather than losing its end.
void tst_MorePage::linesShowWhole()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h(Role::admin, Summary::draft);
    QVERIFY(h.open(width));
    finishMotion();
    h.frame->settle();
    QStringList lines;
    for (MoreLink *l : g_page->links())
        lines << l->line();
    QCOMPARE(lines.size(), 4);
    int seen = 0;
    for (VuvLabel *label : g_page->findChildren<VuvLabel *>())
        if (lines.contains(label->text()) && label->isVisibleTo(g_page->window())) {
            ++seen;
            // simplified() turns line breaks into single spaces, so a wrapped line still equals
            // its text while a shortened one doesn't.
            QCOMPARE(label->shownText().simplified(), label->text());
        }
    // Without this count the loop would also pass if no label had matched.
    QCOMPARE(seen, 4);
    const QStringList cut = cutWhereNotMeant(*g_page->window(), g_page);
    // Set back before the check below, which leaves the function when it fails.
    theme().setAppearance(Appearance::light);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
}

void tst_MorePage::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_MorePage::renders()
{
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h(Role::admin, Summary::draft);
    QVERIFY(h.open());
    // The tag depends on the summary, which loads on its own, and it has to be in the picture.
    QTRY_VERIFY(g_page->draftTag()->isVisible());
    finishMotion();
    h.frame->settle();
    VUV_EXPECT_PICTURE(dark ? u"more-400-dark"_s : u"more-400-light"_s, *g_page);
    VUV_VERIFY_NOTHING_SPILLS(g_page);
    theme().setAppearance(Appearance::light);
}

// The test class is declared in a .cpp file, so its moc output must be included here for Q_OBJECT
// to link.
QTEST_MAIN(tst_MorePage)
#include "tst_more_page.moc"
