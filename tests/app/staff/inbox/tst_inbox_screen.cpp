/*
 * Runs the staff inbox screen in a real window against canned HTTP replies and checks selection,
 * focus, filtering, intents, colours and layout. A test registers its replies first, then builds
 * the screen on the harness's container, shows it at a width that does or doesn't split the view,
 * and waits for the filed list before touching it. Input goes in as key presses, clicks, setter
 * calls or intent values; results are read back from the screen's model, the widgets, the focus
 * and the requests the server recorded. Replies arrive through the event loop, so the first look
 * at loaded content polls, while effects of direct input are mostly compared at once.
 */
#include "Contrast.h"
#include "InboxFixture.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"

#include "dates/Dates.h"
#include "features/staff/inbox/FiledBody.h"
#include "features/staff/inbox/InboxFilterBar.h"
#include "features/staff/inbox/InboxScreen.h"
#include "features/staff/inbox/MissingPane.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/ReportRow.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTones.h"
#include "ui/PopupMenu.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The tests lean on this data: ids run 1 to 6 in array order, so report n sits at index n - 1.
// Reports 1, 3 and 6 hold a delayed task, 1, 2 and 6 are submitted, and the only task of report 2,
// in Sales, is completed. Changing any of these shifts the row counts and selections expected
// below.
QJsonArray sixReports()
{
    return {reportJson(1, u"Asha Rao"_s, u"submitted"_s,
                       {{u"CMS"_s, u"completed"_s}, {u"Copy"_s, u"in_progress"_s}, {u"Events"_s, u"delayed"_s}}),
            reportJson(2, u"Vikram Shah"_s, u"submitted"_s,
                       {{u"Dealer calls"_s, u"completed"_s, u"Called six dealers about the March price list"_s}},
                       u"Sales"_s, u"2025-03-05"_s, u"2025-03-05T17:10:00"_s),
            reportJson(3, u"Neha Kulkarni"_s, u"reviewed"_s, {{u"Ledger"_s, u"completed"_s}, {u"GST"_s, u"delayed"_s}},
                       u"Accounts"_s, u"2025-03-05"_s, u"2025-03-05T16:55:00"_s),
            reportJson(4, u"Rohan Mehta"_s, u"approved"_s, {{u"Deploy"_s, u"completed"_s}}, u"Web Development"_s,
                       u"2025-03-05"_s, u"2025-03-05T16:20:00"_s),
            reportJson(5, u"Priya Nair"_s, u"sent_back"_s, {{u"Posts"_s, u"in_progress"_s}}, u"Digital Marketing"_s,
                       u"2025-03-05"_s, u"2025-03-05T15:45:00"_s),
            reportJson(6, u"Karan Patel"_s, u"submitted"_s, {{u"Stock"_s, u"delayed"_s}, {u"Orders"_s, u"completed"_s}},
                       u"Operations"_s, u"2025-03-05"_s, u"2025-03-05T15:02:00"_s)};
}

// Must run before the screen is shown, so its first requests find a reply. Tests that need a
// different answer register the same path again afterwards. The unreviewed count is passed in
// rather than worked out from the reports, so the two need not agree.
void serveDay(InboxHarness &h, const QJsonArray &reports, int unreviewed = 4)
{
    // The route carries no day, so the same list answers whichever day is asked for; a test that
    // cares about the day has to look at the recorded query.
    h.server.on("GET", "/api/reports", reportsReply(reports));
    h.server.on("GET", "/api/reports/counts", countsReply(int(reports.size()), unreviewed, 2));
    h.server.on("GET", "/api/reports/missing",
                missingReply({missingJson(u"e7"_s, u"Dev Anand"_s), missingJson(u"e8"_s, u"Isha Gupta"_s)}));
    // Selecting a report loads it by its own path as well, so each one in the list needs a reply
    // of its own.
    for (const QJsonValue &r : reports)
        h.server.on("GET", reportPath(r.toObject().value("id").toInteger()), reportReply(r.toObject()));
}

// Sends the press straight to the widget, whatever has the focus, and returns once it is handled,
// so callers can compare right after it. Unlike QTest::keyClick it can mark the press as an
// auto-repeat, and it sends no release and no text.
void key(QWidget *to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, QString(), autoRepeat);
    QApplication::sendEvent(to, &press);
}

} // namespace

