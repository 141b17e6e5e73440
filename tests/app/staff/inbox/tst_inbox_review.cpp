/*
 * Exercises reviewing, approving and sending back a report through real widgets and a test server,
 * and checks the requests, messages, focus and layout that result. An InboxHarness supplies
 * server, container and window; a test registers its first replies before showing the pane or
 * listening to a provider, because that starts the loading. It then waits with the QTRY_ macros
 * until the data has arrived before it presses anything. Actions are coroutines: some are awaited
 * straight to their result, while the send-back flow is left suspended so that the test can play
 * the user in its dialog and await it afterwards. Reloads are observed by listening to providers
 * and noting each change into the loading state.
 */
#include "InboxFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"

#include "features/shell/StaffNavBadges.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/inbox/ReviewStamp.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTextButton.h"
#include "platform/accessibility/Accessibility.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// Lets ReportAction be a column type in a test table.
Q_DECLARE_METATYPE(vuv::staff::ReportAction)

namespace {

// Goes through the program's own JSON reader, so an action gets the same report that the server's
// reply with this JSON would produce.
DprReport parsed(const QJsonObject &o)
{
    return DprReport::fromJson(o);
}

// Awaits a change helper whose view is `context`.
bool run(QCoro::Task<bool> task)
{
    // A task can be moved but not copied, so it is handed over here, and its result becomes the
    // helper's.
    return await(std::move(task));
}

// Returns null while no dialog exists, so callers can repeat the call inside QTRY_VERIFY until one
// turns up.
SendBackDialog *openDialog(QWidget *window)
{
    const QList<SendBackDialog *> all = window->findChildren<SendBackDialog *>();
    return all.isEmpty() ? nullptr : all.last();
}

} // namespace

class tst_InboxReview : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Fonts and style come first because text sizes, and with
    // them line breaks and widget heights, depend on them.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    // Runs after every row, also when a failed check left the test early, so a dark row cannot
    // colour the next one.
    void cleanup() { useDark(false); }

    void actionSendsAndRefreshes_data();
    void actionSendsAndRefreshes();
    void reviewKeepsTheHeader_data();
    void reviewKeepsTheHeader();
    void actionFailure_data();
    void actionFailure();
    void actionWithoutServer();
    void sendBackDialog();
    void sendBackFlow_data();
    void sendBackFlow();
    void sendBackFailureKeepsTheNote_data();
    void sendBackFailureKeepsTheNote();
    void paneMenu_data();
    void paneMenu();
    void paneStacking();
    void paneTexts();
    void longCommentShowsWhole_data();
    void longCommentShowsWhole();
    void stamp();
    void renderPane_data();
    void renderPane();
    void renderSendBack();
};

void tst_InboxReview::actionSendsAndRefreshes_data()
{
    QTest::addColumn<ReportAction>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("toast");
    // The toast names the employee by first name only.
    QTest::newRow("review") << ReportAction::review << u"/api/reports/5/review"_s
                            << u"Marked reviewed · Asha's plant gets watered"_s;
    QTest::newRow("approve") << ReportAction::approve << u"/api/reports/5/approve"_s
                             << u"Approved · Asha gets a notification"_s;
}

