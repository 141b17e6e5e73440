/*
 * Walks the app's own routes against a test server and checks that report pages, the list and the
 * exported PDF follow what the server holds. A test lets a page load one copy, changes the replies
 * through Road, then navigates, delivers a queued edit or exports, and waits for the new state.
 * Replies are changed before the step that should fetch them, or the app could read the old ones.
 * Pages stay alive behind others, so the helpers look only at visible views.
 */
#include "ReportsFixture.h"

#include "AsyncTest.h"

#include "features/employee/reports/DetailBody.h"
#include "features/employee/reports/MyReportsScreen.h"
#include "features/employee/reports/QueuedDetail.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/reports/ReportList.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "theme/Fonts.h"
#include "ui/VuvBanner.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// Each way of opening a report page must show what the server holds at that
// moment, also when the program still holds a copy from an earlier opening
// (a page kept in a tab's stack, the list's side pane).

namespace {

// The server's copy of kDay changes during the tests; kOther is a steady neighbour that gives the
// list a second row.
const QString kDay = u"2025-06-03"_s;
const QString kOther = u"2025-06-04"_s;

DprReport submitted(const QString &day = kDay)
{
    DprReport r = filedReport(day);
    // Two ids for two days: any day other than kDay gets 42, so a third day would share it.
    r.id = day == kDay ? 41 : 42;
    return r;
}

DprReport sentBack()
{
    DprReport r = submitted();
    r.status = DprStatus::sentBack;
    r.statusBy = u"Meera Iyer"_s;
    r.statusAt = u"2025-06-04T09:00:00"_s;
    // Two comments, so the new copy differs from the submitted one in its count as well as its
    // status: status() goes from "Submitted · 0" to "Sent back · 2".
    r.comments = {comment(1, u"Meera Iyer"_s, false, u"Add the vendor's name"_s),
                  comment(2, u"Meera Iyer"_s, false, u"And the invoice number"_s)};
    return r;
}

DprReport approved()
{
    DprReport r = submitted();
    r.status = DprStatus::approved;
    r.statusBy = u"Meera Iyer"_s;
    r.statusAt = u"2025-06-04T17:10:00"_s;
    return r;
}

// Gives an empty text when the file can't be written or the tool doesn't finish, so callers should
// look for a word that must be there before one that must not.
QString pdfText(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"r.pdf"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    // Closed before the tool starts, or part of the bytes could still be in the buffer.
    f.close();
    QProcess p;
    p.start(u"pdftotext"_s, {path, u"-"_s});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An employee signed in against the test server, the real route table in a
// wide window.
struct Road : ReportsHarness
{
    Road()
    {
        // The clock stands at 5 June, after both filed days. That makes 2025-06-05 today, the day
        // the first filings below are for.
        state.clock.setNow(QDateTime(QDate(2025, 6, 5), QTime(10, 0)));
        // Several roads lead over the notifications page, which needs an answer even with nothing
        // to show.
        state.server.on("GET", "/api/me/notifications", Reply::json(200, QJsonObject{{"items", QJsonArray{}}}));
        serve(submitted());
        state.server.on("GET", "/api/me/reports/" + kOther.toLatin1(),
                        Reply::json(200, withEditState(submitted(kOther), true)));
        container = &start();
        container->attachTo(window.get());
        router = container->read(routerProvider);
        // Page changes then don't play out over time, which settle() would not wait for.
        router->setReducedMotion(true);
        // Wide enough for the list to keep its side pane, where the "pick" steps open a day.
        window->resize(1280, 860);
        window->layout()->addWidget(router->view());
        window->show();
    }
    ~Road()
    {
        // As the program ends: the router's pages go with the container.
        window->hide();
        // Done in the destructor's body, while the harness's window still exists; the base's
        // members go only afterwards.
        state.container.reset();
    }

    // What the server holds for the day from now on.
    void serve(const DprReport &report)
    {
        // The day's own reply and the list's are replaced together, so the two never disagree
        // about its status. The edit state is true only while the report is submitted.
        state.server.on("GET", "/api/me/reports/" + kDay.toLatin1(),
                        Reply::json(200, withEditState(report, report.status == DprStatus::submitted)));
        state.server.on("GET", "/api/me/reports",
                        Reply::json(200, QJsonArray{report.toJson(), submitted(kOther).toJson()}));
    }

    void settle()
    {
        // One round can post events for the next, hence several. Deferred deletes are sent by hand
        // because processEvents() alone doesn't deliver them here, and old pages would linger.
        // Slow replies are not waited for: that is what the QTRY checks are for.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The report view in front: the page's or the list's side pane.
    ReportDetailView *shown() const
    {
        // findChildren() also returns views on pages kept out of sight, which may hold older
        // copies. Null when no view of kDay is visible.
        for (ReportDetailView *view : window->findChildren<ReportDetailView *>()) {
            if (view->isVisible() && view->date() == kDay)
                return view;
        }
        return nullptr;
    }
    MyReportsScreen *list() const
    {
        for (MyReportsScreen *screen : window->findChildren<MyReportsScreen *>()) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    }

    // The status the view in front shows, with its comment count: "" while
    // nothing settled is on show.
    QString status() const
    {
        // Asks for the view anew on each call, since navigation may have replaced it between two
        // tries of a QTRY check.
        ReportDetailView *view = shown();
        const std::optional<DprReport> report = view ? view->shownReport() : std::nullopt;
        if (!report || view->isLoading())
            return {};
        return label(report->status) + u" · "_s + QString::number(report->comments.size());
    }

    // Counts the requests for this day's report so far; compare two readings to tell whether the
    // app asked again.
    int reads() const { return requestsTo("GET", u"/api/me/reports/"_s + kDay); }

    ProviderContainer *container = nullptr;
    Router *router = nullptr;
};

} // namespace

class tst_ReportRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyOpeningShowsTheServersCopy_data();
    void everyOpeningShowsTheServersCopy();
    void deliveredFromTheOutboxShowsTheSentText();
    void outboxSendIsToldOnEveryPage_data();
    void outboxSendIsToldOnEveryPage();
    void pdfAfterAnApprovalSaysApproved();
};

void tst_ReportRoad::everyOpeningShowsTheServersCopy_data()
{
    // Steps: "go:<location>", "push:<location>", "pop", "pick:<day>" (a row of
    // the wide list), "see" (wait for the first copy on show).
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("again");

    const QString page = u"go:/reports/"_s + kDay;
    const QString pick = u"pick:"_s + kDay;
    // In each row "see" comes before the page is left or changed, so a copy is surely held when
    // the server's changes.
    QTest::newRow("notification, the page kept in its tab")
        << QStringList{page, u"see"_s, u"go:/notifications"_s} << QStringList{page};
    QTest::newRow("notification, the list's pane on the day")
        << QStringList{u"go:/reports"_s, pick, u"see"_s} << QStringList{page};
    QTest::newRow("deep link, the page in another tab")
        << QStringList{page, u"see"_s, u"go:/today"_s} << QStringList{page};
    QTest::newRow("back from a page above")
        << QStringList{page, u"see"_s, u"push:/notifications"_s} << QStringList{u"pop"_s};
    // The pane itself stays and only its day changes, so going back to the first day must read
    // again as well.
    QTest::newRow("list, another day between")
        << QStringList{u"go:/reports"_s, pick, u"see"_s, u"pick:"_s + kOther} << QStringList{pick};
}

void tst_ReportRoad::everyOpeningShowsTheServersCopy()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, again);

    Road road;
    // False only when "see" times out. A "pick" with no visible list does nothing, and the failure
    // shows at the next wait instead.
    const auto run = [&road](const QStringList &steps) {
        for (const QString &step : steps) {
            // The prefix is cut off by its length: "go:/reports" without its first 3 characters is
            // "/reports"; "push:" and "pick:" have 5.
            if (step.startsWith(u"go:"))
                road.router->go(step.mid(3));
            else if (step.startsWith(u"push:"))
                road.router->push(step.mid(5));
            else if (step == u"pop")
                road.router->pop();
            else if (step.startsWith(u"pick:") && road.list())
                road.list()->open(step.mid(5));
            else if (step == u"see" && !QTest::qWaitFor([&road] { return road.status() == u"Submitted · 0"; }))
                return false;
            road.settle();
        }
        return true;
    };
    QVERIFY(run(first));

    // HR sends the report back with two comments.
    road.serve(sentBack());
    // Counted after the new reply is in place, so the rise checked below comes from the second
    // opening.
    const int before = road.reads();
    // The result can be ignored: these steps hold no "see", the one step that can fail.
    run(again);
    QTRY_COMPARE(road.status(), u"Sent back · 2"_s);
    QVERIFY(road.reads() > before);
    // status() reads the report the view holds; the banner and the comment rows show that it was
    // drawn too.
    DetailBody *body = road.shown()->detailBody();
    QVERIFY(body && body->statusBanner());
    QCOMPARE(body->commentRows().size(), 2);
}