// Each test builds its own InboxHarness, so server replies, container and window do not carry over
// between them; the theme is shared by the whole program and has to be put back.
class tst_InboxScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    // Runs after each test and each data row, also when a check has failed and returned early, so
    // a dark row can't leave its theme to the next one.
    void cleanup() { useDark(false); }

    void splitKeysReview();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must change together.
    void rowKeysMoveTheSelection_data();
    void rowKeysMoveTheSelection();
    void sendBackKeepsTheFocusInView();
    void narrowTapOpensReport();
    void newBadgeStandsApartOnTheSelectedRow_data();
    void newBadgeStandsApartOnTheSelectedRow();
    void reloadLeavesFocusAlone();
    void filtersAndEmptyBlocks();
    void intentSelectsOnToday();
    void intentOpensTheReportsOwnDay();
    void subtitleAndCounts();
    void render_data();
    void render();
};

// The keys go to the screen itself here, not to a row, which shows that the shortcuts work without
// a row holding the focus.
void tst_InboxScreen::splitKeysReview()
{
    InboxHarness h;
    serveDay(h, sixReports());
    // The reply is report 2 unchanged, still submitted; the test looks at the request and the
    // toast, not at a new status.
    h.server.on("POST", reportPath(2, u"/review"_s), reportReply(sixReports()[1].toObject()));
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    QVERIFY(screen->isSplit());
    // Nobody has picked anything yet: on opening, the first report of the list is selected by
    // itself.
    QCOMPARE(screen->model().selected, std::optional<qint64>(1));
    QVERIFY(body->row(1)->isSelected());
    QTRY_VERIFY(body->detail());
    QCOMPARE(body->detail()->reportId(), 1);
    QCOMPARE(body->listColumn()->width(), FiledBody::wideList);

    // From report 1 to 2. Model, row highlight and pane are checked separately, because each could
    // lag behind the others.
    key(screen, Qt::Key_Down);
    QCOMPARE(screen->model().selected, std::optional<qint64>(2));
    QVERIFY(body->row(2)->isSelected() && !body->row(1)->isSelected());
    QCOMPARE(body->detail()->reportId(), 2);
    key(screen, Qt::Key_Down, Qt::NoModifier, true); // held key: ignored
    QCOMPARE(screen->model().selected, std::optional<qint64>(2));
    // Up and Down lead 2, 1, 2: the ignored repeat has not stopped later presses from working. Had
    // it counted, the selection would already be on 3.
    key(screen, Qt::Key_Up);
    key(screen, Qt::Key_Down);
    QCOMPARE(screen->model().selected, std::optional<qint64>(2));
    key(screen, Qt::Key_R);
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/2/review"_s), 1);
    QTRY_COMPARE(h.toastText(), u"Marked reviewed · Vikram's plant gets watered"_s);

    // Keys typed into the composer neither move nor review.
    QTRY_VERIFY(body->detail()->view());
    // The review above has been recorded once, so the record is emptied before a count of 0 can
    // mean that the composer sent nothing.
    h.server.clear();
    QWidget *composer = body->detail()->view()->findChild<QPlainTextEdit *>();
    QVERIFY(composer);
    composer->setFocus();
    QTest::keyClick(composer, Qt::Key_R);
    QTest::keyClick(composer, Qt::Key_Down);
    QCOMPARE(screen->model().selected, std::optional<qint64>(2));
    QCOMPARE(h.countOf("POST", u"/api/reports/2/review"_s), 0);
}

// With a report's row focused, the arrows move the selection with the focus
// (never the ring alone), and R reviews the report the row and pane show.
void tst_InboxScreen::rowKeysMoveTheSelection_data()
{
    // The last column holds the id of the report that must be focused, selected and reviewed once
    // the keys are done. QTestData checks types strictly, hence the explicit qint64 and QList<int>
    // in the rows.
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<qint64>("reviewed");
    QTest::newRow("split, down") << 1280 << QList<int>{Qt::Key_Down} << qint64(2);
    // Starting on row 1 the focus goes 2, 3, 2, so a step that moved the focus but not the
    // selection would show up as a mismatch.
    QTest::newRow("split, down down up") << 1280 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << qint64(2);
    QTest::newRow("split, end") << 1280 << QList<int>{Qt::Key_End} << qint64(6);
    QTest::newRow("split, end then home") << 1280 << QList<int>{Qt::Key_End, Qt::Key_Home} << qint64(1);
    // Six rows fit within one page step, so Page Down lands on the last of them just as End does.
    QTest::newRow("split, page down") << 1280 << QList<int>{Qt::Key_PageDown} << qint64(6);
    QTest::newRow("narrow, down") << 700 << QList<int>{Qt::Key_Down} << qint64(2);
}