// A successful action has to send one POST, start the reloads in a fixed order and show a toast
// that is not an error.
void tst_InboxReview::actionSendsAndRefreshes()
{
    QFETCH(ReportAction, action);
    QFETCH(QString, path);
    QFETCH(QString, toast);
    InboxHarness h;
    // The name is padded on purpose: "  Asha Rao " still has to give "Asha" in the toast, so it
    // must be trimmed before the first word is taken.
    const QJsonObject json = reportJson(5, u"  Asha Rao "_s);
    h.server.on("GET", reportPath(5), reportReply(json));
    h.server.on("GET", "/api/reports", reportsReply({json}));
    h.server.on("GET", "/api/reports/counts", countsReply(1, 1, 0));
    h.server.on("POST", path.toUtf8(), reportReply(json));
    // The action needs only a window and the container, so an empty widget is enough as content.
    h.show(new QWidget, 600, 400);

    // The four loaders are watched; record the order in which they start reloading.
    QObject watcher;
    QStringList reloads;
    // Makes a listener for one provider. A notice without a previous value is the first one and
    // not a reload. The auto parameters let the same helper serve providers with different value
    // types.
    auto record = [&reloads](const QString &name) {
        return [&reloads, name](const auto *previous, const auto &next) {
            if (previous && next.isLoading())
                reloads.append(name);
        };
    };
    h.container->listen(&watcher, reportDetailProvider(5), record(u"report"_s));
    h.container->listen(&watcher, dayReportsProvider(u"2025-03-05"_s), record(u"day"_s));
    h.container->listen(&watcher, reportCountsProvider(u"2025-03-05"_s), record(u"counts"_s));
    h.container->listen(&watcher, hrDashboardProvider, record(u"dashboard"_s));
    // The first loads have to end before the log is cleared, or a late one would pass for a reload
    // caused by the action. The waits ask only that loading has ended, not that it succeeded.
    QTRY_VERIFY(!h.container->read(reportDetailProvider(5)).isLoading());
    QTRY_VERIFY(!h.container->read(hrDashboardProvider).isLoading());
    QTRY_VERIFY(!h.container->read(reportCountsProvider(u"2025-03-05"_s)).isLoading());
    QTRY_VERIFY(!h.container->read(dayReportsProvider(u"2025-03-05"_s)).isLoading());
    reloads.clear();
    // The sidebar's "DPR Reports" count, read apart from the inbox's.
    QStringList sidebar;
    h.container->listen(&watcher, staffNavBadgesProvider, [&sidebar](const auto *previous, const auto &next) {
        if (previous && next.isLoading())
            sidebar << u"sidebar"_s;
    });
    // The same wait and clearing for the badge, whose first load would otherwise be counted too.
    QTRY_VERIFY(!h.container->read(staffNavBadgesProvider).isLoading());
    sidebar.clear();

    QVERIFY(run(reportAction(&h.window, h.container.get(), parsed(json), action)));
    QCOMPARE(h.countOf("POST", path), 1);
    // The POST has to carry an empty JSON object, not an empty body.
    for (const RecordedRequest &r : h.server.requests()) {
        if (r.method == "POST")
            QCOMPARE(r.json(), QJsonValue(QJsonObject()));
    }
    // Compared at once and in order, so the four reloads must have started by the time the
    // action's task finishes. The sidebar is polled instead, which allows its reload to begin a
    // little later.
    QCOMPARE(reloads, (QStringList{u"report"_s, u"day"_s, u"counts"_s, u"dashboard"_s}));
    QTRY_COMPARE(sidebar, QStringList{u"sidebar"_s});
    QCOMPARE(h.toastText(), toast);
    QVERIFY(!h.toastIsError());
}

void tst_InboxReview::reviewKeepsTheHeader_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280 x 820") << QSize(1280, 820);
    QTest::newRow("800 x 700") << QSize(800, 700);
    QTest::newRow("600 x 640") << QSize(600, 640);
}

// "Mark reviewed" pressed at the report's head leaves the pane where it was:
// the header (with its new stamp) in view, the focus in the header, not on
// the comment field at the pane's foot.
void tst_InboxReview::reviewKeepsTheHeader()
{
    QFETCH(QSize, window);
    InboxHarness h;
    // Eight tasks make the report taller than even the 820 pixel window, which the check on the
    // scroll bar confirms.
    QList<Task> tasks;
    for (int i = 1; i <= 8; ++i)
        tasks.append({u"Task %1"_s.arg(i), u"completed"_s, u"Visited the dealers of district %1"_s.arg(i)});
    const QJsonObject json = reportJson(5, u"Asha Rao"_s, u"submitted"_s, tasks);
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, window.width(), window.height());
    QTRY_VERIFY(pane->view());
    ReportDetailView *view = pane->view();
    h.settle();
    // With nothing to scroll, the later check for position 0 would pass whatever the pane did.
    QVERIFY2(view->verticalScrollBar()->maximum() > 0, "the report must be taller than its pane");
    // The copy differs in status only. The GET has to change along with the POST, because the
    // action makes the pane read the report again, and the old reply would bring back "submitted"
    // and take the stamp away.
    QJsonObject reviewed = json;
    reviewed.insert("status", "reviewed");
    h.server.on("POST", reportPath(5, u"/review"_s), reportReply(reviewed));
    h.server.on("GET", reportPath(5), reportReply(reviewed));
    // Qt gives keyboard focus only within the active window, so without this wait focusWidget()
    // could be null and the focus checks would mean nothing.
    h.window.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &h.window);
    auto *header = view->findChild<DetailHeader *>();
    // Reached by the keyboard, pressed with the mouse.
    header->reviewButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(header->reviewButton()->hasFocus());
    QTest::mouseClick(header->reviewButton(), Qt::LeftButton);
    // The stamp exists only once the new status has reached the header, so its presence marks the
    // end of the round trip. Motion and layout are then brought to rest before positions are read.
    QTRY_VERIFY(header->stamp());
    finishMotion();
    h.settle();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QVERIFY(header->stamp()->isVisible());
    // The review button disappears with the new status, and Qt passes the focus on when a focused
    // widget is hidden. Landing in the comment field would scroll the pane down to it.
    QWidget *focus = QApplication::focusWidget();
    auto *composer = view->findChild<CommentComposer *>();
    QVERIFY2(!focus || !composer->isAncestorOf(focus), "the focus went to the comment field");
    QVERIFY2(focus && header->isAncestorOf(focus),
             qPrintable(u"the focus is on "_s + (focus ? widgetName(focus) : u"nothing"_s)));
}

