/*
 * Checks the employee's report list at three depths: the functions that merge and label rows,
 * single widgets without a server, and the whole screen against the local one. A screen test takes
 * its harness from harness(), which sets the clock, the listed reports and s_garden, then changes
 * replies or queues reports, and only then calls start() with fixedGarden(). Loads end in the
 * event loop, so results that depend on them are awaited with the QTRY macros. s_garden is shared
 * by the tests, and each harness() call fills it anew.
 */
#include "ReportsFixture.h"

#include "state/ReportOnServer.h"

#include "AsyncTest.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Png.h"

#include "dates/Dates.h"
#include "features/employee/garden_art/GardenArt.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reports/Album.h"
#include "features/employee/reports/GardenCalendar.h"
#include "features/employee/reports/MyReportsScreen.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/reports/ReportList.h"
#include "features/employee/reports/ReportRow.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/PageTitle.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "state/OutboxController.h"
#include "state/ReportProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"

#include <QScopeGuard>
#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A Thursday. The expected values lean on it: describe() passes the same day as today, tiles fall
// back to "5 THU", and a day missed on 2 June can still be filed.
const QDateTime kNow(QDate(2025, 6, 5), QTime(10, 0));

// Reports made here differ in day and status only. They all carry the same id, so the tests tell
// rows apart by their day.
DprReport reportOn(const QString &day, DprStatus status = DprStatus::submitted)
{
    DprReport r = filedReport(day);
    r.status = status;
    return r;
}

OutboxItem queuedOn(const QString &day, const std::optional<QString> &error = std::nullopt)
{
    return OutboxItem{DprInput{day, {task(u"Packing"_s, TaskStatus::completed)}, {}, {}}, error, std::nullopt};
}

GardenModel withMissed(const QList<MissedDay> &missed)
{
    GardenModel model;
    model.today = kNow.date();
    model.missedDays = missed;
    return model;
}

// Writes each entry as "day kind style badge", with "-" for no badge, so that a whole merged list
// compares as one string. The name tables are indexed by the enum values: they must keep the order
// of the enums, and a new enumerator needs its name here, or the index runs past the table.
QString describe(const QList<ListEntry> &entries, const ReportList::Data &data)
{
    QStringList rows;
    for (const ListEntry &entry : entries) {
        const RowLook look = ReportList::lookFor(entry, data, u"2025-06-05"_s);
        static const char *kinds[] = {"report", "queued", "missed"};
        static const char *styles[] = {"normal", "fresh", "missed", "selected"};
        static const char *badges[] = {"reviewed", "approved", "sentBack", "newBloom", "queued", "failed"};
        rows << u"%1 %2 %3 %4"_s.arg(entry.day, QLatin1String(kinds[int(entry.kind)]),
                                     QLatin1String(styles[int(look.style)]),
                                     look.badge ? QLatin1String(badges[int(*look.badge)]) : "-"_L1);
    }
    return rows.join(u", "_s);
}

// The garden the screen tests see: computed from the same reports the server lists.
GardenModel s_garden;

Override fixedGarden()
{
    // s_garden is read when the provider runs, not when the override is made. A test may therefore
    // still replace it after harness(), as pictures() does, as long as that happens before the
    // container computes the garden.
    return gardenProvider.overrideWith([](Ref) -> QCoro::Task<GardenModel> { co_return s_garden; });
}

QJsonObject listOf(const QList<DprReport> &reports)
{
    QJsonArray array;
    for (const DprReport &r : reports)
        array << r.toJson();
    return QJsonObject{{"reports", array}};
}

} // namespace

class tst_MyReports : public QObject
{
    Q_OBJECT

private slots:
    // When this fails Qt Test runs none of the tests, so no layout is judged with the wrong fonts.
    void initTestCase() { QVERIFY(registerFonts()); }
    // The theme is one object for the whole program and pictures() turns it dark; without this the
    // tests after it would inherit that.
    void cleanup() { theme().setAppearance(Appearance::light); }
    void merge_data();
    void merge();
    void missedLine_data();
    void missedLine();
    void missedDayClosesAfterBackfill();
    void watered_data();
    void watered();
    void badges();
    void calendarCells();
    void emptyList();
    void layoutFollowsWidth();
    void layoutFollowsTheWindowInTheShell();
    void viewsCrossFade();
    void firstOpeningPrintsNoWarning();
    void gardenSwitchHidesViews();
    void albumFlowersShowWhole_data();
    void albumFlowersShowWhole();
    void filedCountIsThisFinancialYear();
    void refreshSendsTheOutboxFirst();
    void failedList_data();
    void failedList();
    void reloadKeepsRows();
    void rowsByKeyboard_data();
    void rowsByKeyboard();
    void pictures_data();
    void pictures();

private:
    static std::unique_ptr<ReportsHarness> harness(const QList<DprReport> &reports);
};

