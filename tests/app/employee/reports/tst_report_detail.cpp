/*
 * Drives a real ReportDetailView, its reply bar and its export against a scripted local server, a
 * scripted outbox and a clock that the tests move by hand, and checks what the employee sees of
 * one day's report. A test that loads a page sets the server's routes and the queued copies first,
 * then starts the harness, builds the view and waits for it to settle before it acts. Replies are
 * followed from the field through the POST to the reloaded thread, including answers that come
 * late, get lost or arrive after the view has gone. Changing what GET answers in mid-test stands
 * for the server's state having changed, so the order of those route changes and the sends
 * matters. The requests the server recorded prove that a reply is posted once and not merely shown
 * once.
 */
#include "ReportsFixture.h"

#include "AsyncTest.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PdfProbe.h"
#include "Png.h"

#include "features/employee/report_editor/LockedText.h"
#include "features/employee/reports/DetailBody.h"
#include "features/employee/reports/QueuedDetail.h"
#include "features/employee/reports/ReplyBar.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/widgets/EnterUp.h"
#include "platform/async/RunDetached.h"
#include "state/CoreProviders.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/EmptyState.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/WriteLedger.h"

#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextCursor>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The harness clock stands at 5 June 2025, so this day is two days back and can still be filed.
// The path below spells the same date by hand: change both together, or the scripted routes no
// longer match what the view asks for.
const QString kDay = u"2025-06-03"_s;
const QByteArray kPath = "/api/me/reports/2025-06-03";

// waiting: queued over no known copy; editedOver: an edit queued over the
// copy the server still holds.
enum class Queue { none, waiting, refused, editedOver };

// Two tasks, one completed and one delayed, against the three of filedReport(). The difference is
// what lets states() tell from the counts whether the view shows the queued words or the server's
// copy.
DprInput queuedInput(const QString &day)
{
    return DprInput{day, {task(u"Packing"_s, TaskStatus::completed), task(u"Returns"_s, TaskStatus::delayed)}, {}, {}};
}

// Looks in the order of precedence the tests rely on: the page of a report known only from the
// queue, then the queued banner inside a report body, then the status banner. A report that has
// both of the last two therefore yields the queued title. An empty string means that no banner
// stands there, which the rows without a banner expect.
QString bannerTitle(ReportDetailView &view)
{
    if (QueuedDetail *queued = view.queuedDetail())
        return queued->banner()->titleLabel()->text();
    if (DetailBody *body = view.detailBody(); body && body->queuedBanner())
        return body->queuedBanner()->titleLabel()->text();
    if (DetailBody *body = view.detailBody(); body && body->statusBanner()) {
        const auto labels = body->statusBanner()->findChildren<VuvLabel *>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
    return {};
}

// Joins the text of all labels in the body, so a check with contains() holds whichever label
// carries the sentence. The bar between them keeps the end of one label and the start of the next
// from reading as one phrase.
QString emptyText(ReportDetailView &view)
{
    QStringList texts;
    for (VuvLabel *label : view.body()->findChildren<VuvLabel *>())
        texts << label->text();
    return texts.join(u'|');
}

} // namespace

// QTest calls the private slots in the order they are declared and runs a test once for each row
// of the slot named like it with _data. No state passes from one row to the next except what is
// global to the process, such as the theme's appearance and the text scale, and that has to be put
// back.
class tst_ReportDetail : public QObject
{
    Q_OBJECT

private slots:
    // A failure here stops the whole run before the first test, which is wanted: text measured or
    // painted in a substitute font would make the later checks on sizes and pictures meaningless.
    void initTestCase() { QVERIFY(registerFonts()); }
    // Runs after each row, also one that failed halfway, so a dark picture does not leave the
    // following rows dark.
    void cleanup() { theme().setAppearance(Appearance::light); }
    void states_data();
    void states();
    void texts();
    void replySends();
    void replyStaysInView();
    void replyFailuresKeepTheText_data();
    void replyFailuresKeepTheText();
    void replyWhoseAnswerWasLost_data();
    void replyWhoseAnswerWasLost();
    void replyCheckOutlivesTheView_data();
    void replyCheckOutlivesTheView();
    void doubleClickRepliesOnce_data();
    void doubleClickRepliesOnce();
    void blankAndDoubleRepliesSendNothing();
    void replyBoxFollowsTheTextSize_data();
    void replyBoxFollowsTheTextSize();
    void answerAfterTheViewWentStillInvalidates_data();
    void answerAfterTheViewWentStillInvalidates();
    void exportSavesUnderASafeName();
    void exportReadsTheReportAgain();
    void unreadableReportDateEndsExportWithASnack();
    void pictures_data();
    void pictures();

private:
    static std::unique_ptr<ReportsHarness> harness();
};

// Gives each row its own server, outbox and clock. The time is set before start() is called, so
// everything that reads the clock at startup already sees 5 June, 10:00. The rows depend on that
// date: 3 June is two days back and may still be filed, 20 May is sixteen days back and may not.
std::unique_ptr<ReportsHarness> tst_ReportDetail::harness()
{
    auto h = std::make_unique<ReportsHarness>();
    h->state.clock.setNow(QDateTime(QDate(2025, 6, 5), QTime(10, 0)));
    return h;
}