void tst_InboxReview::actionFailure_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    // Whether the report is read again: the server holds another state after
    // a 409. (Answers that never come: tst_inbox_late_writes.)
    QTest::addColumn<bool>("reread");
    // For a refusal the toast shows the server's own "error" text. Only the conflict leads to a
    // new read.
    QTest::newRow("conflict") << Reply::json(409, QJsonObject{{"error", "Already approved."}}) << u"Already approved."_s
                              << true;
    QTest::newRow("refused") << Reply::json(403, QJsonObject{{"error", "Not allowed."}}) << u"Not allowed."_s << false;
    // The status is 200, but "report" is a number and not an object. The action must still count
    // as failed and show the general message.
    QTest::newRow("unreadable") << Reply::json(200, QJsonObject{{"report", 3}}) << u"Something went wrong. Try again."_s
                                << false;
}

// A failed action returns false and shows an error toast; it does not throw to its caller.
void tst_InboxReview::actionFailure()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, reread);
    // The client's limit, shortened so that a late answer needs no long wait.
    InboxHarness h(true, reply.delayMs ? std::optional(std::chrono::milliseconds(1000)) : std::nullopt);
    const QJsonObject json = reportJson(5, u"Asha Rao"_s);
    h.server.on("GET", reportPath(5), reportReply(json));
    h.server.on("POST", reportPath(5, u"/approve"_s), reply);
    h.show(new QWidget, 600, 400);
    QObject watcher;
    int reloads = 0;
    h.container->listen(&watcher, reportDetailProvider(5),
                        [&reloads](const AsyncValue<DprReport> *prev, const AsyncValue<DprReport> &next) {
                            // The conditional covers the whole "prev && next.isLoading()", so each
                            // change into loading adds exactly 1.
                            reloads += prev && next.isLoading() ? 1 : 0;
                        });
    QTRY_VERIFY(!h.container->read(reportDetailProvider(5)).isLoading());
    QVERIFY(!run(reportAction(&h.window, h.container.get(), parsed(json), ReportAction::approve)));
    QCOMPARE(h.toastText(), toast);
    QVERIFY(h.toastIsError());
    // Read without waiting: after a conflict the one new read must already have started when the
    // action returns.
    QCOMPARE(reloads, reread ? 1 : 0);
}

// Without a client the action returns false quietly: no toast, and no request reaches the server.
// The send-back dialog differs, as it shows an error in the same situation.
void tst_InboxReview::actionWithoutServer()
{
    InboxHarness h(false);
    h.show(new QWidget, 600, 400);
    QVERIFY(!run(reportAction(&h.window, h.container.get(), parsed(reportJson(5, u"Asha"_s)), ReportAction::review)));
    QCOMPARE(h.toastText(), QString());
    QCOMPARE(h.server.count(), 0);
}

// Tests the dialog alone, without server or overlay: submit() either sets the field's error or
// emits answered with the trimmed note.
void tst_InboxReview::sendBackDialog()
{
    QuietStage stage;
    SendBackDialog dialog(u"Asha"_s);
    QString answered;
    // An empty string doubles as "no answer yet", which works because a blank note is refused and
    // not emitted.
    connect(&dialog, &SendBackDialog::answered, &dialog, [&answered](const QString &n) { answered = n; });
    dialog.resize(dialog.sizeHint());
    dialog.show();
    QVERIFY(dialog.width() <= SendBackDialog::maxWidth);
    QPlainTextEdit *edit = dialog.noteField()->textEdit();
    QVERIFY(edit);
    // Three spaces are text, but nothing is left after trimming, so the note is refused.
    QTest::keyClicks(edit, u"   "_s);
    dialog.submit();
    QCOMPARE(dialog.noteField()->error(), std::optional<QString>(u"Say what needs changing."_s));
    QVERIFY(answered.isEmpty());
    // The field now holds "   x". The edit itself takes the error away, without another submit.
    QTest::keyClicks(edit, u"x"_s);
    QCOMPARE(dialog.noteField()->error(), std::nullopt);
    // Spaces and the line break at the ends go, while those between the words stay.
    edit->setPlainText(u"  Add the CMS details  \n"_s);
    dialog.submit();
    QCOMPARE(answered, u"Add the CMS details"_s);
}