// Returns the harness not yet started, which leaves the caller room to add replies, queue reports
// or turn motion on before start().
std::unique_ptr<ReportsHarness> tst_MyReports::harness(const QList<DprReport> &reports)
{
    auto h = std::make_unique<ReportsHarness>();
    h->state.clock.setNow(kNow);
    h->state.server.on("GET", "/api/me/reports", Reply::json(200, listOf(reports)));
    // Marks and album from the reports, but no missed days: the list shows what the server lists.
    s_garden = GardenModel::compute(kNow, {}, reports);
    s_garden.missedDays.clear();
    return h;
}

// Each row settles which source wins a day. A report beats a missed day, and also a queued copy
// that has neither an error nor a mark of the server's copy. With such a mark the report row stays
// but wears the queued badge. A refused item takes the row over from the report, and a queued one
// takes it from a missed day.
void tst_MyReports::merge_data()
{
    QTest::addColumn<QList<DprReport>>("reports");
    QTest::addColumn<QList<OutboxItem>>("outbox");
    QTest::addColumn<QList<MissedDay>>("missed");
    QTest::addColumn<QString>("rows");

    const MissedDay june2{u"2025-06-02"_s, false, true};
    QTest::newRow("missed day filed later")
        << QList{reportOn(u"2025-06-02"_s)} << QList<OutboxItem>{} << QList{june2} << u"2025-06-02 report normal -"_s;
    QTest::newRow("on the server and queued")
        << QList{reportOn(u"2025-06-03"_s, DprStatus::reviewed)} << QList{queuedOn(u"2025-06-03"_s)}
        << QList<MissedDay>{} << u"2025-06-03 report normal reviewed"_s;
    // Edited offline over the copy the server still holds: the row tells the
    // words that wait, marked as waiting.
    OutboxItem edit = queuedOn(u"2025-06-03"_s);
    edit.serverCopy = serverCopyMark(reportOn(u"2025-06-03"_s));
    QTest::newRow("on the server, an edit queued over it")
        << QList{reportOn(u"2025-06-03"_s)} << QList{edit} << QList<MissedDay>{}
        << u"2025-06-03 report normal queued"_s;
    QTest::newRow("queued and refused") << QList{reportOn(u"2025-06-03"_s)}
                                        << QList{queuedOn(u"2025-06-03"_s, u"Tasks need names"_s)} << QList<MissedDay>{}
                                        << u"2025-06-03 queued fresh failed"_s;
    QTest::newRow("missed day queued") << QList<DprReport>{} << QList{queuedOn(u"2025-06-02"_s)} << QList{june2}
                                       << u"2025-06-02 queued fresh queued"_s;
    // Only the report of today is fresh and gets the new bloom; the one of 30 May has the same
    // status and stays without a badge.
    QTest::newRow("newest first, today fresh")
        << QList{reportOn(u"2025-05-30"_s), reportOn(u"2025-06-05"_s)} << QList<OutboxItem>{} << QList{june2}
        << u"2025-06-05 report fresh newBloom, 2025-06-02 missed missed -, 2025-05-30 report normal -"_s;
}

void tst_MyReports::merge()
{
    QFETCH(QList<DprReport>, reports);
    QFETCH(QList<OutboxItem>, outbox);
    QFETCH(QList<MissedDay>, missed);
    QFETCH(QString, rows);
    // The clock is a child of the test object, so it outlives the scope that puts it in place.
    ScopedClock clock(*new FakeClock(kNow, this));
    // The fields go by position. The garden is the third, and merge() gets that same model, so the
    // rows and their looks are judged on the same missed days.
    ReportList::Data data{reports, outbox, withMissed(missed), true, std::nullopt, nullptr, {}};
    QCOMPARE(describe(ReportList::merge(reports, outbox, data.garden), data), rows);
}

// Whether the day can still be filed chooses the sentence; the shield is mentioned only while the
// garden is switched on. With the garden off, a shielded day reads like a plain missed one.
void tst_MyReports::missedLine_data()
{
    QTest::addColumn<bool>("canStillFile");
    QTest::addColumn<bool>("shielded");
    QTest::addColumn<bool>("gardenOn");
    QTest::addColumn<QString>("line");
    QTest::newRow("open") << true << false << true << u"You can still file it until 5 Jun"_s;
    QTest::newRow("open, shielded") << true << true << true << u"Shield used · can still file until 5 Jun"_s;
    QTest::newRow("open, shielded, garden off") << true << true << false << u"You can still file it until 5 Jun"_s;
    QTest::newRow("closed") << false << false << true << u"Missed"_s;
    QTest::newRow("closed, shielded") << false << true << true << u"Shield used"_s;
    QTest::newRow("closed, shielded, garden off") << false << true << false << u"Missed"_s;
}

void tst_MyReports::missedLine()
{
    QFETCH(bool, canStillFile);
    QFETCH(bool, shielded);
    QFETCH(bool, gardenOn);
    QFETCH(QString, line);
    // The 3 is the number of days a missed report stays open: 2 June plus 3 gives the 5 June that
    // the open rows name.
    QCOMPARE(ReportList::missedLine({u"2025-06-02"_s, shielded, canStillFile}, 3, gardenOn), line);
}