// One row for each pairing of server answer and outbox content that leads to a different page. The
// enums travel as int, so the columns need no type of their own, and states() casts the constants
// the same way when it compares.
void tst_ReportDetail::states_data()
{
    QTest::addColumn<QString>("day");
    // A positive status is sent with the answer column as its body, 0 becomes a 404, and -1 drops
    // the connection, so that a server without the report and a server out of reach stay two
    // different cases.
    QTest::addColumn<int>("status"); // 0: nothing on the server
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<int>("queue");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("edit"); // "locked": the lock text of the report
    QTest::addColumn<bool>("reply");

    using Kind = ReportDetailView::BodyKind;
    // Each variant is a copy with a few fields changed. The approved one is copied from the
    // reviewed one and so keeps its statusBy, from which the banner takes the name; the one sent
    // back starts from the plain report, has no name, and its banner falls back to HR.
    const DprReport base = filedReport();
    DprReport reviewed = base;
    reviewed.status = DprStatus::reviewed;
    reviewed.statusBy = u"Meera Iyer"_s;
    reviewed.statusAt = u"2025-06-04T09:00:00"_s;
    DprReport approved = reviewed;
    approved.status = DprStatus::approved;
    DprReport sentBack = base;
    sentBack.status = DprStatus::sentBack;
    sentBack.comments = {comment(1, u"Meera Iyer"_s, false, u"Add the vendor's name"_s)};

    // The key has the right shape but names a day that does not exist, so it passes a check of the
    // pattern and fails only when it is read as a date.
    QTest::newRow("day that does not read") << u"2025-02-30"_s << 0 << QJsonObject{} << int(Queue::none)
                                            << int(Kind::error) << QString() << QString() << false;
    QTest::newRow("nothing, can still file")
        << kDay << 0 << QJsonObject{} << int(Queue::none) << int(Kind::empty) << QString() << QString() << false;
    QTest::newRow("nothing, too old") << u"2025-05-20"_s << 0 << QJsonObject{} << int(Queue::none) << int(Kind::empty)
                                      << QString() << QString() << false;
    QTest::newRow("queued") << kDay << 0 << QJsonObject{} << int(Queue::waiting) << int(Kind::queued)
                            << u"Queued · sends when online"_s << QString() << false;
    // Differs from the row above only in the refusal text stored with the queued report; the
    // server answers both with the same 404.
    QTest::newRow("queued and refused") << kDay << 0 << QJsonObject{} << int(Queue::refused) << int(Kind::queued)
                                        << u"Couldn't send this report"_s << QString() << false;
    // The line is derived from the deadline in the answer: 23:59 on 3 June is told as 11:59 PM, 3
    // Jun. The next row leaves the deadline out and gets the general sentence instead.
    QTest::newRow("submitted, editable") << kDay << 200 << withEditState(base, true, u"2025-06-03T23:59:00"_s)
                                         << int(Queue::none) << int(Kind::report) << QString()
                                         << u"Editable until 11:59 PM, 3 Jun"_s << true;
    QTest::newRow("submitted, no deadline given")
        << kDay << 200 << withEditState(base, true) << int(Queue::none) << int(Kind::report) << QString()
        << u"You can still edit this report."_s << true;
    QTest::newRow("submitted, locked") << kDay << 200 << withEditState(base, false) << int(Queue::none)
                                       << int(Kind::report) << QString() << u"locked"_s << true;
    // The server's copy wins over a changed copy waiting in the outbox.
    QTest::newRow("reviewed, also queued") << kDay << 200 << withEditState(reviewed, false) << int(Queue::waiting)
                                           << int(Kind::report) << u"Reviewed by Meera Iyer"_s << u"locked"_s << true;
    QTest::newRow("approved") << kDay << 200 << withEditState(approved, false) << int(Queue::none) << int(Kind::report)
                              << u"Approved by Meera Iyer"_s << u"locked"_s << true;
    // The report can be edited, yet no edit line is expected: the banner already says that it was
    // sent back. That the edit button is there all the same is checked in states().
    QTest::newRow("sent back, editable") << kDay << 200 << withEditState(sentBack, true) << int(Queue::none)
                                         << int(Kind::report) << u"Sent back by HR"_s << QString() << true;
    // Edited offline: the view tells the words that wait, marked as such,
    // under the thread of the report on the server.
    QTest::newRow("submitted, an edit queued over it")
        << kDay << 200 << withEditState(base, true) << int(Queue::editedOver) << int(Kind::report)
        << u"Queued · sends when online"_s << u"You can still edit this report."_s << true;
    // Filed offline a moment ago: it opens from the copy on this computer.
    QTest::newRow("queued, the server out of reach")
        << kDay << -1 << QJsonObject{} << int(Queue::waiting) << int(Kind::queued) << u"Queued · sends when online"_s
        << QString() << false;
}

// Builds the page for one row and compares body kind, banner, reply bar and buttons. The expected
// values for a report body are computed from the row's own JSON, parsed the way the client's model
// parses it, so the table need not repeat them.
void tst_ReportDetail::states()
{
    QFETCH(QString, day);
    QFETCH(int, status);
    QFETCH(QJsonObject, answer);
    QFETCH(int, queue);
    QFETCH(int, kind);
    QFETCH(QString, banner);
    QFETCH(QString, edit);
    QFETCH(bool, reply);

    auto h = harness();
    const QByteArray path = "/api/me/reports/" + day.toLatin1();
    h->state.server.on("GET", path,
                       status > 0    ? Reply::json(status, answer)
                       : status == 0 ? Reply::json(404, QJsonObject{{"error", "Not found"}})
                                     : Reply::dropConnection());
    // The outbox tries to send at start: a server error leaves the report waiting.
    h->state.server.on("PUT", path, Reply::json(500, QJsonObject{}));
    // The copy has to be in the outbox before start(), as the view must find it on its first load.
    // A refused copy carries the refusal text, an edit carries the mark of the server copy it was
    // made over, and a merely waiting one carries neither. The mark is taken from the parsed
    // answer, so it describes the same report that the view receives.
    if (queue != int(Queue::none))
        h->queue(queuedInput(day), queue == int(Queue::refused) ? std::optional(u"Tasks need names"_s) : std::nullopt,
                 queue == int(Queue::editedOver)
                     ? std::optional(serverCopyMark(ReportWithEditState::fromJson(answer).report))
                     : std::nullopt);
    auto &c = h->start();
    auto *view = new ReportDetailView(day, true, &c);
    h->show(view);

    // The load is asynchronous, so kind and banner are polled. Once both have settled, the rest
    // can be compared at once.
    QTRY_COMPARE(int(view->bodyKind()), kind);
    QTRY_COMPARE(bannerTitle(*view), banner);
    QCOMPARE(view->showsReplyBar(), reply);
    // Export needs a report that the server holds: a copy that exists only in the queue offers
    // none, nor does an empty page or an unreadable day.
    QCOMPARE(view->exportAction()->isVisibleTo(view), status > 0);

    if (DetailBody *body = view->detailBody()) {
        const auto state = ReportWithEditState::fromJson(answer);
        // The word locked in the table is a key, replaced here by the text lockedText() gives for
        // the same state and default settings. A new wording of the lock text thus needs no change
        // in the rows.
        QCOMPARE(body->editText(), edit == u"locked"_s ? lockedText(state, DprSettings{}) : edit);
        QCOMPARE(view->showsLocked(), !state.canEdit);
        QCOMPARE(view->editAction()->isVisibleTo(view), state.canEdit);
        // The counts tell which copy is on the page: two tiles come from queuedInput(), three from
        // the server's report. In the row that is reviewed and also queued the server's three must
        // win.
        if (queue == int(Queue::editedOver)) {
            // The queued words: Packing done, Returns delayed.
            QCOMPARE(body->countTexts(), (QStringList{u"1 done"_s, u"1 delayed"_s}));
            QCOMPARE(body->taskTileCount(), 2);
        } else {
            QCOMPARE(body->countTexts(), (QStringList{u"1 done"_s, u"1 in progress"_s, u"1 delayed"_s}));
            QCOMPARE(body->taskTileCount(), 3);
        }
    }
    // The refusal has to reach the employee in the words it was queued with, as they say what to
    // correct.
    if (queue == int(Queue::refused) && status == 0)
        QCOMPARE(view->queuedDetail()->banner()->messageLabel()->text(), u"Tasks need names"_s);
    // Both empty pages are checked with the same lines turned round: 3 June must offer to file and
    // have a button for it, 20 May must say that nothing was filed and have no button.
    if (kind == int(ReportDetailView::BodyKind::empty)) {
        const bool canFile = day == kDay;
        QCOMPARE(emptyText(*view).contains(u"You can still file it."_s), canFile);
        QCOMPARE(emptyText(*view).contains(u"Nothing was filed for 20 May 2025."_s), !canFile);
        auto *empty = view->body()->findChild<EmptyState *>();
        QVERIFY(empty);
        QCOMPARE(empty->actionButton() != nullptr, canFile);
    }
    if (kind == int(ReportDetailView::BodyKind::error)) {
        // A day key that does not read never reaches the server.
        QCOMPARE(h->requestsTo("GET", u"/api/me/reports/"_s + day), 0);
        QCOMPARE(view->headerTitle(), u"2025-02-30 report"_s);
    }
}