void tst_InboxScreen::rowKeysMoveTheSelection()
{
    QFETCH(int, width);
    QFETCH(QList<int>, keys);
    QFETCH(qint64, reviewed);
    InboxHarness h;
    serveDay(h, sixReports());
    // Every report can be reviewed, so a review sent for the wrong row is answered like the right
    // one and is caught by the counts at the end.
    for (const QJsonValue &r : sixReports())
        h.server.on("POST", reportPath(r.toObject().value("id").toInteger(), u"/review"_s), reportReply(r.toObject()));
    auto *screen = new InboxScreen(h.container.get());
    // Navigation leads nowhere, which keeps the test on the inbox in the narrow layout too.
    screen->setNavigation({.go = [](const QString &) {}});
    h.show(screen, width);
    h.window.activateWindow();
    // QApplication::focusWidget() is null until one of the program's windows is active, and the
    // whole test reads the focus from it.
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    // The list is one Tab stop: its first (and selected) row.
    for (int i = 0; i < 60 && !qobject_cast<ReportRow *>(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window, Qt::Key_Tab);
    // The Tab loop stops at the first ReportRow it meets or gives up after 60 presses; in the
    // second case this comparison fails instead of the test hanging.
    QCOMPARE(QApplication::focusWidget(), body->row(1));
    // The focus is looked up anew for each key, since the key before it has moved it to another
    // row.
    for (int k : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    QCOMPARE(QApplication::focusWidget(), body->row(reviewed));
    QCOMPARE(screen->model().selected, std::optional<qint64>(reviewed));
    // In the narrow layout there is no pane and no selected row to look at, so there the focus and
    // the model are all that is compared.
    if (screen->isSplit()) {
        QVERIFY(body->row(reviewed)->isSelected());
        QTRY_VERIFY(body->detail());
        QCOMPARE(body->detail()->reportId(), reviewed);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/%1/review"_s.arg(reviewed)), 1);
    // Gives a second or misdirected review time to arrive; without the wait the zero counts below
    // could pass too early.
    h.settle();
    for (qint64 id = 1; id <= 6; ++id)
        QCOMPARE(h.countOf("POST", u"/api/reports/%1/review"_s.arg(id)), id == reviewed ? 1 : 0);
    // Still on the row it reviewed: the reload moved nothing.
    QCOMPARE(QApplication::focusWidget(), body->row(reviewed));
}

// Sent back by keyboard (⋯, "Send back", a note, Return): the dialog gives
// the focus back to the report's header, brought into view with its new
// banner, not to a control scrolled out of the pane while the dialog stood.
void tst_InboxScreen::sendBackKeepsTheFocusInView()
{
    // A report of ten tasks in a window only 640 high makes the pane scroll, without which the
    // focus could not end up out of view.
    InboxHarness h;
    QJsonArray reports = sixReports();
    QList<Task> tasks;
    for (int i = 1; i <= 10; ++i)
        tasks.append({u"Task %1"_s.arg(i), u"completed"_s, u"Visited the dealers of district %1"_s.arg(i)});
    const QJsonObject first = reportJson(1, u"Asha Rao"_s, u"submitted"_s, tasks);
    // Index 0 is report 1, the one selected on opening, so its pane appears without a click.
    reports[0] = first;
    serveDay(h, reports);
    // A copy: the inserts below leave the submitted version, which the server already hands out,
    // as it was.
    QJsonObject sentBack = first;
    sentBack.insert("status", "sent_back");
    sentBack.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Add the CMS details"_s)});
    h.server.on("POST", reportPath(1, u"/send-back"_s), reportReply(sentBack));
    auto *screen = new InboxScreen(h.container.get());
    screen->setNavigation({.go = [](const QString &) {}});
    h.show(screen, 1280, 640);
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_VERIFY(body->detail() && body->detail()->view());
    ReportDetailView *view = body->detail()->view();
    h.settle();
    QVERIFY2(view->verticalScrollBar()->maximum() > 0, "the report must be taller than its pane");
    DetailHeader *header = view->header();
    // At most 80 Tabs; if the menu button is never reached, the comparison after the loop reports
    // it.
    for (int i = 0; i < 80 && QApplication::focusWidget() != header->menuButton(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), header->menuButton());
    QTest::keyClick(header->menuButton(), Qt::Key_Return);
    PopupMenu *menu = nullptr;
    // The menu appears some time after the key, so the search sits inside the polled condition and
    // is repeated until it finds a visible one. The dialog below is awaited the same way.
    QTRY_VERIFY((menu = h.window.findChild<PopupMenu *>()) && menu->isVisible());
    // End jumps to the last entry, which is the one that opens the send-back dialog; an entry
    // added after it would break this step.
    QTest::keyClick(menu, Qt::Key_End);
    QTest::keyClick(menu, Qt::Key_Return);
    SendBackDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = h.window.findChild<SendBackDialog *>()) && dialog->isVisible());
    QTRY_VERIFY(dialog->noteField()->textEdit()->hasFocus());
    // The pane behind moved on while the dialog stood (read further down).
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // Registered before the note is sent, so a reload following the POST gets the sent-back report
    // and not the submitted one, which would take the banner away again.
    h.server.on("GET", reportPath(1), reportReply(sentBack));
    QTest::keyClicks(dialog->noteField()->textEdit(), u"Add the CMS details"_s);
    // Tab leaves the note field rather than typing a tab into it, and one more control lies
    // between the field and the send button.
    QTest::keyClick(dialog->noteField()->textEdit(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->sendButton());
    QTest::keyClick(dialog->sendButton(), Qt::Key_Return);
    QTRY_COMPARE(h.countOf("POST", u"/api/reports/1/send-back"_s), 1);
    QTRY_VERIFY(header->banner()->isVisible());
    // Positions are measured below, so animations and pending layout have to be over first.
    finishMotion();
    h.settle();
    // The window's own focus: a window under the offscreen platform may lose
    // its activation on the way, which keeps the focus it had to give back.
    QWidget *focus = h.window.focusWidget();
    // isAncestorOf() does not count the widget itself, so the focus must be on a control within
    // the header, not on the header as a whole.
    QVERIFY2(focus && header->isAncestorOf(focus),
             qPrintable(u"the focus is on "_s + (focus ? widgetName(focus) : u"nothing"_s)));
    QVERIFY(focus->isEnabled() && focus->focusPolicy() != Qt::NoFocus);
    // Seen: wholly inside the pane as it stands now.
    const QRect shown(focus->mapTo(view->viewport(), QPoint(0, 0)), focus->size());
    QVERIFY2(view->viewport()->rect().contains(shown),
             qPrintable(u"the focus stands at %1,%2 of a pane 0..%3 high"_s.arg(shown.top())
                            .arg(shown.bottom())
                            .arg(view->viewport()->height())));
}

// At 700 wide the list stands alone: no row is drawn as selected, no pane exists, and a click
// navigates to the report's own page instead.
void tst_InboxScreen::narrowTapOpensReport()
{
    InboxHarness h;
    serveDay(h, sixReports());
    auto *screen = new InboxScreen(h.container.get());
    QStringList went;
    screen->setNavigation({.go = [&went](const QString &to) { went.append(to); }});
    h.show(screen, 700);
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    QVERIFY(!screen->isSplit());
    for (ReportRow *row : body->rows())
        QVERIFY(!row->isSelected());
    QVERIFY(!body->detail());
    QTest::mouseClick(body->row(3), Qt::LeftButton);
    QCOMPARE(went, QStringList{u"/hr/inbox/3"_s});
}

void tst_InboxScreen::newBadgeStandsApartOnTheSelectedRow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The selected row is tinted in the colour of the "New" badge's state: the
// badge keeps a fill of its own, and its label reads on it.
void tst_InboxScreen::newBadgeStandsApartOnTheSelectedRow()
{
    QFETCH(bool, dark);
    // Set before the screen is built, so the widgets take their colours from the right theme from
    // the start.
    useDark(dark);
    InboxHarness h;
    serveDay(h, sixReports());
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    // The loop has no break, so the last submitted row wins. Any submitted row would do, as the
    // click below selects it.
    ReportRow *row = nullptr;
    for (ReportRow *r : body->rows())
        if (r->report().status == DprStatus::submitted)
            row = r;
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QTRY_VERIFY(row->isSelected());
    // The tint and the badge are compared as they finally look, so running transitions are ended
    // first.
    finishMotion();
    const PillLook look = row->badge()->look();
    QCOMPARE(look.label, u"New"_s);
    const QColor tint = HrTonesX::hr().selected;
    // Straight-line distance between the two colours in RGB, each channel 0 to 255. A difference
    // of 15 in all three gives about 26 and passes; 14 in all three gives about 24 and fails.
    const double apart =
        std::hypot(look.fill.red() - tint.red(), look.fill.green() - tint.green(), look.fill.blue() - tint.blue());
    QVERIFY2(apart >= 25, qPrintable(u"badge %1 on %2: %3 apart"_s.arg(look.fill.name(), tint.name()).arg(apart)));
    QVERIFY(test::contrastRatio(look.color, look.fill) >= 4.5);
}

// The list takes the keys when the inbox opens and when a report is picked;
// a reload in the background leaves the focus where the person put it.
void tst_InboxScreen::reloadLeavesFocusAlone()
{
    InboxHarness h;
    serveDay(h, sixReports());
    // A child of the window but not of the screen, so it can hold the focus while the inbox
    // reloads.
    auto *elsewhere = new QPushButton(u"Elsewhere"_s, &h.window);
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    QTRY_VERIFY(screen->isAncestorOf(QApplication::focusWidget()));

    elsewhere->setFocus();
    QCOMPARE(QApplication::focusWidget(), elsewhere);
    // Opening the screen has already fetched the list, so the reload is measured as one more than
    // whatever was counted by now.
    const int before = h.countOf("GET", u"/api/reports"_s);
    const QString key = formatDay(screen->model().day);
    // Both providers are keyed by the formatted day; the key must be the day on screen, or the
    // reload would concern a list that nobody is showing.
    h.container->invalidate(dayReportsProvider(key));
    h.container->invalidate(reportCountsProvider(key));
    QTRY_COMPARE(h.countOf("GET", u"/api/reports"_s), before + 1);
    h.settle();
    QCOMPARE(QApplication::focusWidget(), elsewhere);

    QTest::mouseClick(body->row(3), Qt::LeftButton);
    QCOMPARE(screen->model().selected, std::optional<qint64>(3));
    QVERIFY(screen->isAncestorOf(QApplication::focusWidget()));
}

void tst_InboxScreen::filtersAndEmptyBlocks()
{
    InboxHarness h;
    serveDay(h, sixReports());
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    FiledBody *body = screen->filedBody();
    QTRY_COMPARE(body->rows().size(), 6);
    // Report 4 has a single, completed task, so the delayed filter is bound to drop the selected
    // row.
    screen->select(4);

    // Delayed only removes report 4: the first remaining becomes selected.
    QTest::mouseClick(screen->filterBar()->delayedChip(), Qt::LeftButton);
    // Reports 1, 3 and 6 are left, each with a delayed task, and 1 is the first of them.
    QCOMPARE(body->rows().size(), 3);
    QCOMPARE(screen->model().selected, std::optional<qint64>(1));

    // Nothing matches: the block with "Clear filters"; the selection stays.
    InboxFilters none = screen->model().filters;
    // The copy still has the delayed filter on. Sales alone would match report 2, but its one task
    // is completed, so the two together match nothing.
    none.department = u"Sales"_s;
    screen->setFilters(none);
    QVERIFY(body->emptyBlock());
    QVERIFY(body->emptyBlock()->actionButton());
    QCOMPARE(screen->model().selected, std::optional<qint64>(1));
    QTest::mouseClick(body->emptyBlock()->actionButton(), Qt::LeftButton);
    // The button resets the delayed filter along with the department, not just the one set last.
    QCOMPARE(screen->model().filters, InboxFilters{});
    QCOMPARE(body->rows().size(), 6);
    QCOMPARE(screen->model().selected, std::optional<qint64>(1));

    // Switching tabs keeps day, filters and selection.
    screen->setFilters({u"Web Development"_s, false, ReviewFilter::all});
    screen->setTab(InboxTab::missing);
    // The pane exists only while its tab is showing, which is why it serves as proof of the switch
    // in both directions.
    QVERIFY(screen->missingPane());
    screen->setTab(InboxTab::filed);
    QVERIFY(!screen->missingPane());
    QCOMPARE(screen->model().filters, (InboxFilters{u"Web Development"_s, false, ReviewFilter::all}));
    QCOMPARE(screen->model().selected, std::optional<qint64>(1));
}

// An intent is a value another part of the app leaves for the inbox: here the id of the report to
// show.
void tst_InboxScreen::intentSelectsOnToday()
{
    InboxHarness h;
    serveDay(h, sixReports());
    h.server.on("GET", "/api/reports/missing", missingReply({}));
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    // Another day and filters that would hide report 5 are set first, so the intent has something
    // to undo on both counts.
    screen->setDay(QDate(2025, 2, 20));
    screen->setFilters({u"Sales"_s, true, ReviewFilter::reviewed});
    h.container->notifier(inboxSelectIntent).set(5);
    QTRY_COMPARE(screen->model().selected, std::optional<qint64>(5));
    QCOMPARE(screen->model().day, QDate(2025, 3, 5));
    QCOMPARE(screen->model().filters, InboxFilters{});
    QCOMPARE(screen->model().tab, InboxTab::filed);
    // The intent is used up: its value is cleared once acted on, so it does not stay behind as a
    // standing request.
    QCOMPARE(h.container->notifier(inboxSelectIntent).value(), std::nullopt);
    QTRY_VERIFY(screen->filedBody() && screen->filedBody()->detail());
    QCOMPARE(screen->filedBody()->detail()->reportId(), 5);
    h.container->notifier(inboxTabIntent).set(InboxTab::missing);
    QTRY_COMPARE(screen->model().tab, InboxTab::missing);
    // Unlike the select intent, the tab intent changes the tab alone and leaves the selection as
    // it was.
    QCOMPARE(screen->model().selected, std::optional<qint64>(5));
}

void tst_InboxScreen::intentOpensTheReportsOwnDay()
{
    // "Open report" on a delayed task of Monday, before anyone filed today:
    // Monday's list opens with the report selected, not an empty today.
    InboxHarness h;
    // 3 March 2025 is the Monday before the harness's today, Wednesday 5 March.
    const QJsonObject monday = reportJson(7, u"Neha Kulkarni"_s, u"submitted"_s, {{u"GST"_s, u"delayed"_s}},
                                          u"Accounts"_s, u"2025-03-03"_s, u"2025-03-03T18:10:00"_s);
    serveDay(h, {monday});
    h.server.on("GET", "/api/reports/counts", countsReply(1, 1, 0, u"2025-03-03"_s));
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_VERIFY(screen->filedBody());
    h.container->notifier(inboxTabIntent).set(InboxTab::filed);
    h.container->notifier(inboxSelectIntent).set(7);
    QTRY_COMPARE(screen->model().day, QDate(2025, 3, 3));
    QCOMPARE(screen->model().selected, std::optional<qint64>(7));
    QTRY_VERIFY(screen->filedBody() && screen->filedBody()->detail());
    QCOMPARE(screen->filedBody()->detail()->reportId(), 7);
    // The list reply is the same for every day, so a selected row doesn't prove which day was
    // requested. The query of the recorded requests does.
    bool askedForMonday = false;
    for (const RecordedRequest &r : h.server.requests())
        askedForMonday = askedForMonday || (r.path == u"/api/reports"_s && r.rawQuery.contains("2025-03-03"));
    QVERIFY(askedForMonday);
    // A report that cannot be read leaves the inbox on today with it selected.
    h.server.on("GET", reportPath(8), Reply::json(404, QJsonObject{{"error", "Report not found"}}));
    h.container->notifier(inboxSelectIntent).set(8);
    QTRY_COMPARE(screen->model().day, QDate(2025, 3, 5));
    // The day is compared a second time after things have settled, so a late reply that moved it
    // away from today would be noticed.
    h.settle();
    QCOMPARE(screen->model().day, QDate(2025, 3, 5));
}

void tst_InboxScreen::subtitleAndCounts()
{
    const QDate today(2025, 3, 5);
    ReportCounts counts;
    counts.filed = 12;
    counts.unreviewed = 3;
    QCOMPARE(InboxScreen::subtitleFor(today, today, &counts), u"12 filed today · 3 waiting for review"_s);
    QCOMPARE(InboxScreen::subtitleFor(QDate(2025, 3, 4), today, &counts),
             u"12 filed on 4 Mar · 3 waiting for review"_s);
    // A null pointer stands for counts that are not there; the subtitle then shows the full date
    // and no numbers.
    QCOMPARE(InboxScreen::subtitleFor(today, today, nullptr), u"Wednesday, 5 Mar 2025"_s);

    InboxHarness h;
    serveDay(h, sixReports());
    // Replaces the reply from serveDay(): Isha Gupta's row now carries a time in its last field,
    // so of the two rows one counts as not yet reminded.
    h.server.on("GET", "/api/reports/missing",
                missingReply({missingJson(u"e7"_s, u"Dev Anand"_s),
                              missingJson(u"e8"_s, u"Isha Gupta"_s, QJsonValue(), u"2025-03-05T10:00:00Z"_s)}));
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, 1280);
    QTRY_COMPARE(screen->page()->findChildren<VuvLabel *>().size() > 0, true);
    const QList<HrTabButton *> tabs = screen->filterBar()->tabs()->buttons();
    QCOMPARE(tabs.size(), 2);
    QTRY_COMPARE(screen->model().tab, InboxTab::filed);
    // The missing tab counts the rows the server has not reminded yet.
    QTRY_COMPARE(
        InboxModel::missingCount(h.container->read(missingRowsProvider(u"2025-03-05"_s)).valueOrNull(), nullptr),
        std::optional<int>(1));
}

void tst_InboxScreen::render_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    // Five layouts in two themes make ten rows. The theme is no column of its own: render() reads
    // it from the end of the tag, so the tags must go on ending in "dark" or "light".
    for (bool dark : {false, true}) {
        const char *look = dark ? "dark" : "light";
        QTest::addRow("six-1280-%s", look) << u"six"_s << 1280;
        QTest::addRow("six-400-%s", look) << u"six"_s << 400;
        QTest::addRow("six-700-%s", look) << u"six"_s << 700;
        QTest::addRow("empty-1280-%s", look) << u"empty"_s << 1280;
        QTest::addRow("nomatch-1280-%s", look) << u"nomatch"_s << 1280;
    }
}