void tst_MyReports::missedDayClosesAfterBackfill()
{
    // A Monday missed on the 2nd: open until the 5th, closed from the 6th.
    const auto june2 = [](const QDateTime &now) {
        // The only report is of Friday 30 May, which leaves Monday the 2nd without one. If the
        // model doesn't list that day the lambda returns nothing, and the checks below fail before
        // they read the value.
        for (const MissedDay &d : GardenModel::compute(now, {}, {reportOn(u"2025-05-30"_s)}).missedDays) {
            if (d.date == u"2025-06-02"_s)
                return std::optional(d);
        }
        return std::optional<MissedDay>();
    };
    const auto open = june2(kNow);
    QVERIFY(open && open->canStillFile);
    const auto closed = june2(QDateTime(QDate(2025, 6, 6), QTime(10, 0)));
    QVERIFY(closed && !closed->canStillFile);
    // The shield is fixed to false here, so the line depends on nothing but the closed window.
    QCOMPARE(ReportList::missedLine({closed->date, false, closed->canStillFile}, 3, true), u"Missed"_s);
}

// A report counts as watered once staff have dealt with it: by reviewing or approving it, or by a
// comment. The employee's own comment doesn't count. A report from the list may carry only a
// comment count and no comments, and a count of 1 is then enough.
void tst_MyReports::watered_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<DprComment>>("comments");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("watered");
    const auto own = comment(1, u"Asha Rao"_s, true, u"Done"_s);
    const auto staff = comment(2, u"Meera"_s, false, u"Good"_s);
    QTest::newRow("submitted") << int(DprStatus::submitted) << QList<DprComment>{} << 0 << false;
    QTest::newRow("reviewed") << int(DprStatus::reviewed) << QList<DprComment>{} << 0 << true;
    QTest::newRow("approved") << int(DprStatus::approved) << QList<DprComment>{} << 0 << true;
    QTest::newRow("staff comment") << int(DprStatus::submitted) << QList{own, staff} << 0 << true;
    QTest::newRow("own comment only") << int(DprStatus::submitted) << QList{own} << 0 << false;
    QTest::newRow("list copy with a count") << int(DprStatus::submitted) << QList<DprComment>{} << 1 << true;
}

void tst_MyReports::watered()
{
    QFETCH(int, status);
    QFETCH(QList<DprComment>, comments);
    QFETCH(int, count);
    QFETCH(bool, watered);
    DprReport r = reportOn(u"2025-06-02"_s, DprStatus(status));
    r.comments = comments;
    r.commentCount = count;
    QCOMPARE(isWatered(r), watered);
}

// The second argument of reportRowLook() marks the row as fresh, the third as selected. Freshness
// gives a submitted report both the new bloom and the spoken "Submitted"; the same report without
// it has no badge and its label ends after the tasks.
void tst_MyReports::badges()
{
    const DprReport fresh = reportOn(u"2025-06-05"_s);
    QCOMPARE(reportRowLook(fresh, true, false).badge, RowBadge::newBloom);
    QCOMPARE(reportRowLook(fresh, true, false).spokenLabel, u"5 Jun 2025, 3 tasks, Submitted"_s);
    QCOMPARE(reportRowLook(fresh, false, false).badge, std::nullopt);
    QCOMPARE(reportRowLook(fresh, false, false).spokenLabel, u"5 Jun 2025, 3 tasks"_s);
    const RowLook selected = reportRowLook(reportOn(u"2025-06-02"_s, DprStatus::sentBack), false, true);
    QCOMPARE(selected.badge, RowBadge::sentBack);
    QCOMPARE(selected.style, RowStyle::selected);
    // Both flags are set here: the selected look wins over the fresh one.
    QCOMPARE(reportRowLook(reportOn(u"2025-06-02"_s, DprStatus::approved), true, true).style, RowStyle::selected);

    // Needed for the second tile below: a day that can't be parsed falls back to the clock's
    // today, so "junk" gives 5 and THU. With the real clock that would change daily.
    ScopedClock clock(*new FakeClock(kNow, this));
    QCOMPARE(ReportRowFrame::tileTexts(u"2025-06-03"_s), (QPair<QString, QString>(u"3"_s, u"TUE"_s)));
    QCOMPARE(ReportRowFrame::tileTexts(u"junk"_s), (QPair<QString, QString>(u"5"_s, u"THU"_s)));
    ReportRowFrame frame(reportRowLook(fresh, false, false), [] {}, {});
    QCOMPARE(frame.counters()->spoken(), u"1 completed, 1 in progress, 1 delayed"_s);
}