// These are static functions that build text from a report or a day key alone, so no server, clock
// or view is needed. The same report is changed step by step, and each check depends on the fields
// set above it.
void tst_ReportDetail::texts()
{
    // Whom the reply answers: the last staff comment's first name.
    QCOMPARE(ReplyBar::hintFor(u"Meera Iyer"_s), u"Reply to Meera…"_s);
    // A name of blanks has no first word, so the hint keeps its frame with nothing in the gap.
    // Without a name at all the general hint is used instead.
    QCOMPARE(ReplyBar::hintFor(u"   "_s), u"Reply to …"_s);
    QCOMPARE(ReplyBar::hintFor(std::nullopt), u"Write a reply…"_s);

    // No name is set yet, so the title falls back to HR. Once reviewedBy is filled, the title
    // takes that name; in states() the name comes from statusBy, so either field can supply it.
    DprReport r = filedReport();
    r.status = DprStatus::reviewed;
    QCOMPARE(DetailBody::statusTitle(r), u"Reviewed by HR"_s);
    QCOMPARE(DetailBody::reviewLine(r, false), QString());
    QCOMPARE(DetailBody::reviewLine(r, true), u"watered your plant"_s);
    r.reviewedBy = u"Ravi"_s;
    QCOMPARE(DetailBody::statusTitle(r), u"Reviewed by Ravi"_s);
    // reviewedBy is still set from the step before, and the title says HR nevertheless: a report
    // sent back does not borrow the reviewer's name.
    r.status = DprStatus::sentBack;
    QCOMPARE(DetailBody::statusTitle(r), u"Sent back by HR"_s);
    // Only the employee's own comments: no quotation.
    r.comments = {comment(1, u"Asha Rao"_s, true, u"Done"_s)};
    QCOMPARE(DetailBody::sentBackQuote(r), std::nullopt);
    // The quotation comes from comment 2, by staff, although the employee's own comment 3 is
    // newer. Picking simply the last comment would quote the employee to themselves.
    r.comments << comment(2, u"Meera"_s, false, u"Fix it"_s) << comment(3, u"Asha Rao"_s, true, u"Ok"_s);
    QCOMPARE(DetailBody::sentBackQuote(r), u"“Fix it”"_s);
    // Editable with no deadline, but still sent back from above, so there is no edit line. A
    // submitted report with the same two values reads "You can still edit this report." in
    // states().
    QCOMPARE(DetailBody::editLine({r, true, std::nullopt}, {}), std::nullopt);

    // The pane has one title line for weekday and date, while the page puts the date in its title
    // and the weekday in the subtitle. 3 June 2025 is a Tuesday.
    QCOMPARE(ReportDetailView::paneTitle(kDay), u"Tue, 3 Jun report"_s);
    QCOMPARE(ReportDetailView::pageTitle(kDay), u"3 Jun 2025"_s);
    QCOMPARE(ReportDetailView::pageSubtitle(kDay, filedReport()), u"Tuesday · filed 6:05 PM"_s);
    DprReport approved = filedReport();
    approved.status = DprStatus::approved;
    QCOMPARE(ReportDetailView::paneSubtitle(approved), u"Filed 6:05 PM · approved by HR"_s);
    QCOMPARE(ReportDetailView::paneSubtitle(filedReport()), u"Filed 6:05 PM"_s);
}

// Follows one reply all the way: typed, sent with Return, answered, the field cleared, the thread
// reloaded. The staff comment in the first answer is needed for the hint that names its author.
void tst_ReportDetail::replySends()
{
    auto h = harness();
    DprReport before = filedReport();
    before.comments = {comment(1, u"Meera Iyer"_s, false, u"Which vendor?"_s)};
    DprReport after = before;
    after.comments << comment(2, u"Asha Rao"_s, true, u"Ramesh Traders"_s);
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(before, true)));
    h->state.server.on("POST", kPath + "/comments", Reply::json(200, QJsonObject{{"report", after.toJson()}}));
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QCOMPARE(view->replyBar()->edit()->hint(), u"Reply to Meera…"_s);

    view->replyBar()->edit()->setFocus();
    // The blanks on both sides are typed on purpose: the request body checked below must hold the
    // text without them.
    QTest::keyClicks(view->replyBar()->edit(), u"  Ramesh Traders "_s);
    QVERIFY(view->replyBar()->sendButton()->isEnabled());
    // Must come before the key press. The view reads the day again after the POST, and with the
    // old route still in place that reload would bring back a thread without the new comment.
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(after, true)));
    QTest::keyClick(view->replyBar()->edit(), Qt::Key_Return);
    QTRY_VERIFY(!view->isSending());

    QCOMPARE(h->requestsTo("POST", QString::fromLatin1(kPath + "/comments")), 1);
    // GET requests are recorded in the same list, so the loop picks out the POST. The comparison
    // is with the whole object, which also fails if a further field is sent along.
    for (const RecordedRequest &request : h->state.server.requests()) {
        if (request.method == "POST")
            QCOMPARE(request.json().toObject(), (QJsonObject{{"body", "Ramesh Traders"}}));
    }
    QCOMPARE(view->replyBar()->text(), QString());
    // Comment 1 was on the page before, so the set holds just the id of the comment that came with
    // this reply.
    QCOMPARE(view->freshComments(), QSet<qint64>{2});
    // The page reloads with the new comment; the old one keeps its row.
    QTRY_COMPARE(view->detailBody()->commentRows().size(), 2);
    // The comment appearing in the thread is the confirmation; a message in the window on top of
    // it is not expected while the view is there.
    QVERIFY(h->snack().isEmpty());
}

