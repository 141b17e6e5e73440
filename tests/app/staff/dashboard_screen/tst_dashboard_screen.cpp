/*
 * Opens the whole dashboard screen against a local test server and checks what it shows, how it
 * lays itself out and where its alerts lead. One JSON summary describes a full day; a test alters
 * a copy, hands it to the harness, which serves it, signs in a fixed account and shows the screen
 * in a bare window, and then reads the resulting widgets or a picture of them. Clock, locale,
 * theme and motion are fixed first because greetings, captions, wraps and pixels depend on them.
 * Theme and text scale are shared by the whole program, so a test that changes them has to put
 * them back.
 */
#include "FixedSession.h"
#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "QuietStage.h"
#include "TestServer.h"
#include "Wheel.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/shell/Sidebar.h"
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardScreen.h"
#include "features/staff/dashboard_screen/DashboardText.h"
#include "features/staff/payroll_screen/TonePanel.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/KpiCount.h"
#include "features/staff/widgets/KpiTile.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/DailyBarChart.h"
#include "ui/Donut.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::dashboard;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// These declarations let the types travel through the test data columns. They have to stand at
// global scope, before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(std::function<void(QJsonObject &)>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<vuv::staff::InboxTab>)

namespace {

// Without a report the key is left out, not set to null, so the parser meets an item that has no
// report id at all.
QJsonObject item(const QString &kind, const QString &title, const QString &detail, std::optional<qint64> report = {})
{
    QJsonObject o{{u"kind"_s, kind}, {u"title"_s, title}, {u"detail"_s, detail}};
    if (report)
        o.insert(u"reportId"_s, *report);
    return o;
}

// Builds n days in rising order, ending on 14 March 2025: with n of 10 the first is 5 March. Zero
// gives an empty array, which the rate card test uses for a card without a chart.
QJsonArray rateDays(int n)
{
    QJsonArray days;
    const QDate last(2025, 3, 14);
    for (int i = n - 1; i >= 0; --i) {
        const QDate d = last.addDays(-i);
        // Day 7 is Sunday in Qt's count. Such a day is off and gets a null rate, so the chart's
        // input has gaps as well as values.
        const bool off = d.dayOfWeek() == 7;
        QJsonObject day{{u"date"_s, d.toString(Qt::ISODate)}, {u"off"_s, off}, {u"filed"_s, 10}, {u"expected"_s, 12}};
        // The rate varies between 70 and 99 without being random: for i of 5 it is 70 + 35 % 30,
        // which is 75. It does not follow from the fixed 10 filed of 12 expected.
        day.insert(u"rate"_s, off ? QJsonValue() : QJsonValue(70 + (i * 7) % 30));
        days.append(day);
    }
    return days;
}

// Four and more lines at any card width.
QString longDetail()
{
    return u"Site survey at Baner for the Kothrud branch, vendor call about the delayed cabling order, "
           "the quarterly stock count of the Pune warehouse and the handover notes for the new "
           "accounts trainee are all past their planned dates."_s;
}

QJsonObject person(const QString &id, const QString &name)
{
    return {{u"id"_s, id}, {u"code"_s, u"VUV-"_s + id}, {u"name"_s, name}};
}

// A Friday in March 2025 with a little of everything.
QJsonObject summaryJson()
{
    // Many expected texts are derived from these figures, so changing one here changes several
    // tests. 123456789 paise, for instance, reads ₹12,34,567.89. The codes include H, which gets
    // no legend row, and the attention list holds missing_dprs twice and a payroll draft, so the
    // phone list has something to leave out.
    return {
        {u"date"_s, u"2025-03-14"_s},
        {u"fy"_s, 2024},
        {u"employees"_s, QJsonObject{{u"active"_s, 24}, {u"joinedThisMonth"_s, 2}, {u"left"_s, 0}}},
        {u"attendanceToday"_s,
         QJsonObject{{u"byCode"_s,
                      QJsonObject{{u"P"_s, 15}, {u"WFH"_s, 3}, {u"WFHH"_s, 1}, {u"EL"_s, 2}, {u"A"_s, 1}, {u"H"_s, 4}}},
                     {u"present"_s, 18},
                     {u"inOffice"_s, 15},
                     {u"wfh"_s, 3},
                     {u"onLeave"_s,
                      QJsonArray{QJsonObject{{u"employee"_s, person(u"e4"_s, u"Kiran Das"_s)}, {u"code"_s, u"EL"_s}},
                                 QJsonObject{{u"employee"_s, person(u"e5"_s, u"Nisha Rao"_s)}, {u"code"_s, u"EL"_s}}}},
                     {u"unmarked"_s, 2}}},
        {u"dprToday"_s, QJsonObject{{u"filed"_s, 14},
                                    {u"expected"_s, 20},
                                    {u"missing"_s, 6},
                                    {u"unreviewed"_s, 3},
                                    {u"locksAt"_s, u"19:30"_s}}},
        {u"submissionRate"_s, QJsonObject{{u"days"_s, rateDays(30)}, {u"average"_s, 87}}},
        {u"payroll"_s, QJsonObject{{u"month"_s, u"2025-03"_s},
                                   {u"status"_s, u"draft"_s},
                                   {u"netPaise"_s, 123456789},
                                   {u"employees"_s, 24},
                                   {u"adjustedRows"_s, 1}}},
        {u"needsAttention"_s,
         QJsonArray{item(u"missing_dprs"_s, u"6 DPRs missing"_s, u"Locks at 7:30 PM"_s),
                    item(u"delayed_tasks"_s, u"Ravi has 2 delayed tasks"_s, u"Site survey, vendor call"_s, 41),
                    item(u"payroll_draft"_s, u"March payroll is a draft"_s, u"1 adjusted row"_s),
                    item(u"missing_out"_s, u"Asha has no out time"_s, u"Yesterday"_s),
                    item(u"missing_dprs"_s, u"Second missing"_s, u"ignored"_s)}},
        {u"upcomingHolidays"_s, QJsonArray{QJsonObject{{u"date"_s, u"2025-03-15"_s},
                                                       {u"name"_s, u"Holi"_s},
                                                       {u"daysAway"_s, 1},
                                                       {u"longWeekend"_s, true}},
                                           QJsonObject{{u"date"_s, u"2025-03-31"_s},
                                                       {u"name"_s, u"Id-ul-Fitr"_s},
                                                       {u"daysAway"_s, 17},
                                                       {u"longWeekend"_s, false}}}},
    };
}

// Parses the summary without server or screen, for the functions that take it directly. An empty
// function tests false and leaves the standard day unchanged.
DashboardSummary summaryWith(const std::function<void(QJsonObject &)> &change = {})
{
    QJsonObject o = summaryJson();
    if (change)
        change(o);
    return DashboardSummary::fromJson(o);
}

// Sets o[a][b] = value.
void setIn(QJsonObject &o, const QString &a, const QString &b, const QJsonValue &value)
{
    // A nested object is returned as a copy, so the changed copy has to be inserted again; without
    // that the change would be lost. If the outer key does not exist, a new object is created
    // under it.
    QJsonObject inner = o.value(a).toObject();
    inner.insert(b, value);
    o.insert(a, inner);
}

// The same day with the texts a company's server really sends: long names,
// a long attention detail, the longest month name and five-digit figures.
QJsonObject longTextsJson()
{
    QJsonObject o = summaryJson();
    setIn(o, u"payroll"_s, u"month"_s, u"2024-12"_s);
    // This amount no longer fits in 32 bits. It stands for ₹9,87,65,432.10 and makes the payroll
    // tile's figure wide.
    setIn(o, u"payroll"_s, u"netPaise"_s, 9876543210LL);
    setIn(o, u"attendanceToday"_s, u"onLeave"_s,
          QJsonArray{QJsonObject{{u"employee"_s, person(u"e4"_s, u"Venkatesh Ramakrishnan"_s)}, {u"code"_s, u"EL"_s}},
                     QJsonObject{{u"employee"_s, person(u"e5"_s, u"Nisha Rao"_s)}, {u"code"_s, u"EL"_s}}});
    o.insert(u"needsAttention"_s,
             QJsonArray{item(u"missing_dprs"_s, u"6 DPRs missing"_s, u"Locks at 7:30 PM"_s),
                        item(u"delayed_tasks"_s, u"Venkatesh Ramakrishnan has 4 delayed tasks"_s, longDetail(), 41),
                        item(u"missing_out"_s, u"Asha has no out time"_s, u"Yesterday"_s)});
    return o;
}

QStringList legendLabelTexts()
{
    // These are the labels for the five codes of the standard day that get a legend row, in legend
    // order. A test that changes the codes served cannot use this list.
    return {u"Present"_s, u"Work from home"_s, u"WFH half"_s, u"Earned leave"_s, u"Absent"_s};
}

// Holds all that one open screen needs. Members are destroyed in reverse order, so the server and
// the HTTP client, declared before the container, outlive the providers that use them. The screen
// is a raw pointer because the window's layout parents it; it is null until open is called.
struct Harness
{
    QuietStage stage;
    TestServer server;
    vuv::HttpClient http;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    DashboardScreen *screen = nullptr;
    QStringList went;