void tst_InboxScreen::render()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    const bool dark = QString::fromLatin1(QTest::currentDataTag()).endsWith(u"dark"_s);
    useDark(dark);
    InboxHarness h;
    serveDay(h, kind == u"empty" ? QJsonArray() : sixReports(), kind == u"empty" ? 0 : 4);
    auto *screen = new InboxScreen(h.container.get());
    h.show(screen, width, 820);
    QTRY_VERIFY(screen->filedBody());
    if (kind == u"six") {
        QTRY_COMPARE(screen->filedBody()->rows().size(), 6);
        // Of the widths used, 1280 splits the view while 400 and 700 do not; only the split one
        // has a pane to wait for.
        if (width >= InboxScreen::splitFrom) {
            screen->select(2);
            QTRY_VERIFY(screen->filedBody()->detail() && screen->filedBody()->detail()->view());
        }
    } else if (kind == u"nomatch") {
        // Waiting for all six rows first makes sure that the empty block comes from the filters
        // and not from a list still loading.
        QTRY_COMPARE(screen->filedBody()->rows().size(), 6);
        screen->setFilters({u"Sales"_s, true, ReviewFilter::all});
        QVERIFY(screen->filedBody()->emptyBlock());
    } else {
        QTRY_VERIFY(screen->filedBody()->emptyBlock());
    }
    // The counts load apart from the list and feed the subtitle, so a picture taken before they
    // arrive would differ from run to run.
    QTRY_VERIFY(!h.container->read(reportCountsProvider(u"2025-03-05"_s)).isLoading());
    // Settling first lets replies land and start their transitions, finishMotion() ends those, and
    // the second settle takes in whatever the end of the motion has queued.
    h.settle();
    finishMotion();
    h.settle();
    // The list with a report open at 1280 in both themes and the phone's
    // list are kept as references; the rest get the layout's facts.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // These names must match the tags built in render_data() letter for letter; a renamed row
    // would silently lose its picture comparison.
    if (name == u"six-1280-light"_s || name == u"six-1280-dark"_s || name == u"six-400-light"_s)
        VUV_EXPECT_PICTURE(name, h.window);
    VUV_VERIFY_NOTHING_SPILLS(screen);
    // The window is 820 high, so y = 818 is the last pixel row but one: the surface colour must
    // reach down to the bottom left corner, with no bare strip beneath the page.
    QVERIFY(showsAt(h.window.grab().toImage(), QPoint(2, 818), theme().colors().surface));
}

// Supplies main() with a QApplication. The .moc include has to follow the class, because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_InboxScreen)
#include "tst_inbox_screen.moc"