void tst_MyReports::calendarCells()
{
    struct Case
    {
        DayMark mark;
        std::optional<char32_t> icon;
        QString spoken;
    };
    // Filed and queued share an icon, so only the spoken name tells them apart. The two marks
    // without an icon still have a spoken name.
    const Case cases[] = {{DayMark::filed, 0xE545, u"filed"_s},
                          {DayMark::queued, 0xE545, u"filed, queued"_s},
                          {DayMark::shielded, 0xF1AD, u"missed, shield used"_s},
                          {DayMark::missed, 0xE5CD, u"missed"_s},
                          {DayMark::leave, 0xEB3E, u"leave"_s},
                          {DayMark::off, 0xF159, u"holiday or weekly off"_s},
                          {DayMark::todayOpen, 0xE123, u"today, not filed yet"_s},
                          {DayMark::future, std::nullopt, u"upcoming"_s},
                          {DayMark::none, std::nullopt, u"no garden yet"_s}};
    for (const Case &c : cases) {
        int opened = 0;
        CalendarCell cell(QDate(2025, 6, 3), c.mark, false, [&] { ++opened; });
        QCOMPARE(CalendarCell::iconFor(c.mark), c.icon);
        QCOMPARE(cell.accessibleName(), u"3 June, "_s + c.spoken);
        cell.click();
        // Only a filed day opens something. The click is sent to every kind of cell, so a queued
        // or missed day that started to react would be caught too.
        QCOMPARE(opened, c.mark == DayMark::filed ? 1 : 0);
    }
}

// An empty list still says something, and the line speaks of marigolds only while the garden is
// on. The callbacks are left empty because nothing here is clicked.
void tst_MyReports::emptyList()
{
    for (const bool garden : {true, false}) {
        ReportList list({.open = {}, .file = {}, .retry = {}});
        list.setData({{}, {}, withMissed({}), garden, std::nullopt, nullptr, {}});
        QVERIFY(list.showsEmpty());
        QVERIFY(list.days().isEmpty());
        QCOMPARE(list.emptyLine().contains(u"marigold"_s), garden);
    }
    QCOMPARE(ReportList::enterDelayMs(0), 0);
    // Rows enter 40 ms apart: row 7 waits 7 × 40 = 280 ms. Row 8 doesn't wait at all, so a long
    // list isn't held up by its own entrance.
    QCOMPARE(ReportList::enterDelayMs(7), 280);
    QCOMPARE(ReportList::enterDelayMs(8), 0);
}

// The split begins at a window of 840. One pixel below there is no detail view and nothing is
// selected; at 840 the screen selects a report by itself and builds the detail.
void tst_MyReports::layoutFollowsWidth()
{
    auto h = harness({reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s)});
    // Once the page is wide it selects 3 June and its detail asks for that day, so the answer must
    // be ready before start().
    h->state.server.on("GET", "/api/me/reports/2025-06-03",
                       Reply::json(200, withEditState(reportOn(u"2025-06-03"_s), false)));
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(839, 800);
    h->show(screen);
    QTRY_COMPARE(screen->list()->days().size(), 2);
    QVERIFY(!screen->isWide());
    QVERIFY(!screen->detail());
    QVERIFY(!screen->selected());

    h->window->resize(840, 800);
    QTRY_VERIFY(screen->detail());
    QVERIFY(screen->isWide());
    // The server's first report is selected.
    QCOMPARE(screen->selected(), u"2025-06-03"_s);
    QCOMPARE(screen->detail()->date(), u"2025-06-03"_s);
    QTRY_COMPARE(screen->list()->rowFor(u"2025-06-03"_s)->frame()->look().style, RowStyle::selected);

    // Another day replaces it without leaving the page.
    screen->list()->rowFor(u"2025-06-02"_s)->frame()->click();
    // Compared without waiting: the click changes the date at once, whether or not the reply for
    // that day has come.
    QCOMPARE(screen->detail()->date(), u"2025-06-02"_s);
}

// Inside the shell the page is narrower than the window by the navigation
// beside it; the split and the margin go by the window.
void tst_MyReports::layoutFollowsTheWindowInTheShell()
{
    auto h = harness({reportOn(u"2025-06-03"_s)});
    h->state.server.on("GET", "/api/me/reports/2025-06-03",
                       Reply::json(200, withEditState(reportOn(u"2025-06-03"_s), false)));
    auto &c = h->start({fixedGarden()});
    c.attachTo(h->window.get());
    Router *router = c.read(routerProvider);
    // Route changes then don't animate, and the widths below are measured on a page that stands
    // still.
    router->setReducedMotion(true);
    h->show(router->view());
    router->go(u"/reports"_s);
    MyReportsScreen *screen = nullptr;
    // The router builds the page in its own time, so the search is repeated until it finds one.
    // The assignment inside the condition keeps the result for the steps below.
    QTRY_VERIFY((screen = h->window->findChild<MyReportsScreen *>()));
    QTRY_COMPARE(screen->list()->days().size(), 1);

    struct Step
    {
        int window;
        bool wide;
        int margin;
    };
    // The widths lie on both sides of 600 and 840, where the margin goes from 16 to 24 and then to
    // 14. The last step returns from 1280 to 599, so leaving the split is checked as well as
    // entering it.
    for (const Step step : {Step{599, false, 16}, Step{600, false, 24}, Step{839, false, 24}, Step{840, true, 14},
                            Step{1280, true, 14}, Step{599, false, 16}}) {
        h->window->resize(step.window, 800);
        QTRY_COMPARE(h->window->width(), step.window);
        QCoreApplication::processEvents();
        // From 600 on the page must be narrower than the window. If it weren't, the step at 840
        // couldn't show that the split follows the window and not the page.
        QVERIFY2(screen->width() < step.window || step.window < 600, "the navigation stands beside the page");
        QCOMPARE(screen->isWide(), step.wide);
        QCOMPARE(screen->listMargin(), step.margin);
        if (step.wide)
            QCOMPARE(screen->detail()->date(), u"2025-06-03"_s);
    }
}