// A reply is sent from the foot of a long report: the page keeps its place
// and the reply, once back from the server, stands in sight.
void tst_ReportDetail::replyStaysInView()
{
    auto h = harness();
    DprReport before = filedReport();
    // Twelve more tasks make the content taller than the window of 700 pixels set below. Without
    // them nothing scrolls and the test would prove nothing, which is why the scroll range is
    // checked before it is used.
    for (int i = 0; i < 12; ++i)
        before.tasks << task(u"Shelf %1"_s.arg(i + 1), TaskStatus::completed, u"Labelled and counted"_s);
    before.comments = {comment(1, u"Meera Iyer"_s, false, u"Which vendor?"_s)};
    DprReport after = before;
    after.comments << comment(2, u"Asha Rao"_s, true, u"Ramesh Traders"_s);
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(before, true)));
    h->state.server.on("POST", kPath + "/comments", Reply::json(200, QJsonObject{{"report", after.toJson()}}));
    auto &c = h->start();
    h->window->resize(420, 700);
    auto *view = new ReportDetailView(kDay, false, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QTRY_VERIFY(!view->isLoading());
    auto *scroll = view->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Remembered before the send. The new comment lengthens the page, so a view that keeps its
    // place ends at this value or further down; one that rebuilds itself and jumps to the top ends
    // at a smaller one.
    const int bottom = scroll->verticalScrollBar()->value();

    h->state.server.on("GET", kPath, Reply::json(200, withEditState(after, true)));
    view->replyBar()->edit()->setPlainText(u"Ramesh Traders"_s);
    // Waits for the whole send. The new row and the end of the reload are then polled separately,
    // and pending layout events are run before positions are read.
    await(view->send());
    QTRY_COMPARE(view->detailBody()->commentRows().size(), 2);
    QTRY_VERIFY(!view->isLoading());
    QCoreApplication::processEvents();
    QVERIFY2(scroll->verticalScrollBar()->value() >= bottom,
             qPrintable(u"%1 < %2"_s.arg(scroll->verticalScrollBar()->value()).arg(bottom)));
    // The row's corner is mapped into the coordinates of the viewport, so its rectangle can be
    // compared with the visible area. The whole row has to fit, not merely its first line.
    EnterUp *sent = view->detailBody()->commentRows().last();
    const QRect shown(sent->mapTo(scroll->viewport(), QPoint()), sent->size());
    QVERIFY2(
        scroll->viewport()->rect().contains(shown),
        qPrintable(u"reply at %1..%2 of %3"_s.arg(shown.top()).arg(shown.bottom()).arg(scroll->viewport()->height())));
}

void tst_ReportDetail::replyFailuresKeepTheText_data()
{
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("message");
    QTest::newRow("server error") << false << u"Request failed (500)."_s;
    QTest::newRow("server gone") << true << u"You're offline. Check your connection and try again."_s;
}

// Two ways to fail with one outcome: the typed words stay in the field, the button can be pressed
// again, and no comment counts as new. Clearing the field before the answer is known would break
// this.
void tst_ReportDetail::replyFailuresKeepTheText()
{
    QFETCH(bool, closedPort);
    QFETCH(QString, message);
    auto h = harness();
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(filedReport(), true)));
    h->state.server.on("POST", kPath + "/comments", Reply::json(500, QJsonObject{}));
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    // The session is moved to a port where nobody listens after the page has loaded, so the report
    // is on screen and just the reply fails. The account stays the same, as a different one could
    // change more than the address.
    if (closedPort) {
        SessionState moved = h->state.signedInAs(employeeAccount());
        moved.server = QUrl(u"http://127.0.0.1:%1"_s.arg(TestServer::unusedPort()));
        c.notifier(sessionProvider).setData(moved);
    }
    view->replyBar()->edit()->setPlainText(u"Thanks"_s);
    await(view->send());
    QCOMPARE(view->replyBar()->text(), u"Thanks"_s);
    QCOMPARE(h->snack(), message);
    QVERIFY(!view->isSending());
    QVERIFY(view->replyBar()->sendButton()->isEnabled());
    QVERIFY(view->freshComments().isEmpty());
}

// The rows differ in when the server applies the reply compared with when the client stops
// waiting, and in whether the employee sends again. In all of them the server's route is reached
// once.
void tst_ReportDetail::replyWhoseAnswerWasLost_data()
{
    QTest::addColumn<QString>("server"); // "late", "dropped", "after the bound", "conflict"
    QTest::addColumn<bool>("again");     // sent once more, after the server posted it
    QTest::addColumn<bool>("shown");     // the reply ends in the thread, the field empty
    QTest::addColumn<QString>("snack");
    QTest::addColumn<int>("sent"); // requests that reached the server's route
    QTest::newRow("posted late") << u"late"_s << false << true << QString() << 1;
    QTest::newRow("connection dropped, posted late") << u"dropped"_s << false << true << QString() << 1;
    QTest::newRow("not seen within the bound") << u"after the bound"_s << false << false << writeUnconfirmedText() << 1;
    // Send again reads first: the reply is there by then and is not posted twice.
    QTest::newRow("not seen within the bound, sent again") << u"after the bound"_s << true << true << QString() << 1;
    // Someone else's change: said as it is, and the page shows the report as it is now.
    QTest::newRow("conflict") << u"conflict"_s << false << false << u"This report was changed meanwhile."_s << 1;
}

// The server may post a reply whose answer never came a few seconds after the
// client gave up. The page checks on the shared schedule and ends showing what
// the server holds; the reply is never posted twice.
void tst_ReportDetail::replyWhoseAnswerWasLost()
{
    QFETCH(QString, server);
    QFETCH(bool, again);
    QFETCH(bool, shown);
    QFETCH(QString, snack);
    QFETCH(int, sent);
    auto h = harness();
    DprReport before = filedReport();
    before.comments = {comment(1, u"Meera Iyer"_s, false, u"Which vendor?"_s)};
    DprReport after = before;
    // In the conflict row the report changes through someone else's approval and the thread stays
    // as it was, so the reply must not count as posted.
    if (server == u"conflict")
        after.status = DprStatus::approved;
    else
        after.comments << comment(2, u"Asha Rao"_s, true, u"Ramesh Traders"_s);
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(before, true)));
    // This is what applying the write does: from then on GET answers with the changed report. It
    // may run long after the POST, so the report and harness it refers to have to live to the end
    // of the test, which as locals of this function they do.
    const auto post = [&] { h->state.server.on("GET", kPath, Reply::json(200, withEditState(after, true))); };
    // What the route would answer to a second POST. No row expects to see this text, since the
    // check by GET is to find the reply first.
    const Reply repeat = alreadyDone(u"You already replied."_s);
    if (server == u"late")
        h->state.server.onWrite("POST", kPath + "/comments", lateWrite(post, kLateBy, repeat));
    else if (server == u"dropped")
        h->state.server.onWrite("POST", kPath + "/comments", droppedWrite(post, kLateBy, repeat));
    else if (server == u"after the bound")
        h->state.server.onWrite("POST", kPath + "/comments", lateWrite(post, 120000, repeat));
    else
        h->state.server.onWrite("POST", kPath + "/comments",
                                writeOnce(post, alreadyDone(u"This report was changed meanwhile."_s)));
    // The short limit makes the client give up on the answer soon, so the test need not sit
    // through the normal wait. It has to be passed to start(), before the first request is made.
    auto &c = h->start({responseLimitProvider.overrideWithValue(kShortClientLimit)});
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QTRY_VERIFY(!view->isLoading());

    view->replyBar()->edit()->setPlainText(u"Ramesh Traders"_s);
    QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
    // A conflict is an answer, so nothing is lost and no checking text appears. In the other rows
    // the order is loss, then the checking text, with the send still held: a send released here
    // would let a second POST out.
    if (server != u"conflict") {
        QVERIFY(waitForLoss(h->state.server, "POST", kPath + "/comments"));
        QTRY_COMPARE(h->snack(), writeCheckingText());
        QVERIFY(view->isSending());
    }
    QVERIFY(checkUntil(h->state.clock, [&] { return !view->isSending(); }));
    // The late write is set for 120000, so moving the clock by 130000 passes it however much of
    // the time the check has already used.
    if (again) {
        // Later the server has it; a deliberate second send.
        h->state.clock.advance(130000);
        QVERIFY(waitForChecks());
        QTRY_COMPARE(h->state.server.applied("POST", kPath + "/comments"), 1);
        // The page read the day meanwhile (shown again): the reply is in the
        // thread, and its text still in the field.
        c.reload(myReportProvider(kDay));
        QTRY_COMPARE(view->shownReport(), std::optional<DprReport>(after));
        QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
        QVERIFY(checkUntil(h->state.clock, [&] { return !view->isSending(); }));
    }

    // What the server holds by then.
    const DprReport held = server == u"after the bound" && !again ? before : after;
    QTRY_VERIFY(!view->isLoading());
    QCOMPARE(view->shownReport(), std::optional<DprReport>(held));
    QCOMPARE(view->replyBar()->text(), shown ? QString() : u"Ramesh Traders"_s);
    QCOMPARE(view->freshComments(), shown ? QSet<qint64>{2} : QSet<qint64>{});
    QTRY_COMPARE(view->detailBody()->commentRows().size(), int(held.comments.size()));
    // An empty column makes no claim about the window's message, which may still be one from an
    // earlier step.
    if (!snack.isEmpty())
        QCOMPARE(h->snack(), snack);
    // The clock passes 120000 once more, so the write of the unconfirmed row lands too. Only then
    // does a count of one hold for all rows, and a stray second POST would have had time to show.
    h->state.clock.advance(130000);
    QVERIFY(waitForChecks());
    QCOMPARE(h->state.server.applied("POST", kPath + "/comments"), 1);
    QCOMPARE(h->state.server.requestCount("POST", QString::fromLatin1(kPath + "/comments")), sent);
}