    explicit Harness(QJsonObject summary = summaryJson(), bool reducedMotion = true)
    {
        // Motion and time are set before any widget exists. With reduced motion a test can read
        // final figures at once, and 9:30 on the summary's own Friday gives the morning greeting.
        stage.a11y.setReducedMotionSetting(reducedMotion);
        stage.clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
        server.on("GET", "/api/dashboard", Reply::json(200, summary));
        // The client keeps a plain pointer to the harness's HTTP client, so it may not be used
        // once the harness is gone.
        auto api = std::make_shared<const ApiClient>(server.url(), u"tok"_s, &http);
        SessionState session;
        session.server = server.url();
        session.token = u"tok"_s;
        session.account = Account{u"a1"_s, u"meera"_s, u"Meera Iyer"_s, Role::hr, {}};
        // Swaps the API, the HTTP client and the session for the test's own. The session is
        // captured by value because the factory may run after this constructor has returned, when
        // the local variable no longer exists.
        container = std::make_unique<ProviderContainer>(QList<Override>{
            apiProvider.overrideWithValue(std::shared_ptr<const ApiClient>(api)),
            httpClientProvider.overrideWithValue(&http),
            sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); }),
        });
        container->attachTo(&window);
        auto *layout = new QVBoxLayout(&window);
        // Without margins the width passed to open is the width of the screen itself, which the
        // breakpoint tests count on to the pixel.
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~Harness()
    {
        // The screen goes first because it was built on the container, and the container is reset
        // while the window it is attached to still exists. Deleting the screen also takes it out
        // of the window, so it is not deleted a second time. Deleting null is harmless if open was
        // never called.
        delete screen;
        window.hide();
        container.reset();
    }
    // Reports success as a bool so that the test can verify it: a QVERIFY in here would leave just
    // this helper and let the test run on. Tests of the loading and error states pass false for
    // waitForData, since no summary would arrive in time and the wait of up to five seconds would
    // fail.
    bool open(int width, int height = 2400, bool waitForData = true)
    {
        screen = new DashboardScreen(container.get());
        // Navigation is recorded instead of carried out, so a test can compare the exact list of
        // places the screen asked for.
        screen->setNavigation({.go = [this](const QString &to) { went << to; }});
        window.layout()->addWidget(screen);
        window.resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        if (waitForData && !QTest::qWaitFor([this] { return screen->summary().has_value(); }, 5000))
            return false;
        settle();
        return true;
    }
    void settle()
    {
        // One pass may post new events, such as layout requests and queued calls, so several
        // passes are made. This neither waits for time to pass nor for the network; an answer
        // still on its way needs one of the QTRY checks.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Counts all recorded requests for this path, the first load included. Tests compare with a
    // count taken earlier instead of an absolute number.
    int dashboardGets() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == u"/api/dashboard"_s;
        return n;
    }
};

} // namespace