// The view that leaves fades out while the one that comes fades in.
void tst_MyReports::viewsCrossFade()
{
    auto h = harness({reportOn(u"2025-06-03"_s)});
    // The harness starts with reduced motion, under which there would be no fade to measure.
    h->a11y.setReducedMotionSetting(false);
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(600, 800);
    h->show(screen);
    QTRY_COMPARE(screen->list()->days().size(), 1);
    // The garden must be there before the switch, so that its loading can't mix with the fade that
    // is measured.
    QTRY_VERIFY(c.read(gardenProvider).hasValue());
    // From here on animations move only by advance(), so the halfway point doesn't depend on the
    // speed of the machine.
    ManualAnimationDriver driver;
    screen->setView(ReportsView::garden);
    QVERIFY(screen->calendar()->isVisibleTo(screen));
    QVERIFY(!screen->list()->isVisibleTo(screen));
    driver.advance(0);
    driver.advance(MyReportsScreen::fadeMs / 2);
    const qreal coming = screen->comingOpacity();
    // The bounds are wide because the easing curve isn't fixed here; they only show that the fade
    // is under way. What must hold exactly is that the two opacities add up to 1.
    QVERIFY2(coming > 0.2 && coming < 0.95, qPrintable(QString::number(coming)));
    QCOMPARE(screen->leavingOpacity(), 1 - coming);
    // A full fade on top of the half already done, so the end is surely passed.
    driver.advance(MyReportsScreen::fadeMs);
    QCOMPARE(screen->comingOpacity(), 1.0);
    QCOMPARE(screen->leavingOpacity(), 0.0);

    // Reduced motion: the new view stands at once, nothing fades out.
    h->a11y.setReducedMotionSetting(true);
    screen->setView(ReportsView::album);
    QCOMPARE(screen->comingOpacity(), 1.0);
    QCOMPARE(screen->leavingOpacity(), 0.0);
}

// Opening the page for the first time cross-fades from the loading rows to
// the list: nothing of it may reach the console as a Qt warning.
void tst_MyReports::firstOpeningPrintsNoWarning()
{
    // A message handler is a plain function and its lambda can't capture, so the list has to be
    // static. It is emptied first because it outlives a run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            // The offscreen platform says this of every window it shows; a
            // real desktop does not.
            if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(u"This plugin does not support"_s))
                warnings << message;
        });
    // A failed check returns from the test early; the guard puts the old handler back in that case
    // too.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    auto h = harness({reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s)});
    // Takes the place of the prompt reply from harness(). The delay keeps the loading rows on the
    // page long enough for them to be checked and painted.
    Reply late = Reply::json(200, listOf({reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s)}));
    late.delayMs = 150;
    h->state.server.on("GET", "/api/me/reports", late);
    h->a11y.setReducedMotionSetting(false);
    ManualAnimationDriver driver;
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(600, 800);
    h->show(screen);
    QVERIFY(screen->showsSkeleton());
    // Each grab forces a paint, since some warnings come only when a widget is drawn. These frames
    // are meant to fall while the reply is still held back.
    for (int i = 0; i < 3; ++i) {
        driver.advance(16);
        QCoreApplication::processEvents();
        h->window->grab();
    }
    QTRY_COMPARE(screen->list()->days().size(), 2);
    // Walks through the fade in steps of 16 ms and 32 ms beyond its end, painting each step, so
    // that a warning from any stage of it is caught.
    for (int t = 0; t <= MyReportsScreen::fadeMs + 32; t += 16) {
        driver.advance(16);
        QCoreApplication::processEvents();
        h->window->grab();
    }
    QCOMPARE(screen->comingOpacity(), 1.0);
    QVERIFY2(warnings.isEmpty(),
             qPrintable(u"%1 warnings, the first: %2"_s.arg(warnings.size()).arg(warnings.mid(0, 3).join(u" | "_s))));
}

void tst_MyReports::gardenSwitchHidesViews()
{
    auto h = harness({reportOn(u"2025-06-03"_s)});
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(600, 800);
    h->show(screen);
    QTRY_VERIFY(screen->list()->days().size() == 1);
    screen->setView(ReportsView::album);
    QTRY_VERIFY(screen->album() && screen->album()->isVisibleTo(screen));
    QCOMPARE(screen->album()->cards().size(), 12);

    // Switching the garden off hides the picker and falls back to the list, but the chosen view is
    // remembered: when the garden returns, the album is back without another setView().
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.garden = false}); });
    QVERIFY(screen->viewPicker()->isHidden());
    QCOMPARE(screen->shownView(), ReportsView::list);
    QVERIFY(screen->list()->isVisibleTo(screen));

    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.garden = true}); });
    QVERIFY(!screen->viewPicker()->isHidden());
    QCOMPARE(screen->shownView(), ReportsView::album);
    QVERIFY(screen->album()->isVisibleTo(screen));

    screen->setView(ReportsView::garden);
    QVERIFY(screen->calendar()->isVisibleTo(screen));
    QVERIFY(screen->calendar()->cellFor(QDate(2025, 6, 3))->hasAction());
    // No report was filed on the 4th, so its cell offers nothing to open.
    QVERIFY(!screen->calendar()->cellFor(QDate(2025, 6, 4))->hasAction());
}