void tst_ReportDetail::replyCheckOutlivesTheView_data()
{
    QTest::addColumn<QString>("away");  // "another day": the same view shows another day and
                                        // comes back; "built again": the view goes, a new one opens;
                                        // "stays": the view that sent it
    QTest::addColumn<bool>("inTime");   // the server posts it while the check still runs
    QTest::addColumn<QString>("typed"); // typed on into the field while it is checked
    QTest::addColumn<QString>("then");  // typed on once it is confirmed, the cursor left where it was
    QTest::addColumn<QString>("kept");  // the field in the end
    QTest::newRow("another day and back while checking")
        << u"another day"_s << true << QString() << QString() << QString();
    QTest::newRow("view built again while checking") << u"built again"_s << true << QString() << QString() << QString();
    // The check ends unconfirmed with no view to say so; the reply is posted
    // later, and a new view's send reads first.
    QTest::newRow("view built again after the bound, sent again")
        << u"built again"_s << false << QString() << QString() << QString();
    // The confirmation clears what was sent, never the words added since;
    // the keys typed after it follow them, a blank typed last included.
    QTest::newRow("typed on while checking")
        << u"stays"_s << true << u" and the invoice"_s << QString() << u"and the invoice"_s;
    QTest::newRow("view built again, typed on while checking")
        << u"built again"_s << true << u" and the invoice"_s << QString() << u"and the invoice"_s;
    QTest::newRow("typed on while checking and after")
        << u"stays"_s << true << u" 1 2 3 4"_s << u" 5 6 7"_s << u"1 2 3 4 5 6 7"_s;
    QTest::newRow("a blank typed last before the confirmation")
        << u"stays"_s << true << u" 1 2 3 4 "_s << u"5"_s << u"1 2 3 4 5"_s;
}