void tst_InboxReview::sendBackFlow_data()
{
    QTest::addColumn<QString>("how"); // cancel, escape, send, noServer
    QTest::addColumn<int>("posts");
    QTest::addColumn<QString>("toast");
    QTest::newRow("cancel") << u"cancel"_s << 0 << QString();
    QTest::newRow("escape") << u"escape"_s << 0 << QString();
    // Cancel and Escape must leave no trace, neither a request nor a toast; only sending produces
    // both.
    QTest::newRow("padded note is sent trimmed") << u"send"_s << 1 << u"Sent back · Asha can edit it again"_s;
}

// Starts the flow, plays the user in the dialog it opens, and then awaits the flow's end.
void tst_InboxReview::sendBackFlow()
{
    QFETCH(QString, how);
    QFETCH(int, posts);
    QFETCH(QString, toast);
    InboxHarness h(how != u"noServer");
    const QJsonObject json = reportJson(5, u"Asha Rao"_s);
    h.server.on("POST", reportPath(5, u"/send-back"_s), reportReply(json));
    h.show(new QWidget, 900, 700);
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so "flow" must live until the
    // task is done. Calling a temporary lambda here would leave the suspended coroutine with
    // dangling references.
    auto flow = [&]() -> QCoro::Task<void> {
        co_await sendBack(&h.window, h.container.get(), parsed(json));
        done = true;
    };
    auto running = flow();
    SendBackDialog *dialog = nullptr;
    // The assignment stands inside the macro so that the search runs again on each try. The later
    // steps then use the pointer found.
    QTRY_VERIFY((dialog = openDialog(&h.window)));
    if (how == u"cancel") {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    } else if (how == u"escape") {
        // The key goes to the text field, so Escape has to reach the dialog from inside the
        // editor.
        QTest::keyClick(dialog->noteField()->textEdit(), Qt::Key_Escape);
    } else {
        dialog->noteField()->textEdit()->setPlainText(u"  Add the CMS details  "_s);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    }
    // The task ends only after the dialog has been answered, so awaiting it before the clicks
    // above would wait in vain.
    await(std::move(running));
    QVERIFY(done);
    QCOMPARE(h.countOf("POST", u"/api/reports/5/send-back"_s), posts);
    if (posts)
        QCOMPARE(h.server.last().json(), QJsonValue(QJsonObject{{"note", "Add the CMS details"}}));
    QCOMPARE(h.toastText(), toast);
}

void tst_InboxReview::sendBackFailureKeepsTheNote_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("reread");
    const Reply ok = reportReply(reportJson(5, u"Asha Rao"_s, u"sent_back"_s));
    QTest::newRow("server error") << true << Reply::json(500, QJsonObject{{"error", "Internal error"}})
                                  << u"Internal error"_s << false;
    // The reply in this row would succeed, so the error can come only from the missing client. The
    // test also expects that no POST arrives.
    QTest::newRow("no client") << false << ok << u"Something went wrong. Try again."_s << false;
    QTest::newRow("conflict") << true << Reply::json(409, QJsonObject{{"error", "The report was approved meanwhile."}})
                              << u"The report was approved meanwhile."_s << true;
}