void tst_MyReports::albumFlowersShowWhole_data()
{
    QTest::addColumn<int>("width");
    for (const int width : {360, 600, 1280})
        QTest::addRow("%d", width) << width;
}

// A flower of the album keeps the room its drawing asks for round its disc:
// squeezed to the disc's size it was cut at its right and bottom edges.
void tst_MyReports::albumFlowersShowWhole()
{
    QFETCH(int, width);
    // The reports lie in two different months, May and June, so that the album has flowers to
    // draw.
    auto h = harness({reportOn(u"2025-06-03"_s), reportOn(u"2025-05-06"_s)});
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(width, 800);
    h->show(screen);
    QTRY_VERIFY(screen->list()->days().size() == 2);
    screen->setView(ReportsView::album);
    QTRY_VERIFY(screen->album() && screen->album()->isVisibleTo(screen));
    int flowers = 0;
    for (ArtWidget *art : screen->album()->findChildren<ArtWidget *>()) {
        ++flowers;
        QVERIFY2(art->width() >= art->sizeHint().width() && art->height() >= art->sizeHint().height(),
                 qPrintable(u"%1 is %2×%3 for a drawing of %4×%5"_s.arg(art->accessibleName())
                                .arg(art->width())
                                .arg(art->height())
                                .arg(art->sizeHint().width())
                                .arg(art->sizeHint().height())));
    }
    // Without a flower the loop above would check nothing and the test would pass on an empty
    // album.
    QVERIFY(flowers >= 1);
}

// The financial year starts on 1 April: the reports of 2 June and 1 April count, the one of 31
// March doesn't, which makes 2 filed. The list itself isn't cut at the year and shows all three.
void tst_MyReports::filedCountIsThisFinancialYear()
{
    auto h = harness({reportOn(u"2025-06-02"_s), reportOn(u"2025-04-01"_s), reportOn(u"2025-03-31"_s)});
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->show(screen);
    QTRY_COMPARE(screen->title()->subtitleLabel()->text(), fyLabel(2025) + u" · 2 filed"_s);
    QCOMPARE(screen->list()->days().size(), 3);
}

void tst_MyReports::refreshSendsTheOutboxFirst()
{
    auto h = harness({reportOn(u"2025-06-02"_s)});
    // The pass at start fails: the report stays queued until the refresh.
    h->state.server.on("PUT", "/api/me/reports/2025-06-03", Reply::json(500, QJsonObject{}));
    // Queued before start(), so that the first pass finds it and takes the failure.
    h->queue(queuedOn(u"2025-06-03"_s).input);
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->show(screen);
    QTRY_COMPARE(screen->list()->days(), (QStringList{u"2025-06-03"_s, u"2025-06-02"_s}));
    QTRY_COMPARE(h->requestsTo("PUT", u"/api/me/reports/2025-06-03"_s), 1);
    // That pass has taken its answer and ended, the report still queued: a
    // refresh during it would wait for it rather than send again.
    QTRY_VERIFY(!c.notifier(outboxProvider).isBusy());

    h->state.server.on("PUT", "/api/me/reports/2025-06-03",
                       Reply::json(200, QJsonObject{{"report", reportOn(u"2025-06-03"_s).toJson()}}));
    h->state.server.on("GET", "/api/me/reports",
                       Reply::json(200, listOf({reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s)})));
    // Forgets the requests made so far but not the replies, so the order below is read from the
    // refresh on and not from the first load.
    h->state.server.clear();
    // F5 is the screen's shortcut: it reaches the screen once its window is
    // active and the focus is inside it, which a loaded machine delays.
    h->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_F5);
    // The refresh ran once the list was asked for again.
    QTRY_VERIFY(h->requestsTo("GET", u"/api/me/reports"_s) > 0);
    QTRY_VERIFY(!screen->isRefreshing());
    // Reads the first load started (a row's detail, the settings) may still
    // land after the clear; what matters is that the queued report goes out
    // before the list is asked for again.
    const QList<RecordedRequest> sent = h->state.server.requests();
    // Gives the index of the first matching request, or the size of the list if there is none.
    // That is why both are first checked to lie inside it: a list request that was never made
    // would otherwise count as coming after the report.
    const auto position = [&sent](const QByteArray &method, const QString &path) {
        return std::find_if(sent.begin(), sent.end(),
                            [&](const RecordedRequest &r) { return r.method == method && r.path == path; }) -
               sent.begin();
    };
    const qsizetype put = position("PUT", u"/api/me/reports/2025-06-03"_s);
    const qsizetype list = position("GET", u"/api/me/reports"_s);
    QVERIFY2(put < sent.size() && list < sent.size(), "both the report and the list were requested");
    QVERIFY2(put < list, "the queued report is sent before the list is fetched");
    // The queued badge is gone: the row now shows the server's copy, which is submitted and not of
    // today, and so wears none.
    QTRY_COMPARE(screen->list()->rowFor(u"2025-06-03"_s)->frame()->look().badge, std::nullopt);
    QVERIFY(c.read(outboxProvider).isEmpty());
}