// The reply's check belongs to the reply, not to the view: a view that comes
// back to the day during the check shows the text on its way and holds the
// send; the reply is posted once, however the employee moves between days.
void tst_ReportDetail::replyCheckOutlivesTheView()
{
    QFETCH(QString, away);
    QFETCH(bool, inTime);
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(QString, kept);
    auto h = harness();
    DprReport before = filedReport();
    before.comments = {comment(1, u"Meera Iyer"_s, false, u"Which vendor?"_s)};
    DprReport after = before;
    after.comments << comment(2, u"Asha Rao"_s, true, u"Ramesh Traders"_s);
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(before, true)));
    // The day the view moves to in between; it has nothing filed, but needs a route of its own.
    h->state.server.on("GET", "/api/me/reports/2025-06-04", Reply::json(404, QJsonObject{{"error", "Not found"}}));
    const auto post = [&] { h->state.server.on("GET", kPath, Reply::json(200, withEditState(after, true))); };
    h->state.server.onWrite("POST", kPath + "/comments", lateWrite(post, inTime ? kLateBy : 120000));
    auto &c = h->start({responseLimitProvider.overrideWithValue(kShortClientLimit)});
    // Guarded, because the view is deleted and replaced below while the lambdas go on using the
    // same variable.
    QPointer<ReportDetailView> view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QTRY_VERIFY(!view->isLoading());
    view->replyBar()->edit()->setPlainText(u"Ramesh Traders"_s);
    QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
    QVERIFY(waitForLoss(h->state.server, "POST", kPath + "/comments"));
    QTRY_COMPARE(h->snack(), writeCheckingText());

    // Leaves the view in the way the row names and returns once a loaded report is shown again;
    // for a row that stays it does nothing but wait.
    const auto leaveAndComeBack = [&] {
        if (away == u"another day") {
            view->setDate(u"2025-06-04"_s);
            // The text and the held send belong to 3 June. Showing either on 4 June would block or
            // prefill a reply to a different report.
            QCOMPARE(view->replyBar()->text(), QString());
            QVERIFY(!view->isSending());
            view->setDate(kDay);
        } else if (away == u"built again") {
            // The old view is gone, and its pending events are done, before the new one is built,
            // so nothing but the shared check can carry the text across.
            delete view;
            settleEvents();
            view = new ReportDetailView(kDay, true, &c);
            h->show(view);
        }
        QTRY_VERIFY(view->detailBody());
        QTRY_VERIFY(!view->isLoading());
    };
    if (inTime) {
        leaveAndComeBack();
        // Still checking: the text on its way in the field, the send held,
        // the pending text said.
        QTRY_COMPARE(view->replyBar()->text(), u"Ramesh Traders"_s);
        QVERIFY(view->isSending());
        QVERIFY(!view->replyBar()->sendButton()->isVisible());
        QTRY_COMPARE(h->snack(), writeCheckingText());
        // A direct call gets past the hidden button, so send() itself has to notice the check
        // under way and return. The request count of one at the end proves that it posted nothing.
        await(view->send());
        if (!typed.isEmpty()) {
            view->replyBar()->edit()->setFocus();
            // The added words must follow the sent ones, as the comparison below expects, wherever
            // the cursor stood after the text was put back.
            view->replyBar()->edit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(view->replyBar()->edit(), typed);
            QCOMPARE(view->replyBar()->text(), u"Ramesh Traders"_s + typed);
        }
        QVERIFY(checkUntil(h->state.clock, [&] { return !view->isSending(); }));
    } else {
        delete view;
        settleEvents();
        // No view: the check runs to its bound and the server posts it later.
        const auto ledger = c.read(writeLedgerProvider);
        QVERIFY(checkUntil(h->state.clock, [&] { return !ledger->running(u"reply "_s + kDay); }));
        QVERIFY(ledger->lost(u"reply "_s + kDay));
        // The run of the check has already moved the clock some way; this brings it past the
        // 120000 of the late write, so the server holds the reply before the new view opens.
        h->state.clock.advance(50000);
        QVERIFY(waitForChecks());
        QTRY_COMPARE(h->state.server.applied("POST", kPath + "/comments"), 1);
        view = new ReportDetailView(kDay, true, &c);
        h->show(view);
        QTRY_VERIFY(view->detailBody());
        QTRY_VERIFY(!view->isLoading());
        // Not seen done: the text waits in the field, and sending it reads first.
        QTRY_COMPARE(view->replyBar()->text(), u"Ramesh Traders"_s);
        QVERIFY(!view->isSending());
        QTest::mouseClick(view->replyBar()->sendButton(), Qt::LeftButton);
        QVERIFY(checkUntil(h->state.clock, [&] { return !view->isSending(); }));
    }

    // What the server holds: the reply once, in the thread; the field keeps
    // only what was typed beyond it. The view said it: the window did not.
    QTRY_COMPARE(view->shownReport(), std::optional<DprReport>(after));
    // That message is kept for a reply confirmed with no view of its day open, as in
    // answerAfterTheViewWentStillInvalidates().
    QVERIFY(!h->snack().startsWith(u"Reply sent"_s));
    // Typed without moving the cursor, which tests where the confirmation left it. With " 1 2 3 4"
    // added during the check, the sent words and the blank after them go and "1 2 3 4" stays; " 5
    // 6 7" then makes "1 2 3 4 5 6 7". A cursor thrown back to the start would put the new keys in
    // front.
    QTest::keyClicks(view->replyBar()->edit(), then);
    QCOMPARE(view->replyBar()->text(), kept);
    QTRY_COMPARE(view->detailBody()->commentRows().size(), 2);
    h->state.clock.advance(130000);
    QVERIFY(waitForChecks());
    QCOMPARE(h->state.server.applied("POST", kPath + "/comments"), 1);
    QCOMPARE(h->state.server.requestCount("POST", QString::fromLatin1(kPath + "/comments")), 1);
}

// The refused row is the delicate one: the failed reply keeps its text in the field and frees the
// button, so the second half of a double click would find everything ready to send again.
void tst_ReportDetail::doubleClickRepliesOnce_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("waitForIt"); // the first answer comes between the two clicks
    // The delay keeps the first request under way when the second click falls, provided half the
    // double click interval is shorter: an interval of 400 ms gives a gap of 200 ms, well inside
    // 300.
    Reply slow = Reply::json(200, QJsonObject{{"report", filedReport().toJson()}});
    slow.delayMs = 300;
    QTest::newRow("first one posted") << Reply::json(200, QJsonObject{{"report", filedReport().toJson()}}) << true;
    QTest::newRow("first one refused at once") << Reply::json(500, QJsonObject{}) << true;
    QTest::newRow("first one still on its way") << slow << false;
}

// A double click on send posts the reply once, whatever became of the first
// click's request.
void tst_ReportDetail::doubleClickRepliesOnce()
{
    QFETCH(Reply, answer);
    QFETCH(bool, waitForIt);
    auto h = harness();
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(filedReport(), true)));
    h->state.server.on("POST", kPath + "/comments", answer);
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    view->replyBar()->edit()->setPlainText(u"Thanks"_s);
    VuvIconButton *send = view->replyBar()->sendButton();
    // Half the platform's own interval, so the two clicks count as a double click whatever the
    // desktop is set to.
    const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
    // The callback runs between the clicks. Where the row asks for it, the first answer is awaited
    // there, so the second click meets a view that is no longer sending.
    doubleClickOn(send, send->rect().center(), gap, h->state.clock, [&] {
        if (waitForIt)
            QTRY_VERIFY(!view->isSending());
    });
    QTRY_VERIFY(!view->isSending());
    // Gives a wrongly sent second request time to reach the server before the count is taken.
    QTest::qWait(100);
    QCOMPARE(h->requestsTo("POST", QString::fromLatin1(kPath + "/comments")), 1);
}

// Covers the two reasons for a send to do nothing, no text and a send already under way, and in
// between the limit on the length. The report is locked, which must not stop replies.
void tst_ReportDetail::blankAndDoubleRepliesSendNothing()
{
    auto h = harness();
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(filedReport(), false)));
    Reply slow = Reply::json(200, QJsonObject{{"report", filedReport().toJson()}});
    slow.delayMs = 150;
    h->state.server.on("POST", kPath + "/comments", slow);
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());

    ReplyEdit *edit = view->replyBar()->edit();
    edit->setFocus();
    // Blanks and a Return with Shift leave nothing worth sending, so the plain Return that follows
    // must not post and the button stays off.
    QTest::keyClicks(edit, u"   "_s);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!view->replyBar()->sendButton()->isEnabled());
    QCOMPARE(h->requestsTo("POST", QString::fromLatin1(kPath + "/comments")), 0);

    // Text beyond the limit is not taken.
    edit->setPlainText(QString(ReplyEdit::maxLength + 5, u'x'));
    // Five characters more than allowed are put in and the text ends exactly at the limit.
    QCOMPARE(edit->text().size(), ReplyEdit::maxLength);

    // A locked report still takes replies, and a second press sends nothing more.
    edit->setPlainText(u"Noted"_s);
    // Starts the send and comes straight back, so the state during the 150 ms of waiting can be
    // looked at; await() would return when it is all over.
    runDetached(view, view->send());
    QVERIFY(view->isSending());
    QVERIFY(view->replyBar()->sendButton()->isHidden());
    // Tries both ways in, the call and the Return key, since the hidden button stops neither of
    // them.
    runDetached(view, view->send());
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!view->isSending());
    QCOMPARE(h->requestsTo("POST", QString::fromLatin1(kPath + "/comments")), 1);
}