// A failed send keeps the dialog open with the note as typed. The connected rows then send again
// successfully, and the row without a client ends by cancelling.
void tst_InboxReview::sendBackFailureKeepsTheNote()
{
    QFETCH(bool, connected);
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    QFETCH(bool, reread);
    InboxHarness h(connected, reply.delayMs ? std::optional(std::chrono::milliseconds(1000)) : std::nullopt);
    const QJsonObject json = reportJson(5, u"Asha Rao"_s);
    h.server.on("GET", reportPath(5), reportReply(json));
    h.server.on("POST", reportPath(5, u"/send-back"_s), reply);
    h.show(new QWidget, 900, 700);
    QObject watcher;
    int reloads = 0;
    h.container->listen(&watcher, reportDetailProvider(5),
                        [&reloads](const AsyncValue<DprReport> *prev, const AsyncValue<DprReport> &next) {
                            reloads += prev && next.isLoading() ? 1 : 0;
                        });
    if (connected)
        QTRY_VERIFY(!h.container->read(reportDetailProvider(5)).isLoading());
    bool done = false;
    auto flow = [&]() -> QCoro::Task<void> {
        co_await sendBack(&h.window, h.container.get(), parsed(json));
        done = true;
    };
    auto running = flow();
    SendBackDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog(&h.window)));
    // Turns null when the dialog is deleted, so the test can ask whether it still exists without
    // touching freed memory.
    QPointer<SendBackDialog> alive(dialog);
    dialog->noteField()->textEdit()->setPlainText(u"Add the CMS details"_s);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // The dialog waits for the server's answer, and nothing closes it meanwhile.
    if (connected) {
        // Right after the click the reply has not been handled yet, so the dialog is still busy,
        // and Escape and Cancel must do nothing. Without a client there is no answer to wait for,
        // so this part is skipped.
        QVERIFY(dialog->isBusy());
        QTest::keyClick(dialog->noteField()->textEdit(), Qt::Key_Escape);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(alive);
    }
    QTRY_VERIFY(!dialog->isBusy());
    h.settle();
    // Still open, the note as typed, the failure said in the dialog itself.
    QVERIFY(alive);
    QVERIFY(!done);
    // A dialog on its way out can still exist while it closes, so the pointer alone does not prove
    // it is open. The overlay's top route is asked as well.
    QVERIFY(!OverlayHost::of(&h.window)->topRoute()->isClosing());
    QCOMPARE(dialog->noteField()->text(), u"Add the CMS details"_s);
    // The message belongs to the note field here and no toast appears, unlike a failed review or
    // approval.
    QCOMPARE(dialog->noteField()->error(), std::optional<QString>(error));
    QCOMPARE(h.toastText(), QString());
    QCOMPARE(h.countOf("POST", u"/api/reports/5/send-back"_s), connected ? 1 : 0);
    QCOMPARE(reloads, reread ? 1 : 0);
    // The flow has to finish before the test returns, since it still refers to the local
    // variables. Cancelling is the way out when nothing can be sent.
    if (!connected) {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        await(std::move(running));
        QVERIFY(done);
        return;
    }
    // A second press, answered at once, sends the same note and closes it.
    h.server.on("POST", reportPath(5, u"/send-back"_s), reportReply(reportJson(5, u"Asha Rao"_s, u"sent_back"_s)));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    await(std::move(running));
    QVERIFY(done);
    // The watched report may be read again after the success, so the last POST is looked up rather
    // than the last request.
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"note", "Add the CMS details"}}));
    QCOMPARE(h.countOf("POST", u"/api/reports/5/send-back"_s), 2);
    QCOMPARE(h.toastText(), u"Sent back · Asha can edit it again"_s);
}

// The menu leaves out the action that leads to the present status: approved offers no "Approve",
// sent back no "Send back". Reviewing has its own button, shown only while the report is submitted
// or sent back. The stamp appears for the other two statuses and the banner for sent back alone.
void tst_InboxReview::paneMenu_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<bool>("reviewButton");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("banner");
    QTest::newRow("submitted") << u"submitted"_s << QStringList{u"Approve"_s, u"Send back"_s} << true << QString()
                               << false;
    QTest::newRow("reviewed") << u"reviewed"_s << QStringList{u"Approve"_s, u"Send back"_s} << false << u"Reviewed"_s
                              << false;
    QTest::newRow("approved") << u"approved"_s << QStringList{u"Send back"_s} << false << u"Approved"_s << false;
    QTest::newRow("sent back") << u"sent_back"_s << QStringList{u"Approve"_s} << true << QString() << true;
}