void tst_ReportRoad::deliveredFromTheOutboxShowsTheSentText()
{
    Road road;
    road.router->go(u"/reports/"_s + kDay);
    road.settle();
    QTRY_COMPARE(road.status(), u"Submitted · 0"_s);

    // An edit queued while offline is delivered; the server now holds it.
    DprReport edited = submitted();
    edited.tasks = {task(u"Stock audit, done twice"_s, TaskStatus::completed)};
    road.state.server.on("PUT", "/api/me/reports/" + kDay.toLatin1(),
                         Reply::json(200, QJsonObject{{"report", edited.toJson()}}));
    // The new words wait in the outbox until flush() sends them.
    road.queue(DprInput{kDay, edited.tasks, {}, {}});
    // Must come before flush(): a page that reads again after the delivery would otherwise get the
    // old tasks back.
    road.serve(edited);
    await(road.container->notifier(outboxProvider).flush());

    // The view or its report may be missing for a moment during the refresh, so both are checked
    // on every try.
    QTRY_VERIFY(road.shown() && road.shown()->shownReport() && road.shown()->shownReport()->tasks.size() == 1);
    QCOMPARE(road.shown()->shownReport()->tasks.first().name, u"Stock audit, done twice"_s);
}

void tst_ReportRoad::outboxSendIsToldOnEveryPage_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("filed");     // the server holds a copy the new words edit
    QTest::addColumn<QString>("sender"); // "outbox" (a queued copy), "editor" (the session's own filing)
    // No copy on the server for this day: what the list and the page say about it must come from
    // the unsent words.
    QTest::newRow("queued first filing") << u"2025-06-05"_s << false << u"outbox"_s;
    QTest::newRow("queued edit of a filed report") << kDay << true << u"outbox"_s;
    QTest::newRow("the editor's first filing") << u"2025-06-05"_s << false << u"editor"_s;
    QTest::newRow("the editor's resubmission") << kDay << true << u"editor"_s;
}