// Each size is tried with one line and with four. The long text ends in a word with p, g and y, so
// letters that reach below the baseline stand on the very last line.
void tst_ReportDetail::replyBoxFollowsTheTextSize_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("text");
    for (const qreal scale : {1.0, 1.25, 1.5}) {
        QTest::addRow("%g, one line", scale) << scale << u"Happy to copy the pay query"_s;
        QTest::addRow("%g, four lines", scale) << scale << u"yes\nthe party in Jaipur\nreplaced the pump\ntypography"_s;
    }
}

// The desktop's text size changed while a reply is being typed: the box takes
// the new size and grows with it, and the tails of y, p and g under the last
// line stay inside it.
void tst_ReportDetail::replyBoxFollowsTheTextSize()
{
    QFETCH(qreal, scale);
    QFETCH(QString, text);
    // The scale is global to the process. The guard puts it back also when a check returns early,
    // and the signal lets whatever still listens take the normal size again.
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    // The bar stands alone here with a send that does nothing; the test is about its measurements.
    ReplyBar bar([] {});
    bar.resize(360, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    ReplyEdit *edit = bar.edit();
    edit->setFocus();
    // The text goes in before the scale changes, so it is an already filled box that has to grow,
    // not one built at the new size.
    edit->setPlainText(text);
    edit->moveCursor(QTextCursor::End);
    setTextScale(scale);
    emit theme().changed(); // what the desktop's change of text size sends
    QCoreApplication::processEvents();
    // No layout surrounds the bar, so nothing applies its new size hint. The resize does what a
    // parent would do, and the events around it let the text be laid out again.
    bar.resize(360, bar.sizeHint().height());
    QCoreApplication::processEvents();

    // The size the font really resolves to, not the one asked for. The base is 14 pixels: a scale
    // of 1.25 gives 17.5, so 17 and 18 both pass, and 1.5 gives 21.
    const int pixels = QFontInfo(edit->font()).pixelSize();
    QVERIFY2(qAbs(pixels - 14 * scale) <= 1, qPrintable(QString::number(pixels)));
    const QFontMetricsF metrics(edit->font());
    QTextCursor first(edit->document());
    QTextCursor last(edit->document());
    last.movePosition(QTextCursor::End);
    // Nothing scrolled out at the top, and the last line's tails are in.
    QVERIFY(edit->cursorRect(first).top() >= 0);
    // The lowest point the letters can reach: the top of the last line plus ascent and descent. It
    // is compared with the viewport, because whatever lies below that edge is cut off.
    const qreal inkBottom = edit->cursorRect(last).top() + metrics.ascent() + metrics.descent();
    QVERIFY2(inkBottom <= edit->viewport()->height(),
             qPrintable(u"%1 > %2"_s.arg(inkBottom).arg(edit->viewport()->height())));
    // The pill around it holds the whole box.
    QVERIFY2(edit->parentWidget()->rect().contains(edit->geometry()),
             qPrintable(u"%1,%2 %3x%4 in %5x%6, bar %7"_s.arg(edit->x())
                            .arg(edit->y())
                            .arg(edit->width())
                            .arg(edit->height())
                            .arg(edit->parentWidget()->width())
                            .arg(edit->parentWidget()->height())
                            .arg(bar.height())));
    QCOMPARE(edit->text(), text);
}

void tst_ReportDetail::answerAfterTheViewWentStillInvalidates_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("view closed") << true;
    QTest::newRow("view moved to another day") << false;
}

// A reply is sent and its view goes before the answer comes. The list and the day must be read
// again all the same, so that work cannot depend on the view being alive or still on that day.
void tst_ReportDetail::answerAfterTheViewWentStillInvalidates()
{
    QFETCH(bool, closed);
    auto h = harness();
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(filedReport(), true)));
    h->state.server.on("GET", "/api/me/reports",
                       Reply::json(200, QJsonObject{{"reports", QJsonArray{filedReport().toJson()}}}));
    Reply slow = Reply::json(200, QJsonObject{{"report", filedReport().toJson()}});
    slow.delayMs = 200;
    h->state.server.on("POST", kPath + "/comments", slow);
    auto &c = h->start();
    // Someone else keeps both providers watched, as the report list would.
    QObject list;
    int listLoads = 0;
    // Counts finished loads. A reload may still carry the old value while it runs, and counting
    // that too would give more than one step for one reload.
    c.watch(&list, myReportsProvider, [&](const AsyncValue<QList<DprReport>> &v) {
        if (v.hasValue() && !v.isLoading())
            ++listLoads;
    });
    // The watch keeps the day's provider in use after the view has left it, so being invalidated
    // leads to a new request that the test can count.
    c.watch(&list, myReportProvider(kDay), [](const auto &) {});
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QTRY_COMPARE(listLoads, 1);
    const int dayLoads = h->requestsTo("GET", QString::fromLatin1(kPath));

    view->replyBar()->edit()->setPlainText(u"Sent from the train"_s);
    runDetached(view, view->send());
    QVERIFY(view->isSending());
    // Tells afterwards whether the view still exists; the plain pointer is not used again once the
    // view may have been deleted.
    QPointer<ReportDetailView> alive(view);
    if (closed)
        delete view;
    else
        view->setDate(u"2025-06-02"_s);
    // The list goes from one load to two and the day gets exactly one request more, counted from
    // just before the send.
    QTRY_COMPARE(listLoads, 2);
    QTRY_COMPARE(h->requestsTo("GET", QString::fromLatin1(kPath)), dayLoads + 1);
    // No view of the day is there to show it: the window says it, with a way
    // to the thread.
    QTRY_COMPARE(h->snack(), u"Reply sent · 3 Jun report"_s);
    QCOMPARE(OverlayHost::of(h->window.get())->snackBar()->actionLabel(), u"Open"_s);
    // The view has moved on to 2 June, so the answer for 3 June must leave no trace in it: no held
    // send, no new comment, no text in the field.
    if (!closed) {
        QVERIFY(alive);
        QCOMPARE(alive->date(), u"2025-06-02"_s);
        QVERIFY(!alive->isSending());
        QVERIFY(alive->freshComments().isEmpty());
        QCOMPARE(alive->replyBar()->text(), QString());
        QTRY_COMPARE(int(alive->bodyKind()), int(ReportDetailView::BodyKind::empty));
    }
}

// Export and share write the same document under the same suggested name; export asks where to put
// it, share hands it over.
void tst_ReportDetail::exportSavesUnderASafeName()
{
    auto h = harness();
    DprReport r = filedReport();
    // The code would lead out of the chosen folder if it went into a file name as it is. In the
    // expected name each slash has become an underscore and the two dots one, so E/../1 ends as
    // E_._1.
    r.employeeCode = u"E/../1"_s;
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(r, false)));
    QTemporaryDir dir;
    const QString target = dir.filePath(u"report.pdf"_s);
    // Scripts the answer of the save dialog. The chosen name differs from the suggested one, so
    // the message checked below is seen to name the file really written.
    h->dialogs.choose(target);
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, false, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());

    view->exportAction()->click();
    // Waits until the writing has ended; the file on disk is then complete and can be read. Its
    // first bytes show that it is a PDF and not an empty or foreign file.
    QTRY_VERIFY(!view->isExporting());
    QCOMPARE(h->dialogs.calls.size(), 1);
    QCOMPARE(h->dialogs.calls.first().suggestedName, u"DPR-E_._1-2025-06-03.pdf"_s);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("%PDF"));
    QCOMPARE(h->snack(), u"Saved report.pdf"_s);

    view->shareAction()->click();
    QTRY_VERIFY(!view->isExporting());
    QCOMPARE(h->share.shared.size(), 1);
    QCOMPARE(h->share.shared.first().first, u"DPR-E_._1-2025-06-03.pdf"_s);
    QVERIFY(view->exportAction()->isEnabled());
}