void tst_InboxReview::paneMenu()
{
    QFETCH(QString, status);
    QFETCH(QStringList, menu);
    QFETCH(bool, reviewButton);
    QFETCH(QString, stamp);
    QFETCH(bool, banner);
    InboxHarness h;
    QJsonObject json = reportJson(5, u"Asha Rao"_s, status);
    // The banner's message names this person.
    json.insert("statusBy", "Meera Iyer");
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, 900);
    QTRY_VERIFY(pane->view());
    DetailHeader *header = pane->view()->header();
    // Only reviewed and approved reports have a stamp to ask for the status. For the others it is
    // read from the JSON.
    QCOMPARE(DetailHeader::menuEntries(header->stamp() ? header->stamp()->status() : parsed(json).status), menu);
    // Opened, the menu shows each entry with its icon.
    header->menuButton()->click();
    PopupMenu *popup = nullptr;
    QTRY_VERIFY((popup = header->findChild<PopupMenu *>()));
    QStringList shown;
    for (const PopupMenu::Entry &e : popup->entries()) {
        shown << e.label;
        QCOMPARE(e.icon, e.label == u"Approve"_s ? char32_t(0xE8DC) : char32_t(0xE166));
    }
    QCOMPARE(shown, menu);
    popup->close();
    // isVisible() is true only if the parents are shown too, so these checks rely on the pane
    // being in a window on screen.
    QCOMPARE(header->reviewButton()->isVisible(), reviewButton);
    QCOMPARE(header->stamp() ? header->stamp()->text() : QString(), stamp);
    QCOMPARE(header->banner()->isVisible(), banner);
    if (banner) {
        // The title uses the employee's first name, the message the full name of the person who
        // sent the report back.
        QCOMPARE(header->banner()->titleLabel()->text(), u"Sent back to Asha"_s);
        QCOMPARE(header->banner()->messageLabel()->text(), u"Waiting for an updated report · by Meera Iyer."_s);
    }
}

// The layout changes between 619 and 620 pixels: 620 is side by side, 619 is stacked. Going back
// to 620 must undo it, so the limit is the same in both directions.
void tst_InboxReview::paneStacking()
{
    InboxHarness h;
    h.server.on("GET", reportPath(5), reportReply(reportJson(5, u"Asha Rao"_s)));
    auto *pane = new ReportDetailPane(*h.container, 5, true);
    h.show(pane, 620);
    QTRY_VERIFY(pane->view());
    QVERIFY(!pane->view()->isStacked());
    QVERIFY(!pane->view()->header()->isStacked());
    // A resize takes effect in the layout through later events, so positions are read only after
    // settling.
    pane->resize(619, 800);
    h.settle();
    QVERIFY(pane->view()->isStacked());
    QVERIFY(pane->view()->header()->isStacked());
    QVERIFY(pane->view()->notes()->planBox()->y() > pane->view()->notes()->roadblocksBox()->y());
    pane->resize(620, 800);
    h.settle();
    QVERIFY(!pane->view()->isStacked());
    // Side by side, the two boxes share top edge and height; stacked, the plan lies below the
    // roadblocks.
    QCOMPARE(pane->view()->notes()->planBox()->y(), pane->view()->notes()->roadblocksBox()->y());
    QCOMPARE(pane->view()->notes()->planBox()->height(), pane->view()->notes()->roadblocksBox()->height());
}

void tst_InboxReview::paneTexts()
{
    InboxHarness h;
    QJsonObject json =
        reportJson(5, u"Asha Rao"_s, u"submitted"_s, {}, u"Web Development"_s, u"2025-03-05"_s, u"soon"_s);
    // Blank texts are treated differently: blank roadblocks are shown as "None", while a blank
    // plan appears as it is, with its two spaces.
    json.insert("roadblocks", "   ");
    json.insert("planTomorrow", "  ");
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, 900);
    QTRY_VERIFY(pane->view());
    ReportDetailView *view = pane->view();
    // The no-break spaces keep weekday, day and month together when the line wraps.
    QCOMPARE(view->header()->detailLabel()->text(), u"E-005 · Web Development · filed , Wed,\u00a05\u00a0Mar"_s);
    QCOMPARE(view->notes()->roadblocksLabel()->text(), u"None"_s);
    QCOMPARE(view->notes()->planLabel()->text(), u"  "_s);
    QCOMPARE(view->summary()->counts(), (QList<int>{0, 0, 0}));
    QCOMPARE(view->taskCard()->rowCount(), 0);
}

void tst_InboxReview::longCommentShowsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // Four widths in two themes give eight rows, named like "1100-dark".
    for (int width : {1100, 900, 620, 400})
        for (bool dark : {false, true})
            QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
}