void tst_ReportRoad::outboxSendIsToldOnEveryPage()
{
    QFETCH(QString, day);
    QFETCH(bool, filed);
    QFETCH(QString, sender);

    Road road;
    const QByteArray path = "/api/me/reports/" + day.toLatin1();
    const QList<DprTask> words{task(u"Stock audit, done twice"_s, TaskStatus::completed)};
    // The server's answer once the words arrive: the filed report, or a new one for the day, with
    // its tasks replaced.
    DprReport sent = filed ? submitted() : filedReport(day);
    sent.tasks = words;
    const auto list = [&](const QList<DprReport> &reports) {
        QJsonArray items;
        for (const DprReport &r : reports)
            items.append(r.toJson());
        road.state.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", items}}));
    };
    // With nothing filed, the server's list leaves the day out, so the row expected below has to
    // be added by the app.
    list(filed ? QList<DprReport>{submitted(), submitted(kOther)} : QList<DprReport>{submitted(kOther)});
    // Stays null when the outbox sends. Further down it decides how the send is brought to its
    // end.
    std::shared_ptr<vuv::detail::WriteRun> run;
    if (sender == u"outbox") {
        // The server takes its time answering the outbox's send.
        Reply late = Reply::json(200, QJsonObject{{"report", sent.toJson()}});
        // With onClock the delay runs on the test's clock, so the send stays under way until the
        // clock is moved, however slow the machine.
        late.delayMs = 1000;
        late.onClock = true;
        road.state.server.on("PUT", path, late);
        // The last argument marks the server's copy that the words were written over; a first
        // filing has none and passes an empty mark.
        road.queue(DprInput{day, words, {}, {}}, std::nullopt,
                   filed ? std::optional(serverCopyMark(submitted())) : std::optional(QString()));
    } else {
        // The editor's filing, as the session's ledger holds it.
        run = road.container->read(writeLedgerProvider)->begin(reportFilingKey(day), QVariant());
    }

    road.router->go(u"/reports"_s);
    road.settle();
    // "(no row)" keeps a missing row apart from one with an empty subtitle.
    const auto row = [&] {
        ListRow *r = road.list() ? road.list()->list()->rowFor(day) : nullptr;
        return r && r->frame() ? r->frame()->look().subtitle : u"(no row)"_s;
    };
    const auto view = [&]() -> ReportDetailView * {
        for (ReportDetailView *v : road.window->findChildren<ReportDetailView *>())
            if (v->isVisible() && v->date() == day && !v->isLoading())
                return v;
        return nullptr;
    };
    // The view's banner or, with nothing to show yet, its headline.
    const auto told = [&] {
        ReportDetailView *v = view();
        if (!v)
            return QString();
        // A queued copy and a filed report are shown by different widgets, each with a banner of
        // its own; at most one is asked.
        VuvBanner *b = v->queuedDetail() ? v->queuedDetail()->banner()
                       : v->detailBody() ? v->detailBody()->queuedBanner()
                                         : nullptr;
        // A banner that exists but is hidden counts as nothing told, and the headlines are then
        // not searched.
        if (b)
            return b->isVisibleTo(v) ? b->titleLabel()->text() : QString();
        // "No report for this day" is looked for as well, so a page that wrongly says so fails
        // with those words and isn't taken for silence.
        for (VuvLabel *label : v->findChildren<VuvLabel *>())
            if (label->isVisibleTo(v) &&
                (label->text() == u"Sending…"_s || label->text() == u"No report for this day"_s))
                return label->text();
        return QString();
    };

    // On its way: the list and the view tell it as Today does.
    if (sender == u"outbox")
        QTRY_COMPARE(road.requestsTo("PUT", QString::fromLatin1(path)), 1);
    QTRY_COMPARE(row(), u"Sending…"_s);
    road.router->go(u"/reports/"_s + day);
    road.settle();
    QTRY_COMPARE(told(), u"Sending…"_s);

    // Answered: the server's copy, told as filed everywhere.
    road.state.server.on("GET", path, Reply::json(200, withEditState(sent, true)));
    // The replies show the day as filed before the send ends, so whatever is read from then on
    // finds the new copy.
    list({sent, submitted(kOther)});
    if (run) {
        // No request was made for the editor's filing, so the test itself does what follows an
        // answer: it has the list and the day read again, then ends the run.
        road.container->invalidate(myReportsProvider);
        road.container->invalidate(myReportProvider(day));
        road.container->read(writeLedgerProvider)->finish(run, WriteEnd::answered);
    } else {
        // Exactly the reply's delay of 1000 ms, which lets the waiting PUT be answered.
        road.state.clock.advance(1000);
    }
    QTRY_VERIFY(!road.container->notifier(outboxProvider).isBusy());
    QTRY_COMPARE(told(), QString());
    // told() is also empty when there is no view at all; this makes sure that the report itself is
    // on show.
    QTRY_VERIFY(view() && view()->detailBody());
    road.router->go(u"/reports"_s);
    road.settle();
    // The filed wording is left open; the row must be there and say neither that it is being sent
    // nor that it is only kept here.
    QTRY_VERIFY(row() != u"(no row)"_s && row() != u"Sending…"_s && row() != u"Saved on this computer"_s);
}