// The page was opened before HR approved the report: the document states
// what the server holds when it is written, not what the page loaded.
void tst_ReportDetail::exportReadsTheReportAgain()
{
    auto h = harness();
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(filedReport(), false)));
    QTemporaryDir dir;
    const QString target = dir.filePath(u"report.pdf"_s);
    h->dialogs.choose(target);
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, false, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    QTRY_VERIFY(!view->isLoading());
    // Counted after the first load is done, so the one further request below can come from nothing
    // but the export.
    const int loads = h->requestsTo("GET", QString::fromLatin1(kPath));

    DprReport approved = filedReport();
    approved.status = DprStatus::approved;
    approved.statusBy = u"Meera Iyer"_s;
    // Changed behind the back of the open page, which still shows the report as submitted when the
    // button is pressed.
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(approved, false)));
    view->exportAction()->click();
    QTRY_VERIFY(!view->isExporting());
    QCOMPARE(h->requestsTo("GET", QString::fromLatin1(kPath)), loads + 1);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The text is taken out of the PDF and its white space folded to single blanks, so a line
    // break in the layout cannot split the words looked for.
    const QString text = PdfProbe(saved.readAll()).text().simplified();
    QVERIFY2(text.contains(u"· Approved"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"Submitted"_s), qPrintable(text));
    // The page shows the same state as the file it wrote.
    QCOMPARE(view->shownReport()->status, DprStatus::approved);
}

// The day in the address is fine but the date inside the report is not in the year-month-day form.
// The export must end with a message that quotes the value, before any dialog opens, and leave
// both buttons usable rather than stay in its exporting state.
void tst_ReportDetail::unreadableReportDateEndsExportWithASnack()
{
    auto h = harness();
    DprReport r = filedReport();
    r.reportDate = u"03/06/2025"_s;
    h->state.server.on("GET", kPath, Reply::json(200, withEditState(r, false)));
    auto &c = h->start();
    auto *view = new ReportDetailView(kDay, true, &c);
    h->show(view);
    QTRY_VERIFY(view->detailBody());
    view->exportAction()->click();
    QTRY_VERIFY(!view->isExporting());
    QVERIFY2(h->snack().contains(u"03/06/2025"_s), qPrintable(h->snack()));
    QVERIFY(h->dialogs.calls.isEmpty());
    QVERIFY(view->exportAction()->isEnabled());
    QVERIFY(view->shareAction()->isEnabled());
}

// Six scenes in two appearances make twelve rows. The row's tag, such as pane-dark, also becomes
// part of the picture's file name, so the tags must stay distinct.
void tst_ReportDetail::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const QString suffix = dark ? u"-dark"_s : u"-light"_s;
        for (const QString &name :
             {u"reviewed"_s, u"sent-back"_s, u"refused"_s, u"pane"_s, u"edited-offline"_s, u"queued-offline"_s})
            QTest::addRow("%s", qPrintable(name + suffix)) << name << dark;
    }
}

void tst_ReportDetail::pictures()
{
    QFETCH(QString, name);
    QFETCH(bool, dark);
    // Set before the harness and the view are built, so the page is made in the wanted colours
    // from the start; cleanup() goes back to light.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    auto h = harness();
    DprReport r = filedReport();
    r.comments = {comment(1, u"Meera Iyer"_s, false,
                          u"Which vendor did you call? Please add the name so we can follow up tomorrow morning."_s),
                  comment(2, u"Asha Rao"_s, true, u"Ramesh Traders, the one on MG Road."_s),
                  comment(3, u"Meera Iyer"_s, false, u"Thanks!"_s)};
    // Sets the report as most scenes need it, sent back or reviewed. The scenes that show
    // something else change it, or the server's answer, further down.
    if (name == u"sent-back"_s) {
        r.status = DprStatus::sentBack;
        r.statusBy = u"Meera Iyer"_s;
        r.comments = {comment(1, u"Meera Iyer"_s, false, u"Please split the audit into two tasks."_s)};
    } else {
        r.status = DprStatus::reviewed;
        r.statusBy = u"Meera Iyer"_s;
        r.statusAt = u"2025-06-04T09:15:00"_s;
    }
    if (name == u"refused"_s) {
        h->state.server.on("GET", kPath, Reply::json(404, QJsonObject{}));
        h->queue(queuedInput(kDay), u"Task 2 needs a description"_s);
    } else if (name == u"queued-offline"_s) {
        h->state.server.on("GET", kPath, Reply::dropConnection());
        h->queue(queuedInput(kDay));
    } else if (name == u"edited-offline"_s) {
        // Back to a plain submitted report, since this scene needs one that can still be edited.
        // The PUT that fails keeps the edit waiting in the outbox, and the mark is taken from the
        // copy as it reads after its way through JSON, which is the form the client gets.
        r.status = DprStatus::submitted;
        r.statusBy.reset();
        r.statusAt.reset();
        h->state.server.on("GET", kPath, Reply::json(200, withEditState(r, true)));
        h->state.server.on("PUT", kPath, Reply::json(500, QJsonObject{}));
        const DprReport held = ReportWithEditState::fromJson(withEditState(r, true)).report;
        h->queue(queuedInput(kDay), std::nullopt, serverCopyMark(held));
    } else {
        // Serves the remaining scenes: reviewed and pane show a locked report, sent-back an
        // editable one.
        h->state.server.on("GET", kPath, Reply::json(200, withEditState(r, name == u"sent-back"_s)));
    }
    auto &c = h->start();
    const bool pane = name == u"pane"_s;
    auto *view = new ReportDetailView(kDay, pane, &c);
    h->window->resize(pane ? 480 : 420, 1100);
    h->show(view);
    // Either body is a finished page here, depending on the scene; an empty or error page would
    // run into the timeout instead of being saved as a picture.
    QTRY_VERIFY(view->bodyKind() == ReportDetailView::BodyKind::report ||
                view->bodyKind() == ReportDetailView::BodyKind::queued);
    // Running animations are brought to their end first, so the checks and the picture see the
    // page at rest and two runs give the same image.
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(*h->window);
    savePng(*h->window, u"report-detail-"_s + QString::fromLatin1(QTest::currentDataTag()));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included after it; without that line the test does not link.
QTEST_MAIN(tst_ReportDetail)
#include "tst_report_detail.moc"