void tst_InboxReview::longCommentShowsWhole()
{
    // A comment of 430 characters, the longest a staff member writes in one
    // go: its bubble holds every line, and the pane scrolls to its last.
    QFETCH(int, width);
    QFETCH(bool, dark);
    useDark(dark);
    InboxHarness h;
    const QString longBody =
        u"The CMS migration note needs more than one line: list all 240 pages you moved, which redirects were "
        u"fixed and which are still pending, and who on the content team signed off on the new templates. "
        u"Also add the analytics events you could not finish because the vendor's keys are late, with the "
        u"date they promised, so Venkatesh Ramakrishnan can plan tomorrow's stand-up around it, and we "
        u"do not lose another day on the same question."_s;
    // Guards the test's own input: shortening the text could make the comment fit without trying
    // the wrapping.
    QCOMPARE(longBody.size(), 430);
    QJsonObject json = reportJson(5, u"Asha Rao"_s);
    json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, longBody)});
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, width, 700);
    QTRY_VERIFY(pane->view());
    // Layout is settled before and after the motion is finished, as the end of a motion may still
    // change sizes.
    h.settle();
    finishMotion();
    h.settle();
    QTRY_COMPARE(pane->view()->comments()->entries().size(), 1);
    h.settle();
    VuvLabel *body = pane->view()->comments()->entries().first()->bodyLabel();
    QWidget *bubble = body->parentWidget();
    QVERIFY(body->width() > 0);
    // heightForWidth() gives the height the wrapped text needs at the label's present width. A
    // smaller label would cut off lines. The width is checked first, because a label without width
    // says nothing.
    QVERIFY2(body->height() >= body->heightForWidth(body->width()),
             qPrintable(u"body %1 high for %2 needed"_s.arg(body->height()).arg(body->heightForWidth(body->width()))));
    // geometry() is given in the parent's coordinates, so it can be compared with the bubble's
    // rect() directly.
    QVERIFY(bubble->rect().contains(body->geometry()));
    VUV_VERIFY_NOTHING_SPILLS(pane);
    // Scrolled to its end, the pane shows the comment's last line whole.
    auto *area = pane->findChild<QScrollArea *>();
    QVERIFY(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    h.settle();
    // mapTo() turns the label's position into viewport coordinates, which include the scrolling.
    // The whole label has to fit, so a comment taller than the viewport would fail here too.
    const QRect shown(body->mapTo(area->viewport(), QPoint()), body->size());
    QVERIFY2(area->viewport()->rect().contains(shown),
             qPrintable(u"body at %1..%2 in a viewport %3 high"_s.arg(shown.top())
                            .arg(shown.bottom())
                            .arg(area->viewport()->height())));
}

void tst_InboxReview::stamp()
{
    // Reduced motion: at rest at once, 6° anticlockwise.
    {
        // The inner braces end this stage before the harness further down brings its own.
        QuietStage stage;
        ReviewStamp s(DprStatus::reviewed);
        s.show();
        QCOMPARE(s.progress(), 1.0);
        // 6 degrees anticlockwise is -6 × π / 180, about -0.10472 radians.
        QCOMPARE(s.frame().degrees * M_PI / 180, -0.10471975511965977);
        QCOMPARE(s.frame().scale, 1.0);
    }
    // The landing curve at its joints.
    QCOMPARE(ReviewStamp::frameAt(0).opacity, 0.0);
    QCOMPARE(ReviewStamp::frameAt(0).degrees, -12.0);
    QCOMPARE(ReviewStamp::frameAt(0).scale, 1.6);
    QCOMPARE(ReviewStamp::frameAt(0.4).opacity, 1.0);
    // The turn runs evenly from -12 at 0 to -6 at 0.6. At 0.3, halfway, it is -12 + 6 / 2 = -9.
    QCOMPARE(ReviewStamp::frameAt(0.3).degrees, -9.0);
    QCOMPARE(ReviewStamp::frameAt(0.6).degrees, -6.0);
    // The size overshoots: it falls from 1.6 to 0.95 at 0.6 and then grows to 1.0 at the end.
    QCOMPARE(ReviewStamp::frameAt(0.6).scale, 0.95);
    QCOMPARE(ReviewStamp::frameAt(1).scale, 1.0);

    // From reviewed to approved the stamp lands again, with the new text.
    InboxHarness h;
    // Motion is switched on before the pane is shown; with reduced motion the stamp would be at
    // rest at once and the check for progress below 1 would fail.
    h.stage.a11y.setReducedMotionSetting(false);
    QJsonObject json = reportJson(5, u"Asha Rao"_s, u"reviewed"_s);
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, 900);
    QTRY_VERIFY(pane->view());
    ReviewStamp *stamp = pane->view()->header()->stamp();
    QVERIFY(stamp);
    // Only the difference is compared later, so it does not matter whether the first showing
    // counted as a landing.
    const int before = stamp->landings();
    json.insert("status", "approved");
    h.server.on("GET", reportPath(5), reportReply(json));
    // The new reply is registered before the provider is invalidated, so the reload finds
    // "approved".
    h.container->invalidate(reportDetailProvider(5));
    QTRY_COMPARE(stamp->text(), u"Approved"_s);
    // The header has to keep the same stamp widget and change it, not replace it; the checks that
    // follow still use the old pointer.
    QCOMPARE(pane->view()->header()->stamp(), stamp);
    QCOMPARE(stamp->landings(), before + 1);
    QVERIFY(stamp->progress() < 1);
    QTRY_COMPARE(stamp->progress(), 1.0);
    QCOMPARE(stamp->frame().degrees, ReviewStamp::settledDegrees);
}