void tst_ReportRoad::pdfAfterAnApprovalSaysApproved()
{
    Road road;
    road.router->go(u"/reports/"_s + kDay);
    road.settle();
    QTRY_COMPARE(road.status(), u"Submitted · 0"_s);

    // Approved on the server at 17:10; the employee comes back to the page
    // and exports at once, while the page still shows the copy it held.
    road.serve(approved());
    road.router->push(u"/notifications"_s);
    road.settle();
    road.router->pop();
    // One pass instead of settle(), to leave the page as little time as possible to refresh before
    // the click.
    QCoreApplication::processEvents();
    ReportDetailView *view = road.shown();
    QVERIFY(view);
    QVERIFY(view->shareAction()->isVisibleTo(view));
    QTest::mouseClick(view->shareAction(), Qt::LeftButton);

    // The export may first have to wait for the server, so the shared file is awaited. The pair's
    // second part holds the PDF's bytes.
    QTRY_COMPARE(road.share.shared.size(), 1);
    const QString text = pdfText(road.share.shared.first().second);
    QVERIFY2(text.contains(u"Approved"_s), qPrintable(text));
    // The new status must replace the old one, not stand beside it. An empty text would have
    // failed the check above already.
    QVERIFY(!text.contains(u"Submitted"_s));
}

QTEST_MAIN(tst_ReportRoad)
#include "tst_report_road.moc"