class tst_DashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
        // Month names, weekdays and number formats must not depend on the machine's own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs before each data row too. A failing check returns early and skips the reset at the end
    // of a dark test, and this keeps the next row from starting dark.
    void init() { theme().setAppearance(Appearance::light); }

    void widths_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("columns");
        // The phone layout is chosen by the window's width, below 600. The other limits apply to
        // the content, which is 56 px narrower: three columns from 640, pairs side by side from
        // 900, five columns from 1000. Each limit is tried on both sides, hence widths such as 639
        // + 56. The column count of 0 is not read for the phone.
        QTest::newRow("window 599") << 599 << true << false << 0;
        QTest::newRow("window 600 (w 544)") << 600 << false << false << 2;
        QTest::newRow("w 639") << 639 + 56 << false << false << 2;
        QTest::newRow("w 640") << 640 + 56 << false << false << 3;
        QTest::newRow("w 899") << 899 + 56 << false << false << 3;
        QTest::newRow("w 900") << 900 + 56 << false << true << 3;
        QTest::newRow("w 999") << 999 + 56 << false << true << 3;
        QTest::newRow("w 1000") << 1000 + 56 << false << true << 5;
    }
    void widths()
    {
        QFETCH(int, window);
        QFETCH(bool, phone);
        QFETCH(bool, sideBySide);
        QFETCH(int, columns);
        Harness h;
        QVERIFY(h.open(window));
        QCOMPARE(h.screen->isPhoneLayout(), phone);
        // The desktop page must be hidden on a phone, and the rest of the test is skipped there as
        // it has no tile row.
        QCOMPARE(h.screen->page()->isVisible(), !phone);
        if (phone) {
            QVERIFY(h.screen->phone());
            return;
        }
        DesktopDashboard *d = h.screen->desktop();
        QVERIFY(d);
        QCOMPARE(d->kpiRow()->width(), window - 56);
        QCOMPARE(d->kpiRow()->columns(), columns);
        QCOMPARE(d->firstPair()->isSideBySide(), sideBySide);
        // Rows of `columns` equal cells; the last row's missing cells stay empty.
        const QList<KpiTile *> tiles = d->kpiRow()->tiles();
        // Index of the first tile in the last row of five tiles. Integer division does the work:
        // two columns give 4, three give 3 and five give 0. That tile must start at the left edge
        // even if its row is not full.
        const int lastRowFirst = (4 / columns) * columns;
        QCOMPARE(tiles[lastRowFirst]->parentWidget()->x(), 0);
        QCOMPARE(tiles[0]->parentWidget()->width(), tiles[columns - 1]->parentWidget()->width());
        QVERIFY(tiles[4]->parentWidget()->geometry().right() <= d->kpiRow()->width());
    }

    void captions_data()
    {
        QTest::addColumn<std::function<void(QJsonObject &)>>("change");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");

        const auto none = [](QJsonObject &) {};
        // The changes are wrapped in std::function by hand because the column's type has to match
        // exactly; a bare lambda would be stored as a type of its own.
        QTest::newRow("joined 2") << std::function<void(QJsonObject &)>(none) << 0 << u"Active employees"_s
                                  << u"+2 joined this month"_s << u"24"_s;
        QTest::newRow("joined 0") << std::function<void(QJsonObject &)>(
                                         [](QJsonObject &o) { setIn(o, u"employees"_s, u"joinedThisMonth"_s, 0); })
                                  << 0 << u"Active employees"_s << u"No new joiners this month"_s << u"24"_s;
        // With nobody present, the caption tells how many are not marked yet. The next case has
        // nobody unmarked, so the caption returns to the office and WFH counts, which still read
        // 15 and 3 because the change touches the present figure alone.
        QTest::newRow("present 0, 4 unmarked") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"attendanceToday"_s, u"present"_s, 0);
            setIn(o, u"attendanceToday"_s, u"unmarked"_s, 4);
        }) << 1 << u"Present today"_s << u"4 not marked yet"_s
                                               << u"0"_s;
        QTest::newRow("present 0, none unmarked") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"attendanceToday"_s, u"present"_s, 0);
            setIn(o, u"attendanceToday"_s, u"unmarked"_s, 0);
        }) << 1 << u"Present today"_s << u"15 in office · 3 WFH"_s
                                                  << u"0"_s;
        QTest::newRow("nobody on leave") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"attendanceToday"_s, u"onLeave"_s, QJsonArray());
        }) << 2 << u"On leave today"_s << u"Nobody on leave"_s
                                         << u"0"_s;
        QTest::newRow("one on leave") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            QJsonArray one{o.value(u"attendanceToday"_s).toObject().value(u"onLeave"_s).toArray().first()};
            setIn(o, u"attendanceToday"_s, u"onLeave"_s, one);
        }) << 2 << u"On leave today"_s << u"Kiran Das · EL"_s
                                      << u"1"_s;
        // The tile shows the code's display form, WFH½, and not the WFHH the server sends.
        QTest::newRow("a half-day WFH entry, WFH½") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"attendanceToday"_s, u"onLeave"_s,
                  QJsonArray{QJsonObject{{u"employee"_s, person(u"e4"_s, u"Kiran Das"_s)}, {u"code"_s, u"WFHH"_s}}});
        }) << 2 << u"On leave today"_s << u"Kiran Das · WFH½"_s
                                                    << u"1"_s;
        // Just the first person is named and the others are counted: three people give one name
        // and +2.
        QTest::newRow("three on leave") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            QJsonArray three = o.value(u"attendanceToday"_s).toObject().value(u"onLeave"_s).toArray();
            three.append(QJsonObject{{u"employee"_s, person(u"e6"_s, u"Om Sen"_s)}, {u"code"_s, u"PL"_s}});
            setIn(o, u"attendanceToday"_s, u"onLeave"_s, three);
        }) << 2 << u"On leave today"_s << u"Kiran Das · EL +2"_s
                                        << u"3"_s;
        // Nothing expected must not lead to a division by zero: the figure reads 0 / 0 and the
        // progress, checked below, is 0.0. The count of missing DPRs is taken from the server as
        // it stands, so it still says 6.
        QTest::newRow("expected 0") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"dprToday"_s, u"expected"_s, 0);
            setIn(o, u"dprToday"_s, u"filed"_s, 0);
        }) << 3 << u"DPRs filed today"_s
                                    << u"6 still missing · locks 7:30 PM"_s << u"0 / 0"_s;
        QTest::newRow("payroll draft") << std::function<void(QJsonObject &)>(none) << 4 << u"March payroll · draft"_s
                                       << u"24 employees · net"_s << u"₹12,34,567.89"_s;
        QTest::newRow("payroll final") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"payroll"_s, u"status"_s, u"final"_s);
        }) << 4 << u"March payroll · final"_s
                                       << u"24 employees · net"_s << u"₹12,34,567.89"_s;
        // An unknown status is shown as a draft; of the values tried, just the exact word final is
        // shown as final. Even finalised does not pass.
        QTest::newRow("payroll other status") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"payroll"_s, u"status"_s, u"finalised"_s);
        }) << 4 << u"March payroll · draft"_s << u"24 employees · net"_s
                                              << u"₹12,34,567.89"_s;
        // A month that cannot be parsed leaves its name empty, so the label starts with a blank.
        // The rest of the tile still works.
        QTest::newRow("payroll month unreadable") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"payroll"_s, u"month"_s, u"March"_s);
        }) << 4 << u" payroll · draft"_s << u"24 employees · net"_s
                                                  << u"₹12,34,567.89"_s;
    }
    void captions()
    {
        QFETCH(std::function<void(QJsonObject &)>, change);
        QFETCH(int, tile);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QJsonObject o = summaryJson();
        change(o);
        Harness h(o);
        QVERIFY(h.open(1200));
        KpiTile *t = h.screen->desktop()->kpiRow()->tiles()[tile];
        QCOMPARE(t->params().label, label);
        QCOMPARE(t->params().caption, caption);
        QCOMPARE(t->count()->text(), value);
        // Tile 3 appears in a single case, the one with nothing expected, so the progress can be
        // compared with a fixed zero.
        if (tile == 3)
            QCOMPARE(t->params().progress, std::optional<qreal>(0.0));
    }

    // Five tiles side by side beside the sidebar: a long month's payroll label
    // takes a second line rather than an ellipsis, on the narrowest window
    // that still sets five tiles in a row and at the desktop's larger text.
    // What is cut all the same reads whole in the tile's tooltip.
    void longPayrollLabelReadsWhole_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("month");
        QTest::addColumn<qreal>("textScale");
        // The first width leaves 1064 px for the screen and 1008 px for the tiles, just above the
        // 1000 from which five fit in a row. The loops cross it and two common widths with two
        // long month names and two text sizes, giving twelve rows before the two for May.
        for (const int window : {1000 + 64 + Sidebar::expandedWidth, 1366, 1440})
            for (const QString &month : {u"2025-09"_s, u"2025-12"_s})
                for (const qreal scale : {1.0, 1.25})
                    QTest::addRow("%d, %s, text %.2f", window, qPrintable(month), scale) << window << month << scale;
        QTest::newRow("1280, May") << 1280 << u"2025-05"_s << 1.0;
        QTest::newRow("1920, May") << 1920 << u"2025-05"_s << 1.0;
    }
    void longPayrollLabelReadsWhole()
    {
        QFETCH(int, window);
        QFETCH(QString, month);
        QFETCH(qreal, textScale);
        setTextScale(textScale);
        // The text scale is shared by the program. The guard restores it even when a failing check
        // leaves the function early.
        const auto normalText = qScopeGuard([] { setTextScale(1.0); });
        QJsonObject o = summaryJson();
        setIn(o, u"payroll"_s, u"month"_s, month);
        Harness h(o);
        QVERIFY(h.open(window - Sidebar::expandedWidth));
        const QList<KpiTile *> tiles = h.screen->desktop()->kpiRow()->tiles();
        KpiTile *payroll = tiles[4];
        QVERIFY(payroll->params().label.endsWith(u" payroll · draft"_s));
        // The label must be shown in full, and the tooltip must then be empty, since it exists to
        // give what was cut.
        QCOMPARE(payroll->shownLabel(), payroll->params().label);
        QCOMPARE(payroll->toolTip(), QString());
        // The row's tiles (the fourth shares the payroll's row in five
        // columns and in three) share the height the two lines take.
        QCOMPARE(tiles[3]->height(), payroll->height());
        // Narrowed until even two lines are too few, the tooltip reads it whole.
        h.window.resize(640, h.window.height());
        h.settle();
        // The tooltip is asked for just when the label is really cut, as a tile in the new layout
        // may still have room for it. The text is looked for among the tooltip's lines because a
        // cut caption can stand there as well.
        if (payroll->shownLabel() != payroll->params().label)
            QVERIFY(payroll->toolTip().split(u'\n').contains(payroll->params().label));
    }

    // The page scrolls under the wheel wherever the pointer is: no card,
    // list or tile takes the wheel from it.
    void wheelScrollsThePageAnywhere()
    {
        Harness h;
        // The window is kept low so that the page is taller than its view. With nothing to scroll
        // the check would prove nothing, which is why the scroll bar's maximum is verified first.
        QVERIFY(h.open(1280 - Sidebar::expandedWidth, 900));
        QScrollArea *page = h.screen->findChild<QScrollArea *>();
        QVERIFY(page);
        QScrollBar *bar = page->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        int tried = 0;
        const QStringList stuck = wheelLeftUnscrolled(&h.window, page, &tried);
        // An empty list of stuck places is also what a search that tried nothing would return, so
        // a fair number of places must have been tried.
        QVERIFY(tried > 20);
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck.join(u", "_s)));
    }

    void alertLeads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<qint64>>("report");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("location");
        QTest::addColumn<std::optional<InboxTab>>("tab");
        QTest::addColumn<std::optional<qint64>>("select");
        using Tab = std::optional<InboxTab>;
        using Id = std::optional<qint64>;
        // 839 and 840 are the two sides of the width at which a report opens beside the inbox
        // instead of in a place of its own. The four kinds in this loop must lead to the same
        // place on both sides.
        for (const int w : {839, 840}) {
            const QString at = QString::number(w);
            QTest::addRow("missing_dprs %s", qPrintable(at))
                << u"missing_dprs"_s << Id() << w << u"/hr/inbox"_s << Tab(InboxTab::missing) << Id();
            QTest::addRow("delayed, no id %s", qPrintable(at))
                << u"delayed_tasks"_s << Id() << w << u"/hr/inbox"_s << Tab() << Id();
            // An id on any kind other than delayed_tasks has no effect: 41 is passed here and for
            // the payroll draft, yet no tab or report is selected.
            QTest::addRow("missing_out %s", qPrintable(at))
                << u"missing_out"_s << Id(41) << w << u"/hr/attendance"_s << Tab() << Id();
            QTest::addRow("unknown kind %s", qPrintable(at))
                << u"payroll_draft"_s << Id(41) << w << u"/hr/payroll"_s << Tab() << Id();
        }
        // The narrow window puts the report's id in the location and leaves both intents empty.
        // The wide one goes to the plain inbox and hands over the filed tab and the id through the
        // intents instead.
        QTest::newRow("delayed, id, 839") << u"delayed_tasks"_s << Id(41) << 839 << u"/hr/inbox/41"_s << Tab() << Id();
        QTest::newRow("delayed, id, 840")
            << u"delayed_tasks"_s << Id(41) << 840 << u"/hr/inbox"_s << Tab(InboxTab::filed) << Id(41);
    }
    void alertLeads()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<qint64>, report);
        QFETCH(int, window);
        QFETCH(QString, location);
        QFETCH(std::optional<InboxTab>, tab);
        QFETCH(std::optional<qint64>, select);
        Harness h;
        QVERIFY(h.open(window));
        AttentionItem it;
        it.kind = kind;
        it.reportId = report;
        // The alert is opened directly, so the result does not depend on which rows the dashboard
        // draws. Comparing the full list also shows that it navigates exactly once.
        h.screen->openAlert(it);
        QCOMPARE(h.went, QStringList{location});
        QCOMPARE(h.container->notifier(inboxTabIntent).value(), tab);
        QCOMPARE(h.container->notifier(inboxSelectIntent).value(), select);
    }

    void rateCard_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("axis");
        QTest::newRow("none") << 0 << QStringList{};
        // A label stands at every seventh day from the first, and the last day reads Today. In ten
        // days that gives 5 March, 12 March and Today.
        QTest::newRow("10") << 10 << QStringList{u"5 Mar"_s, u"12 Mar"_s, u"Today"_s};
        // Counting on by sevens would next reach 13 March, one day before the end. That label is
        // left out, as it would crowd Today.
        QTest::newRow("30") << 30 << QStringList{u"13 Feb"_s, u"20 Feb"_s, u"27 Feb"_s, u"6 Mar"_s, u"Today"_s};
    }
    void rateCard()
    {
        QFETCH(int, days);
        QFETCH(QStringList, axis);
        QJsonObject o = summaryJson();
        // The average is not sent at all, so the card must show a dash instead of working one out
        // from the days or showing zero.
        o.insert(u"submissionRate"_s, QJsonObject{{u"days"_s, rateDays(days)}});
        Harness h(o);
        QVERIFY(h.open(1200));
        RateCard *card = h.screen->desktop()->rateCard();
        QCOMPARE(card->average(), u"—"_s);
        QCOMPARE(card->axisLabels(), axis);
        // Without days no chart is built, so its pointer has to be checked before its bars are
        // read.
        QCOMPARE(card->chart() != nullptr, days > 0);
        if (days > 0) {
            const QList<BarDatum> bars = card->chart()->bars();
            QCOMPARE(bars.size(), days);
            // Only the bar dated the summary's "date" (the last here) is highlighted.
            for (int i = 0; i < bars.size(); ++i)
                QCOMPARE(bars[i].highlight, i == bars.size() - 1);
        }
    }

    void phoneNeedsYou_data()
    {
        QTest::addColumn<std::function<void(QJsonObject &)>>("change");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("draftLine");
        // The first entry is made from the unreviewed count of 3, the others come from the
        // attention list. The second missing_dprs item is dropped, and the payroll draft appears
        // as the separate draft line instead of as an entry.
        QTest::newRow("full") << std::function<void(QJsonObject &)>([](QJsonObject &) {})
                              << QStringList{u"3 reports to review"_s, u"6 DPRs missing"_s,
                                             u"Ravi has 2 delayed tasks"_s, u"Asha has no out time"_s}
                              << true;
        // The payroll status decides about the draft line: the attention list still has a
        // payroll_draft item, but with the status final neither a line nor an entry appears.
        QTest::newRow("nothing unreviewed, final") << std::function<void(QJsonObject &)>([](QJsonObject &o) {
            setIn(o, u"dprToday"_s, u"unreviewed"_s, 0);
            setIn(o, u"payroll"_s, u"status"_s, u"final"_s);
            o.insert(u"needsAttention"_s, QJsonArray{item(u"payroll_draft"_s, u"x"_s, u"y"_s)});
        }) << QStringList{} << false;
    }
    void phoneNeedsYou()
    {
        QFETCH(std::function<void(QJsonObject &)>, change);
        QFETCH(QStringList, titles);
        QFETCH(bool, draftLine);
        QJsonObject o = summaryJson();
        change(o);
        Harness h(o);
        QVERIFY(h.open(400));
        QCOMPARE(h.screen->phone()->entryTitles(), titles);
        QCOMPARE(h.screen->phone()->showsDraftLine(), draftLine);
        // The same function is called directly because the screen is asked for the titles alone.
        // The positions 1 and 3 belong to the full case, where the review entry comes first; the
        // other case has no entries and skips them.
        const QList<NeedsEntry> entries = needsYou(summaryWith(change));
        if (!entries.isEmpty()) {
            // To the server's detail the phone adds its own action for missing DPRs. For a missing
            // out time it replaces the detail, so Yesterday is not shown.
            QCOMPARE(entries[1].detail, u"Locks at 7:30 PM · remind all"_s);
            QCOMPARE(entries[3].detail, u"Fix on desktop or here"_s);
        }
    }

    void holidays()
    {
        Harness h;
        QVERIFY(h.open(1200));
        // Just the first holiday gets its distance and the long weekend note; those after it show
        // name and weekday.
        QCOMPARE(h.screen->desktop()->holidaysCard()->details(),
                 (QStringList{u"Holi — Saturday · tomorrow · long weekend"_s, u"Id-ul-Fitr — Monday"_s}));
        // 17 March 2025 is a Monday. The helper varies the distance and the position: 0 reads
        // today, 5 reads in 5 days, while a negative distance or a later position leaves the
        // weekday alone.
        const auto detail = [](qint64 away, bool first) {
            return holidayDetail({u"2025-03-17"_s, u"X"_s, away, false}, first);
        };
        QCOMPARE(detail(0, true), u"Monday · today"_s);
        QCOMPARE(detail(5, true), u"Monday · in 5 days"_s);
        QCOMPARE(detail(-1, true), u"Monday"_s);
        QCOMPARE(detail(5, false), u"Monday"_s);
    }

    void attendanceLegend()
    {
        QJsonObject o = summaryJson();
        Harness h(o);
        QVERIFY(h.open(1200));
        QCOMPARE(
            h.screen->desktop()->attendanceCard()->legend(),
            (QStringList{u"Present 15"_s, u"Work from home 3"_s, u"WFH half 1"_s, u"Earned leave 2"_s, u"Absent 1"_s}));
        // This alters the local object after the screen has loaded, so just the two functions
        // below see it. H and WO get no legend row, which leaves no listed codes, and the text
        // falls back to the 2 people not marked.
        setIn(o, u"attendanceToday"_s, u"byCode"_s, QJsonObject{{u"H"_s, 3}, {u"WO"_s, 2}});
        QCOMPARE(nothingListedText(DashboardSummary::fromJson(o)), u"2 people not marked yet"_s);
        QCOMPARE(listedCodes(DashboardSummary::fromJson(o)).size(), 0);
    }

    // Beside the ring when the card holds both, else below it: never over the
    // ring, and never squeezed below the height its rows need.
    void attendanceLegendHasItsPlace_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1056: below") << 1056;
        QTest::newRow("1280") << 1280;
        QTest::newRow("1440") << 1440;
    }
    void attendanceLegendHasItsPlace()
    {
        QFETCH(int, width);
        Harness h;
        QVERIFY(h.open(width));
        AttendanceCard *card = h.screen->desktop()->attendanceCard();
        QWidget *legend = card->legendBox();
        // The ring and the legend may have different parents, so both are mapped to the card's
        // coordinates before they are compared.
        const QRect ring(card->donut()->mapTo(card, QPoint(0, 0)), card->donut()->size());
        const QRect box(legend->mapTo(card, QPoint(0, 0)), legend->size());
        QVERIFY2(!ring.intersects(box), qPrintable(u"ring %1,%2 %3×%4, legend %5,%6 %7×%8"_s.arg(ring.x())
                                                       .arg(ring.y())
                                                       .arg(ring.width())
                                                       .arg(ring.height())
                                                       .arg(box.x())
                                                       .arg(box.y())
                                                       .arg(box.width())
                                                       .arg(box.height())));
        // A legend lower than its size hint would press its rows together, even if it stays inside
        // the card and off the ring.
        QVERIFY2(box.height() >= legend->sizeHint().height(), qPrintable(QString::number(box.height())));
        QVERIFY(card->rect().contains(box));
        // Below the width the card itself names, the legend has to stand under the ring. Above it
        // the earlier checks are enough, since either place would pass them.
        if (card->width() < card->legendBesideFrom())
            QVERIFY(box.top() >= ring.bottom());
    }

    // "Open daily attendance" carries its forward arrow after the label: in
    // the picture the rightmost ink is the arrow, inside the icon's box, right
    // of the label's ink with a gap between.
    void openAttendanceArrowTrails()
    {
        Harness h;
        QVERIFY(h.open(1200));
        VuvButton *open = nullptr;
        for (VuvButton *b : h.screen->desktop()->attendanceCard()->findChildren<VuvButton *>())
            if (b->label() == u"Open daily attendance"_s)
                open = b;
        QVERIFY(open);
        QCOMPARE(open->iconSide(), VuvButtonIconSide::trailing);
        // A fixed pixel format makes alpha and colours comparable. The picture is used because the
        // button's reported rectangles alone would not show where the arrow is really painted.
        const QImage shot = open->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor ink = theme().colors().onSurface;
        QList<int> columns;
        // The middle band, clear of the 1.5 px outline at the edges.
        for (int x = 4; x < shot.width() - 4; ++x) {
            for (int y = 6; y < shot.height() - 6; ++y) {
                const QColor px = shot.pixelColor(x, y);
                // A pixel counts as ink when it is fairly opaque and its three channel differences
                // add up to less than 150. This takes in the softened edges of letters, which
                // never match the text colour exactly. One such pixel is enough for the column.
                if (px.alpha() > 150 &&
                    qAbs(px.red() - ink.red()) + qAbs(px.green() - ink.green()) + qAbs(px.blue() - ink.blue()) < 150) {
                    columns.append(x);
                    break;
                }
            }
        }
        // A button whose label was not painted would leave just a few inked columns and could pass
        // the later checks by chance.
        QVERIFY(columns.size() > 40);
        const QRectF icon = open->iconRect();
        QVERIFY(icon.left() > open->labelRect().left());
        // The rightmost ink must lie in the icon's box, with one pixel allowed for rounding.
        QVERIFY2(columns.last() >= icon.left() && columns.last() <= icon.right() + 1,
                 qPrintable(QString::number(columns.last())));
        int lastLabelInk = -1;
        // The columns are in rising order, so the last match left of the icon is the end of the
        // label. At least 4 px must lie between the two.
        for (int x : columns)
            if (x < icon.left())
                lastLabelInk = x;
        QVERIFY(lastLabelInk > 0);
        QVERIFY2(icon.left() - lastLabelInk >= 4, qPrintable(QString::number(lastLabelInk)));
    }

    void headers()
    {
        Harness h;
        QVERIFY(h.open(1200));
        QCOMPARE(h.screen->page()->titleLabel()->text(), u"Good morning, Meera"_s);
        // The fiscal year is sent as its first year, so 2024 reads 2024–25. The subtitle and the
        // phone's line take the date as an argument, which keeps them independent of the clock.
        QCOMPARE(desktopSubtitle(QDate(2025, 3, 14), &*h.screen->summary()),
                 u"Friday, 14 Mar 2025 · FY 2024–25 · 24 active employees"_s);
        QCOMPARE(phoneDayLine(QDate(2025, 3, 14), Role::hr), u"Fri, 14 Mar · HR"_s);
        // 17:00 already counts as evening. Without a name the comma and the blank stay.
        QCOMPARE(desktopTitle(QTime(17, 0), {}), u"Good evening, "_s);
    }

    void loading()
    {
        Harness h;
        // Replaces the good answer the harness has set up, and must do so before open sends the
        // first request.
        h.server.on("GET", "/api/dashboard", Reply::json(503, QJsonObject{{u"error"_s, u"Summary unavailable"_s}}));
        QVERIFY(h.open(1200, 900, false));
        QTRY_COMPARE(h.screen->desktopPane()->showing(), AsyncPaneBase::Showing::error);
        QCOMPARE(h.screen->desktopPane()->errorTitle(), u"Couldn't load the dashboard"_s);
        // The server is mended before the click, so the retry finds good data. The wait is needed
        // because the answer comes through the event loop.
        h.server.on("GET", "/api/dashboard", Reply::json(200, summaryJson()));
        QTest::mouseClick(h.screen->desktopPane()->errorCard()->findChild<VuvButton *>(), Qt::LeftButton);
        QTRY_COMPARE(h.screen->desktopPane()->showing(), AsyncPaneBase::Showing::data);

        // A failed reload keeps the summary on screen.
        h.server.on("GET", "/api/dashboard", Reply::json(500, QJsonObject{{u"error"_s, u"down"_s}}));
        // The count is taken before the key press so that the wait proves a new request was sent.
        // Without it the pane would show data simply because nothing had been reloaded.
        const int before = h.dashboardGets();
        QTest::keyClick(h.screen, Qt::Key_F5);
        QTRY_VERIFY(h.dashboardGets() > before);
        h.settle();
        QCOMPARE(h.screen->desktopPane()->showing(), AsyncPaneBase::Showing::data);
        QVERIFY(h.screen->desktop());
    }

    void refreshReplaysTheCount()
    {
        // The driver moves the animations by hand and is declared before the harness, so it is
        // destroyed after it. Motion is switched on here, because with reduced motion there would
        // be no count to watch.
        ManualAnimationDriver driver;
        Harness h(summaryJson(), false);
        QVERIFY(h.open(1200));
        driver.advance(0);
        // Lets the first count run out. The stage's clock is moved separately, as delays run on it
        // and not on the animation driver.
        driver.advance(3000, 50);
        h.stage.clock.advance(2000);
        h.settle();
        QTRY_COMPARE(h.screen->desktop()->kpiRow()->tiles()[0]->count()->text(), u"24"_s);
        // The answer brings a changed summary: the content is built once,
        // from it, and counts up once, not first to the old figures.
        QJsonObject changed = summaryJson();
        setIn(changed, u"employees"_s, u"active"_s, 30);
        Reply slow = Reply::json(200, changed);
        // The delayed answer leaves a gap after the key press in which content wrongly rebuilt
        // from the old summary would be noticed.
        slow.delayMs = 200;
        h.server.on("GET", "/api/dashboard", slow);
        // QPointer turns null when its widget is deleted. A plain pointer could match a new
        // dashboard that happens to be placed at the old one's address.
        QPointer<DesktopDashboard> first = h.screen->desktop();
        QList<QPointer<DesktopDashboard>> built;
        QObject watcher;
        // Notes a dashboard once, and just if it is not the one from before the refresh. The
        // length of the list is thus the number of rebuilds seen.
        auto note = [&] {
            if (h.screen->desktop() && !built.contains(h.screen->desktop()) && h.screen->desktop() != first)
                built.append(h.screen->desktop());
        };
        const int before = h.dashboardGets();
        QTest::keyClick(h.screen, Qt::Key_R, Qt::ControlModifier);
        // The note is queued because the provider may tell this watcher before the screen has
        // built its new content. Run at once, it could look at the old dashboard.
        h.container->watch(&watcher, hrDashboardProvider, [&](const AsyncValue<DashboardSummary> &) {
            QMetaObject::invokeMethod(&watcher, note, Qt::QueuedConnection);
        });
        note();
        QTRY_VERIFY(h.dashboardGets() > before);
        QTRY_COMPARE(h.screen->refreshCount(), 1);
        h.settle();
        note();
        QCOMPARE(built.size(), 1);
        h.stage.clock.advance(2000); // the entrances' delays
        h.settle();
        KpiCount *active = h.screen->desktop()->kpiRow()->tiles()[0]->count();
        KpiCount *count = h.screen->desktop()->kpiRow()->tiles()[4]->count();
        driver.advance(0);
        // Both counts must start from zero at the animation's first moment. Starting at 24 and
        // moving to 30 would mean the old content had been reused.
        QCOMPARE(count->shownNumber(), 0.0);
        QCOMPARE(active->shownNumber(), 0.0);
        // Partway through, the figure must have left zero without being done, so a count that
        // jumps straight to its end fails here.
        driver.advance(450);
        QVERIFY(count->shownNumber() > 0 && !count->isDone());
        driver.advance(1000);
        QTRY_VERIFY(count->isDone());
        QCOMPARE(count->text(), u"₹12,34,567.89"_s);
        QCOMPARE(active->text(), u"30"_s);
        // Checked again after the count, since a late second build would start it anew.
        QCOMPARE(built.size(), 1);
    }

    // A long attention detail shows its first two lines, the second ending
    // in "…", on the desktop card and on the phone's list alike: never its
    // middle lines, never a line cut through.
    void longDetailEndsInAnEllipsis_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone 360") << 360;
        QTest::newRow("phone 400") << 400;
        QTest::newRow("desktop 1280") << 1280;
    }
    void longDetailEndsInAnEllipsis()
    {
        QFETCH(int, width);
        Harness h(longTextsJson());
        QVERIFY(h.open(width, 900));
        finishMotion();
        h.settle();
        VuvLabel *detail = nullptr;
        // The label is found by its full text, which it keeps although less is shown. Labels that
        // are hidden in the window are passed over.
        for (VuvLabel *l : h.screen->findChildren<VuvLabel *>())
            if (l->text() == longDetail() && l->isVisibleTo(&h.window))
                detail = l;
        QVERIFY(detail);
        const QString shown = detail->shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // The shown text can hold line breaks, so white space is simplified before it is compared
        // as a shortened form of the whole.
        QVERIFY(elided(shown.simplified(), longDetail()));
        const qreal line = detail->textStyle().lineHeight();
        // Allows two lines, less a pixel for rounding, but not three. With a line height of 20 the
        // label may be from 39 to just under 60 high.
        QVERIFY2(detail->height() >= 2 * line - 1 && detail->height() < 3 * line,
                 qPrintable(QString::number(detail->height())));
        // The label must be as high as its own text needs at this width, otherwise the second line
        // would be cut through.
        QVERIFY(detail->heightForWidth(detail->width()) <= detail->height());
    }

    // Long names in the attention titles wrap and show whole, on the phone's
    // list and on the desktop card; only a detail past two lines is cut, and
    // the page marks that cut as meant.
    void attentionTitlesShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("phone 360") << 360 << false;
        QTest::newRow("phone 400 dark") << 400 << true;
        QTest::newRow("desktop 600") << 600 << false;
        QTest::newRow("desktop 800 dark") << 800 << true;
        QTest::newRow("desktop 1440") << 1440 << false;
    }
    void attentionTitlesShowWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        const QStringList titles{u"Venkatesh Ramakrishnan has 3 delayed tasks"_s,
                                 u"Priyadarshini Subramaniam has no out time"_s};
        QJsonObject o = longTextsJson();
        o.insert(u"needsAttention"_s, QJsonArray{item(u"delayed_tasks"_s, titles[0], longDetail(), 41),
                                                 item(u"missing_out"_s, titles[1], u"Yesterday"_s)});
        Harness h(o);
        QVERIFY(h.open(width, 820));
        finishMotion();
        h.settle();
        int seen = 0;
        for (VuvLabel *l : h.screen->findChildren<VuvLabel *>()) {
            if (!l->isVisibleTo(&h.window))
                continue;
            if (titles.contains(l->text())) {
                ++seen;
                // Wrapped titles may contain line breaks, so white space is evened out before the
                // comparison; a missing word or an ellipsis still fails.
                QCOMPARE(l->shownText().simplified(), l->text());
            }
            if (l->text() == longDetail())
                QVERIFY(l->property("vuvElides").toBool());
        }
        // If a title were not found at all, the loop would pass without checking anything, so both
        // must have been seen.
        QCOMPARE(seen, 2);
        // The hairline above each item is drawn, in the line's colour.
        int lines = 0;
        for (payroll::TonePanel *line : h.screen->findChildren<payroll::TonePanel *>()) {
            // The hairlines are picked out by their height of one pixel, as the same panel type
            // can also serve as a larger block.
            if (!line->isVisibleTo(&h.window) || line->height() != 1)
                continue;
            ++lines;
            const QImage drawn = line->grab().toImage();
            // Reading a painted pixel shows that the line is really drawn, not merely laid out.
            // Comparing the names compares red, green and blue without alpha.
            QCOMPARE(QColor(drawn.pixel(line->width() / 2, 0)).name(), line->fillColor().name());
        }
        // The cut texts are collected while the test's theme is still set, and the theme is put
        // back before the last checks, which may return early.
        const QStringList cut = cutWhereNotMeant(h.window, h.screen);
        theme().setAppearance(Appearance::light);
        // Two items give at least two hairlines on the desktop. No number is required of the
        // phone's list.
        if (width >= 600)
            QVERIFY(lines >= 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
    }

    // The legend's labels all start at one x, whatever the width of the code
    // tag before them, and read whole wherever the legend stands.
    void legendLabelsLineUp_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1192 (1440 with the side bar)") << 1440 - 248;
        QTest::newRow("1280") << 1280;
        QTest::newRow("955") << 955;
        QTest::newRow("1920") << 1920;
    }
    void legendLabelsLineUp()
    {
        QFETCH(int, width);
        Harness h;
        QVERIFY(h.open(width, 900));
        QWidget *legend = h.screen->desktop()->attendanceCard()->legendBox();
        QList<int> starts;
        for (VuvLabel *l : legend->findChildren<VuvLabel *>()) {
            // The legend also holds code tags and counts as labels. Those have other starts, so
            // just the five names are compared.
            if (!legendLabelTexts().contains(l->text()))
                continue;
            starts << l->x();
            QCOMPARE(l->shownText(), l->text());
        }
        // Comparing the starts means something only if all five names were found; an empty list
        // would pass the loop below.
        QCOMPARE(starts.size(), 5);
        for (int x : starts)
            QCOMPARE(x, starts.first());
    }

    // Every width from a phone to a wide screen, in both themes, with the
    // server's long texts: nothing past the window's edge, nothing cut
    // without its "…", every text legible on its ground.
    void fitsEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        // Two themes and eight widths make sixteen rows. The window is 700 high in light and 820
        // in dark, so the height varies a little too.
        for (bool dark : {false, true})
            for (int width : {360, 400, 600, 800, 1056, 1280, 1440, 1920})
                QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << (dark ? 820 : 700) << dark;
    }
    void fitsEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        Harness h(longTextsJson());
        QVERIFY(h.open(width, height));
        // Motion is brought to its end first, because a text still fading in or moving could fail
        // the checks on legibility and place.
        finishMotion();
        h.settle();
        VUV_EXPECT_PAGE_FACTS(h.window);
        VUV_VERIFY_NOTHING_SPILLS(h.screen);
        theme().setAppearance(Appearance::light);
    }

    // The page at a desktop width in both themes and on a phone, against
    // references; the widths between get the facts of a sound layout.
    void render_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("month");
        QTest::newRow("1280-light") << 1280 << false << true << u"2025-03"_s;
        QTest::newRow("1280-dark") << 1280 << true << true << u"2025-03"_s;
        QTest::newRow("400-light") << 400 << false << true << u"2025-03"_s;
        // 899 px of content is the last width with the pairs stacked, and the 1000 px of the next
        // row is the first with five tiles. Both lie at a breakpoint, where a layout is most
        // likely to be too tight.
        QTest::newRow("955-light") << 899 + 56 << false << false << u"2025-03"_s;
        QTest::newRow("1056-dark") << 1000 + 56 << true << false << u"2025-03"_s;
        QTest::newRow("1440-light") << 1440 << false << false << u"2025-03"_s;
        // A 1440 px window less the console's side bar, in the month with the longest name.
        QTest::newRow("1192-december") << 1440 - 248 << false << false << u"2024-12"_s;
    }
    void render()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(bool, picture);
        QFETCH(QString, month);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        QJsonObject summary = summaryJson();
        setIn(summary, u"payroll"_s, u"month"_s, month);
        Harness h(summary);
        QVERIFY(h.open(width, 820));
        finishMotion();
        h.settle();
        const QImage shot = h.window.grab().toImage();
        // The row's name is also the name of the reference picture, so renaming a row means
        // renaming its reference.
        if (picture)
            VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), shot);
        VUV_VERIFY_NOTHING_SPILLS(h.screen);
        // This point lies in the left margin, two pixels above the bottom of the 820 px window. It
        // must have the theme's ground colour, which shows that the page is painted down to its
        // end.
        QVERIFY(showsAt(shot, QPoint(4, 818), theme().colors().surface));
        // The KPI tiles' labels and captions are shown whole, or, where five
        // tiles leave too little room (the payroll tile at 1192 px in
        // December), cut with an ellipsis and whole in the tile's tooltip.
        QStringList cut;
        for (const KpiTile *tile : h.screen->findChildren<KpiTile *>()) {
            if (!tile->isVisible())
                continue;
            // Label and caption are separate lines of the tooltip, so each is looked for as a
            // whole line. Shortened text is accepted just when its full form is there.
            const QStringList whole = tile->toolTip().split(u'\n');
            if (tile->shownLabel() != tile->params().label && !whole.contains(tile->params().label))
                cut << tile->shownLabel();
            if (tile->shownCaption() != tile->params().caption && !whole.contains(tile->params().caption))
                cut << tile->shownCaption();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_s)));
        theme().setAppearance(Appearance::light);
    }

    // While the summary loads, the placeholder stands where the page will be.
    void renderLoading()
    {
        theme().setAppearance(Appearance::dark);
        ManualAnimationDriver driver;
        Harness h;
        Reply slow = Reply::json(200, summaryJson());
        // Three seconds is far longer than the test needs to take its picture, so the summary
        // cannot arrive and replace the placeholder.
        slow.delayMs = 3000;
        h.server.on("GET", "/api/dashboard", slow);
        QVERIFY(h.open(1056, 900, false));
        // The stage's clock does not move by itself, so the wait before the placeholder is stepped
        // over by hand, and settle then lets the screen react.
        h.stage.clock.advance(400);
        h.settle();
        QCOMPARE(h.screen->desktopPane()->showing(), AsyncPaneBase::Showing::placeholder);
        driver.advance(0);
        driver.advance(600); // the placeholder's fade
        VUV_VERIFY_NOTHING_SPILLS(h.screen);
        const QImage shot = h.window.grab().toImage();
        QVERIFY(showsAt(shot, QPoint(4, 898), theme().colors().surface));
        // Blocks of the placeholder stand out from the ground somewhere in its top half.
        int other = 0;
        // Samples every tenth pixel, 45 rows of 106 points or 4770 in all, and counts those that
        // differ from the ground. More than 200, about four in a hundred, must do so; an empty
        // page would give close to none.
        for (int y = 0; y < 450; y += 10)
            for (int x = 0; x < 1056; x += 10)
                other += showsAt(shot, QPoint(x, y), theme().colors().surface, 6) ? 0 : 1;
        QVERIFY2(other > 200, qPrintable(QString::number(other)));
        theme().setAppearance(Appearance::light);
    }
};

// Starts a full widget application, which the windows, fonts and pictures above need.
QTEST_MAIN(tst_DashboardScreen)
#include "tst_dashboard_screen.moc"