void tst_InboxReview::renderPane_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // Four statuses, two widths and two themes give 16 rows, named like "sent_back-600-dark".
    for (const QString &status : {u"submitted"_s, u"reviewed"_s, u"approved"_s, u"sent_back"_s}) {
        for (int width : {900, 600}) {
            for (bool dark : {false, true})
                QTest::addRow("%s-%d-%s", qPrintable(status), width, dark ? "dark" : "light")
                    << status << width << dark;
        }
    }
}

void tst_InboxReview::renderPane()
{
    QFETCH(QString, status);
    QFETCH(int, width);
    QFETCH(bool, dark);
    useDark(dark);
    InboxHarness h;
    // The tasks cover three statuses, and the last has no description, so the layout is also tried
    // with a missing text.
    QJsonObject json = reportJson(5, u"Asha Rao"_s, status,
                                  {{u"Migrate the CMS"_s, u"completed"_s, u"Moved 240 pages and fixed redirects"_s},
                                   {u"Landing page copy"_s, u"in_progress"_s, u"Second draft with the sales team"_s},
                                   {u"Analytics events"_s, u"delayed"_s, QString()}});
    json.insert("roadblocks", "Waiting on API keys from the vendor");
    json.insert("statusBy", "Meera Iyer");
    json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Nice progress on the CMS."_s),
                                       commentJson(2, u"Asha Rao"_s, u"Thanks! Keys due tomorrow."_s, u"employee"_s)});
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, width, 1100);
    QTRY_VERIFY(pane->view());
    h.settle();
    finishMotion();
    h.settle();
    // The pane's picture is kept by the inbox page's test; here each status
    // and width gets the layout's facts.
    VUV_VERIFY_NOTHING_SPILLS(pane);
    QVERIFY(pane->view()->header()->isVisible());
}

void tst_InboxReview::renderSendBack()
{
    // Both themes run within one test, so a failed check in the light round ends it before the
    // dark one. Each round has its own harness and window.
    for (bool dark : {false, true}) {
        useDark(dark);
        InboxHarness h;
        auto *page = new QWidget;
        h.show(page, 900, 600);
        auto running = sendBack(&h.window, h.container.get(), parsed(reportJson(5, u"Asha Rao"_s)));
        SendBackDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(&h.window)));
        // Refused once the dialog stands still, as a person would press it.
        QTRY_COMPARE(OverlayHost::of(&h.window)->topRoute()->progress(), 1.0);
        h.settle();
        // Measured after the opening motion has ended, so that any growth found later comes from
        // the error line.
        const int before = dialog->height();
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        h.settle();
        QCOMPARE(dialog->noteField()->error(), std::optional<QString>(u"Say what needs changing."_s));
        // The error line takes the help line's place under the box: the
        // dialog grows by it, nothing overlaps and nothing is cut off.
        HrField *field = dialog->noteField();
        VuvLabel *line = field->messageWidget();
        QVERIFY(line->isVisible());
        // The three widgets may have different parents, so their positions are all mapped to the
        // dialog before they are compared.
        const QRect box(field->box()->mapTo(dialog, QPoint()), field->box()->size());
        const QRect error(line->mapTo(dialog, QPoint()), line->size());
        const QRect send(dialog->sendButton()->mapTo(dialog, QPoint()), dialog->sendButton()->size());
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. A box at 10 with
        // height 40 ends at 49, so the error may start at 50.
        QVERIFY2(error.top() >= box.bottom() + 1,
                 qPrintable(u"error %1 box bottom %2"_s.arg(error.top()).arg(box.bottom())));
        QVERIFY(error.height() >= line->sizeHint().height());
        QVERIFY(send.top() > error.bottom());
        QVERIFY(send.bottom() < dialog->height());
        QVERIFY(dialog->height() > before);
        // Ends the flow while the harness still exists. Leaving the round earlier would destroy
        // the window and container under a suspended coroutine.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        await(std::move(running));
    }
}

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_InboxReview)
#include "tst_inbox_review.moc"