void tst_MyReports::failedList_data()
{
    QTest::addColumn<bool>("queued");
    QTest::newRow("with queued reports") << true;
    QTest::newRow("empty outbox") << false;
}

// What is shown when the list can't be loaded depends on the outbox. With a queued report the list
// stays, with its row and an error in it, and there is no error card; with nothing to show, the
// card takes the place of the list.
void tst_MyReports::failedList()
{
    QFETCH(bool, queued);
    auto h = harness({});
    h->state.server.on("GET", "/api/me/reports", Reply::json(500, QJsonObject{}));
    // Sending has to fail as well, or the queued report would leave the outbox and its row with
    // it.
    h->state.server.on("PUT", "/api/me/reports/2025-06-03", Reply::json(500, QJsonObject{}));
    if (queued)
        h->queue(queuedOn(u"2025-06-03"_s).input);
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->show(screen);
    if (queued) {
        QTRY_VERIFY(screen->list()->showsError());
        QCOMPARE(screen->list()->days(), QStringList{u"2025-06-03"_s});
        QVERIFY(!screen->errorCard());
    } else {
        QTRY_VERIFY(screen->errorCard() && screen->errorCard()->isVisibleTo(screen));
        QVERIFY(!screen->list()->isVisibleTo(screen));
        // Collected into a list so that a failed check can print the texts the card really had.
        const QStringList texts = [&] {
            QStringList t;
            for (VuvLabel *l : screen->errorCard()->findChildren<VuvLabel *>())
                t << l->text();
            return t;
        }();
        QVERIFY2(texts.contains(u"Couldn't load your reports"_s), qPrintable(texts.join(u'|')));
    }
}

void tst_MyReports::reloadKeepsRows()
{
    auto h = harness({reportOn(u"2025-06-02"_s)});
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->show(screen);
    QTRY_COMPARE(screen->list()->days().size(), 1);
    // The addresses are kept to compare them after the reload. The row of a day that stays must be
    // the same widget, since a rebuilt one would play its entrance again and lose the focus.
    EnterUp *kept = screen->list()->entranceFor(u"2025-06-02"_s);
    ReportRowFrame *keptFrame = screen->list()->rowFor(u"2025-06-02"_s)->frame();

    h->state.server.on("GET", "/api/me/reports",
                       Reply::json(200, listOf({reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s)})));
    c.invalidate(myReportsProvider);
    QTRY_COMPARE(screen->list()->days().size(), 2);
    QCOMPARE(screen->list()->entranceFor(u"2025-06-02"_s), kept);
    QCOMPARE(screen->list()->rowFor(u"2025-06-02"_s)->frame(), keptFrame);
    QVERIFY(screen->list()->entranceFor(u"2025-06-03"_s) != kept);
}

// The expected position counts from the end when it is negative: with four rows, -2 is index 2. Up
// on the first row must stay there and not wrap round to the last.
void tst_MyReports::rowsByKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("opened"); // position in the list; -1 the last
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << 1;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << -1;
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QTest::newRow("end, up") << QList<int>{Qt::Key_End, Qt::Key_Up} << -2;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << 0;
}

// The list is one Tab stop; the arrows, Home and End walk its rows and
// Return opens the one the focus stands on.
void tst_MyReports::rowsByKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, opened);
    const QList<DprReport> reports{reportOn(u"2025-06-04"_s), reportOn(u"2025-06-03"_s), reportOn(u"2025-06-02"_s),
                                   reportOn(u"2025-06-01"_s)};
    auto h = harness(reports);
    // Any of the rows may be opened, so each day needs its own answer.
    for (const DprReport &r : reports)
        h->state.server.on("GET", "/api/me/reports/" + r.reportDate.toLatin1(),
                           Reply::json(200, withEditState(r, false)));
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    // Wide enough for the split, so the opened report can be read from the detail beside the list.
    h->window->resize(1000, 800);
    h->show(screen);
    QTRY_VERIFY(screen->list()->days().size() >= 4);
    QTRY_VERIFY(screen->detail());
    h->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
    const QStringList days = screen->list()->days();
    // Tabs until the focus stands on a report row, starting at the window if nothing has it yet.
    // The limit of 60 ends the loop when the list can't be reached, and the next check then fails
    // instead of the test hanging.
    for (int i = 0; i < 60 && !qobject_cast<ReportRowFrame *>(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : h->window.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), screen->list()->rowFor(days.first())->frame());
    for (int k : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    // For "end, up" that is 4 - 2 = 2, the report of 2 June.
    const QString day = days.at(opened < 0 ? days.size() + opened : opened);
    QCOMPARE(QApplication::focusWidget(), screen->list()->rowFor(day)->frame());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(screen->selected(), day);
    QTRY_COMPARE(screen->detail()->date(), day);
}

// A width of 420 shows one view on its own, 840 the list with the detail beside it. The row's name
// becomes part of the picture's name, so renaming a row also renames its reference.
void tst_MyReports::pictures_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const QString suffix = dark ? u"dark"_s : u"light"_s;
        QTest::addRow("list-%s", qPrintable(suffix)) << u"list"_s << 420 << dark;
        QTest::addRow("calendar-%s", qPrintable(suffix)) << u"garden"_s << 420 << dark;
        QTest::addRow("album-%s", qPrintable(suffix)) << u"album"_s << 420 << dark;
        QTest::addRow("split-%s", qPrintable(suffix)) << u"list"_s << 840 << dark;
    }
}

void tst_MyReports::pictures()
{
    QFETCH(QString, view);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    QList<DprReport> reports;
    // These four come first because the code below picks them by index: 30 May is approved, 29 May
    // reviewed, 27 May sent back, and 3 June stays submitted.
    for (const QString &day : {u"2025-06-03"_s, u"2025-05-30"_s, u"2025-05-29"_s, u"2025-05-27"_s}) {
        reports << reportOn(day);
    }
    reports[1].status = DprStatus::approved;
    reports[2].status = DprStatus::reviewed;
    reports[3].status = DprStatus::sentBack;
    // The weekdays of May up to the 26th, so no day above is repeated. The 12th and 13th are left
    // out and stay without a report, and 28 May is kept for the refused one queued below.
    for (int d = 1; d <= 26; ++d) {
        const QDate day(2025, 5, d);
        if (day.dayOfWeek() < 6 && d != 12 && d != 13 && d < 27)
            reports << reportOn(formatDay(day));
    }
    // Every second day of April, weekends included.
    for (int d = 1; d <= 30; d += 2)
        reports << reportOn(formatDay(QDate(2025, 4, d)));
    auto h = harness(reports);
    // The list holds every report the album counts: its "N filed" and the
    // album's blooms tell of the same reports.
    h->state.server.on("GET", "/api/me/reports", Reply::json(200, listOf(reports)));
    h->state.server.on("GET", "/api/me/reports/2025-06-03",
                       Reply::json(200, withEditState(reports[0], true, u"2025-06-03T23:59:00"_s)));
    // Both sends fail, so the two reports are still waiting when the picture is taken.
    h->state.server.on("PUT", "/api/me/reports/2025-06-04", Reply::json(500, QJsonObject{}));
    h->state.server.on("PUT", "/api/me/reports/2025-06-03", Reply::json(500, QJsonObject{}));
    h->queue(queuedOn(u"2025-06-04"_s).input);
    // An edit of the 3rd saved on this computer over the copy the server holds.
    h->queue(DprInput{u"2025-06-03"_s,
                      {task(u"Audit"_s, TaskStatus::completed), task(u"Returns"_s, TaskStatus::delayed)},
                      {},
                      u"Count the shelves"_s},
             std::nullopt, serverCopyMark(reports[0]));
    h->queue(DprInput{u"2025-05-28"_s, {task(u"Audit"_s, TaskStatus::completed)}, {}, {}},
             u"Task 1 needs a description"_s);
    // Replaces the garden from harness(), whose missed days were cleared: here they stay, and 4
    // June, which is only in the outbox, is handed in as well. It must be done before start().
    s_garden = GardenModel::compute(kNow, {u"2025-06-04"_s}, reports, GardenInputs{});
    auto &c = h->start({fixedGarden()});
    auto *screen = new MyReportsScreen(&c);
    h->window->resize(width, 1000);
    h->show(screen);
    QTRY_VERIFY(!screen->list()->days().isEmpty());
    screen->setView(view == u"garden"_s  ? ReportsView::garden
                    : view == u"album"_s ? ReportsView::album
                                         : ReportsView::list);
    // In the split the detail loads after the list; without this wait the picture could show it
    // still loading.
    if (width >= 840)
        QTRY_VERIFY(screen->detail() && screen->detail()->bodyKind() == ReportDetailView::BodyKind::report);
    // Brings fades and entrances to their end, so that neither the page checks nor the pictures
    // catch a view halfway.
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(*h->window);
    // The list and the split are only saved to look at, in both themes; nothing here compares
    // them.
    if (view == u"list"_s)
        savePng(*h->window, u"my-reports-"_s + QString::fromLatin1(QTest::currentDataTag()));
    // The garden and the album are views of this page the page pictures do
    // not open: one reference each, on the phone, where they are fullest.
    if (!dark && width < 600 && view != u"list"_s)
        VUV_EXPECT_PICTURE(u"my-reports-"_s + QString::fromLatin1(QTest::currentDataTag()),
                           cropped(h->window->grab().toImage(), QRect(0, 0, width, 820)));
}

QTEST_MAIN(tst_MyReports)
#include "tst_my_reports.moc"
