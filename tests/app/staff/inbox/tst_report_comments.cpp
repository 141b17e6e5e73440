/*
 * Tests how a comment on a report is sent and shown, from the posting function through the
 * composer and the thread to the whole detail pane. The scripted server answers the post, and the
 * pane then reads the report again, so the new comment appears through that second read. Tests
 * that follow a comment into the thread therefore swap the GET reply after the first load and
 * before sending. Positions are compared only once motions have ended and layout has settled.
 */
#include "InboxFixture.h"

#include "ManualAnimationDriver.h"
#include "Png.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/Toast.h"
#include "ui/OverlayHost.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

class tst_ReportComments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }

    void postCommentOutcomes_data();
    void postCommentOutcomes();
    void composerChipAndLateAnswer();
    void composerFailureKeepsText();
    void ownComments_data();
    void ownComments();
    void threadKeyedById();
    void sendingKeepsThePlace();
    void snackStandsClearOfTheComposer_data();
    void snackStandsClearOfTheComposer();
    void longCommentWrapsWhole_data();
    void longCommentWrapsWhole();
};

void tst_ReportComments::postCommentOutcomes_data()
{
    // "answer" is the result postComment() must give and "posts" the number of requests that must
    // reach the server. Whether the toast is styled as an error has no column, as it follows from
    // the other two.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("posts");
    QTest::addColumn<QString>("toast");
    // After a 409 the server holds another change: the thread is read again.
    // (Answers that never come: tst_inbox_late_writes.)
    QTest::addColumn<bool>("reread");
    const Reply ok = reportReply(reportJson(5, u"Asha Rao"_s));
    // Text of spaces alone is empty once trimmed, so it counts as not sent, without a request and
    // without a complaint.
    QTest::newRow("spaces: nothing sent, no toast") << u"   "_s << true << ok << false << 0 << QString() << false;
    // Here the text is good but there is no client to carry it: still no request, yet this time
    // the person is told.
    QTest::newRow("no client") << u"Hi"_s << false << ok << false << 0 << u"Something went wrong. Try again."_s
                               << false;
    // The outer spaces must be gone from the posted body: "  Nice work  " is sent as "Nice work".
    // The toast uses the first name only.
    QTest::newRow("success") << u"  Nice work  "_s << true << ok << true << 1
                             << u"Comment sent · Asha gets a notification"_s << true;
    // A refusal changed nothing on the server, so the report isn't read again, in contrast to the
    // conflict below.
    QTest::newRow("refused") << u"Hi"_s << true << Reply::json(403, QJsonObject{{"error", "Not allowed."}}) << false
                             << 1 << u"Not allowed."_s << false;
    QTest::newRow("conflict") << u"Hi"_s << true
                              << Reply::json(409, QJsonObject{{"error", "This report was sent back meanwhile."}})
                              << false << 1 << u"This report was sent back meanwhile."_s << true;
}

void tst_ReportComments::postCommentOutcomes()
{
    QFETCH(QString, text);
    QFETCH(bool, connected);
    QFETCH(Reply, reply);
    QFETCH(bool, answer);
    QFETCH(int, posts);
    QFETCH(QString, toast);
    QFETCH(bool, reread);
    // The client's limit, shortened so that a late answer needs no long wait.
    InboxHarness h(connected, reply.delayMs ? std::optional(std::chrono::milliseconds(1000)) : std::nullopt);
    const QJsonObject json = reportJson(5, u"Asha Rao"_s);
    // The listeners below start loading both the report and the day's list, so both need a reply
    // even though the test is about the post.
    h.server.on("GET", reportPath(5), reportReply(json));
    h.server.on("GET", "/api/reports", reportsReply({json}));
    h.server.on("POST", reportPath(5, u"/comments"_s), reply);
    // Gives the harness window some content to show; postComment() is handed the window itself,
    // and the toast is read back from the harness.
    h.show(new QWidget, 600, 400);
    // Owns both listeners. It is declared after the harness and so is destroyed before it, while
    // the container still exists.
    QObject watcher;
    QStringList reloads;
    h.container->listen(&watcher, reportDetailProvider(5),
                        [&reloads](const AsyncValue<DprReport> *p, const AsyncValue<DprReport> &n) {
                            // A reload is a change to loading from an earlier value. The first
                            // load has no earlier value and isn't counted.
                            if (p && n.isLoading())
                                reloads.append(u"report"_s);
                        });
    h.container->listen(&watcher, dayReportsProvider(u"2025-03-05"_s),
                        [&reloads](const AsyncValue<QList<DprReport>> *p, const AsyncValue<QList<DprReport>> &n) {
                            // The day's list is listened to in order to prove a negative: no row
                            // expects "day", so posting a comment must not reload the list.
                            if (p && n.isLoading())
                                reloads.append(u"day"_s);
                        });
    // The first load has to be over before posting, or its end could be mixed up with the reload
    // under test. Without a client there is no load worth waiting for.
    if (connected)
        QTRY_VERIFY(!h.container->read(reportDetailProvider(5)).isLoading());
    // Drops whatever the first load left behind, so the list holds only what posting causes.
    reloads.clear();
    const bool sent = await(postComment(&h.window, h.container.get(), DprReport::fromJson(json), text));
    QCOMPARE(sent, answer);
    QCOMPARE(h.countOf("POST", u"/api/reports/5/comments"_s), posts);
    if (answer)
        QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"body", "Nice work"}}));
    // The whole list is compared, so a second reload of the report would fail as surely as a
    // missing one.
    QCOMPARE(reloads, reread ? QStringList{u"report"_s} : QStringList{});
    QCOMPARE(h.toastText(), toast);
    // A toast is an error exactly when there is one and the call didn't succeed: the row of spaces
    // has no toast, and the success toast is a plain one.
    QCOMPARE(h.toastIsError(), !toast.isEmpty() && !answer);
}

void tst_ReportComments::composerChipAndLateAnswer()
{
    InboxHarness h;
    Reply held = reportReply(reportJson(5, u"Asha Rao"_s));
    // For 300 ms the request stays out, long enough to check the busy state and to change the
    // field's text before the answer.
    held.delayMs = 300;
    h.server.on("POST", reportPath(5, u"/comments"_s), held);
    auto *composer = new CommentComposer(h.container.get());
    composer->setReport(DprReport::fromJson(reportJson(5, u"Asha Rao"_s)));
    h.show(composer, 700, 200);
    // 700 px is wide enough for the side-by-side layout; the end of the test narrows the composer
    // to 500 px, where it must give that up.
    QVERIFY(composer->isSideBySide());
    QCOMPARE(composer->field()->textEdit()->placeholderText(), u"Write a comment for Asha…"_s);

    // A chip after typed text: the chip's text goes; what was typed, never
    // sent, stays in the field.
    composer->field()->setText(u"draft"_s);
    QTest::mouseClick(composer->chips().first(), Qt::LeftButton);
    QVERIFY(composer->isBusy());
    QVERIFY(composer->sendButton()->isLoading());
    // A chip sends at once, so the other chips are blocked while a request is out; otherwise a
    // second click would post another comment.
    QVERIFY(!composer->chips().last()->isEnabled());
    QTRY_VERIFY(!composer->isBusy());
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"body", "Great work today, thank you!"}}));
    QCOMPARE(composer->field()->text(), u"draft"_s);
    // Clears the leftover draft, so the next part starts from an empty field.
    composer->field()->setText(QString());
    QVERIFY(composer->chips().last()->isEnabled());

    // Text typed while the request is out survives its answer; what was sent goes.
    composer->field()->setText(u"First"_s);
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    QVERIFY(composer->isBusy());
    // The sent text is cut from the front of what the field holds when the answer comes: "First,
    // and more" less "First" leaves ", and more". Clearing the whole field would lose the words
    // added meanwhile.
    composer->field()->setText(u"First, and more"_s);
    QTRY_VERIFY(!composer->isBusy());
    QCOMPARE(lastPostBody(h.server), QJsonValue(QJsonObject{{"body", "First"}}));
    QCOMPARE(composer->field()->text(), u", and more"_s);

    composer->resize(500, 200);
    h.settle();
    QVERIFY(!composer->isSideBySide());
}

void tst_ReportComments::composerFailureKeepsText()
{
    InboxHarness h;
    // The error text in this reply is what the toast has to show.
    h.server.on("POST", reportPath(5, u"/comments"_s), Reply::json(500, QJsonObject{{"error", "Try later."}}));
    auto *composer = new CommentComposer(h.container.get());
    composer->setReport(DprReport::fromJson(reportJson(5, u"Asha Rao"_s)));
    h.show(composer, 700, 200);
    composer->field()->setText(u"Keep me"_s);
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    QTRY_VERIFY(!composer->isBusy());
    // The field may be emptied only by a send that succeeded, so after a failure the person can
    // press Send again without retyping.
    QCOMPARE(composer->field()->text(), u"Keep me"_s);
    QCOMPARE(h.toastText(), u"Try later."_s);
    QVERIFY(!composer->sendButton()->isLoading());
}

void tst_ReportComments::ownComments_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("line");
    // A comment is one's own when the name matches and it was written as staff. An employee who
    // shares the name, as in the next row, must not be taken for the reader.
    QTest::newRow("same name as staff: own")
        << u"Meera Iyer"_s << u"staff"_s << u"2025-03-05T19:05:00"_s << true << u"Meera Iyer · 7:05 PM"_s;
    QTest::newRow("same name on an employee reply")
        << u"Meera Iyer"_s << u"employee"_s << u"2025-03-05T19:05:00"_s << false << u"Meera Iyer · 7:05 PM · reply"_s;
    QTest::newRow("other staff") << u"Ravi Das"_s << u"staff"_s << u"2025-03-05T19:05:00"_s << false
                                 << u"Ravi Das · 7:05 PM"_s;
    // A time that can't be parsed leaves its place empty but keeps the separator, so the line ends
    // in a dot and a space. On a reply the empty place shows as two spaces between the dots.
    QTest::newRow("unreadable time") << u"Ravi Das"_s << u"staff"_s << u"yesterday"_s << false << u"Ravi Das · "_s;
    QTest::newRow("unreadable time on a reply") << u"Asha"_s << u"employee"_s << u""_s << false << u"Asha ·  · reply"_s;
}

void tst_ReportComments::ownComments()
{
    QFETCH(QString, author);
    QFETCH(QString, kind);
    QFETCH(QString, createdAt);
    QFETCH(bool, own);
    QFETCH(QString, line);
    const DprComment c = DprComment::fromJson(commentJson(1, author, u"Body"_s, kind, createdAt));
    // The static functions are checked first with the name given outright; the thread below has to
    // find the reader's name by itself, so the fixture's signed-in person must be Meera Iyer too.
    QCOMPARE(CommentEntry::isOwn(c, u"Meera Iyer"_s), own);
    QCOMPARE(CommentEntry::metaLine(c), line);

    InboxHarness h;
    QJsonObject json = reportJson(5, u"Asha Rao"_s);
    // The body carries tags to show that the label keeps the text as written, neither stripped nor
    // escaped.
    json.insert("comments", QJsonArray{commentJson(1, author, u"<b>Body</b>"_s, kind, createdAt)});
    auto *thread = new ReportComments(h.container.get());
    h.show(thread, 700, 300);
    thread->setReport(DprReport::fromJson(json));
    QTRY_COMPARE(thread->entries().size(), 1);
    // Waited for and not checked at once, since the entry may be built before the thread knows who
    // is reading.
    QTRY_COMPARE(thread->entries().first()->isOwnComment(), own);
    // Own comments borrow the colours of unpaid leave for their avatar. The comparison with "own"
    // works both ways: another person's avatar must not have them.
    const StateColors pl = theme().vuv().attendance(AttendanceCode::unpaidLeave);
    QCOMPARE(thread->entries().first()->avatar()->effectiveColors() == pl, own);
    QCOMPARE(thread->entries().first()->bodyLabel()->text(), u"<b>Body</b>"_s);
}

void tst_ReportComments::threadKeyedById()
{
    InboxHarness h;
    auto *thread = new ReportComments(h.container.get());
    h.show(thread, 700, 300);
    QJsonObject json = reportJson(5, u"Asha Rao"_s);
    thread->setReport(DprReport::fromJson(json));
    QVERIFY(thread->emptyLabel()->isVisible());
    json.insert("comments", QJsonArray{commentJson(1, u"Ravi"_s, u"One"_s)});
    thread->setReport(DprReport::fromJson(json));
    // The pointer is kept to compare identity later. The thread must keep the widget of a comment
    // it already shows and add only the new one, not build the whole list afresh.
    CommentEntry *first = thread->entries().first();
    // The entry's object name is "cm-" followed by the comment's id, so it can be found by id.
    QVERIFY(thread->findChild<QWidget *>(u"cm-1"_s));
    json.insert("comments", QJsonArray{commentJson(1, u"Ravi"_s, u"One"_s), commentJson(2, u"Asha"_s, u"Two"_s)});
    thread->setReport(DprReport::fromJson(json));
    QCOMPARE(thread->entries().size(), 2);
    QCOMPARE(thread->entries().first(), first);
    QVERIFY(!thread->emptyLabel()->isVisible());
}

// The pane is read again after a comment is sent, and a snack says so: it
// stays where it was, the new comment in view, instead of jumping to its top.
void tst_ReportComments::sendingKeepsThePlace()
{
    InboxHarness h;
    QList<Task> tasks;
    // Eight tasks with long lines make the report taller than the 600 px pane; without that there
    // would be nothing to scroll and the test would prove nothing.
    for (int i = 1; i <= 8; ++i)
        tasks.append(
            {u"Task %1"_s.arg(i), u"completed"_s, u"Called the dealers of district %1 about the price list"_s.arg(i)});
    QJsonObject json = reportJson(5, u"Asha Rao"_s, u"submitted"_s, tasks);
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, 1000, 600);
    QTRY_VERIFY(pane->view());
    ReportDetailView *view = pane->view();
    h.settle();
    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY2(bar->maximum() > 200, "the report must be taller than its pane");
    // At the very end the composer is in view, and a jump to the top after the reload would be
    // plain to see.
    bar->setValue(bar->maximum());
    const int held = bar->value();
    auto *composer = view->findChild<CommentComposer *>();
    QVERIFY(composer);
    // Measured against the viewport and not the content. The composer moves down within the
    // content as the thread grows, yet has to stay at the same height on screen.
    const int composerTop = composer->mapTo(view->viewport(), QPoint(0, 0)).y();
    // The pane has already loaded the report without comments. From here on both the answer to the
    // post and the following read carry the new one, so it must be set up before Send is clicked.
    json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, u"Thanks, well done"_s)});
    h.server.on("POST", reportPath(5, u"/comments"_s), reportReply(json));
    h.server.on("GET", reportPath(5), reportReply(json));
    // A real click and real key presses give the field focus as a person would, so any scrolling
    // caused by focus or typing is part of the test.
    QTest::mouseClick(composer->field()->textEdit()->viewport(), Qt::LeftButton);
    QTest::keyClicks(composer->field()->textEdit(), u"Thanks, well done"_s);
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    QTRY_VERIFY(!composer->isBusy());
    // An idle composer only says that the post was answered; the entry in the thread shows that
    // the new report has reached the pane as well.
    QTRY_COMPARE(view->findChild<ReportComments *>()->entries().size(), 1);
    finishMotion();
    h.settle();
    // The composer stays where it stood: the thread grew above it, the
    // toast's room below it is not scrolled into; the new comment (where
    // the composer stood) in view.
    QVERIFY(held > 0);
    QCOMPARE(composer->mapTo(view->viewport(), QPoint(0, 0)).y(), composerTop);
    const QRect seen = view->viewport()->rect();
    CommentEntry *entry = view->findChild<ReportComments *>()->entries().first();
    const QRect entryAt(entry->mapTo(view->viewport(), QPoint(0, 0)), entry->size());
    QVERIFY2(seen.contains(entryAt),
             qPrintable(u"comment at %1..%2 of %3"_s.arg(entryAt.top()).arg(entryAt.bottom()).arg(seen.height())));
}

// A comment long enough to need the field's scroll bar wraps with every line
// whole: the field never scrolls sideways, not even by the bar's width.
void tst_ReportComments::longCommentWrapsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("repeat");
    // Five widths with a short and a long text make ten rows. A repeat of 0 in the last row is a
    // marker for one word with no place to break.
    for (const int width : {300, 420, 520, 700, 1000})
        for (const int repeat : {1, 4})
            QTest::addRow("%d px, %d times", width, repeat) << width << repeat;
    QTest::addRow("unbroken run") << 420 << 0;
}

void tst_ReportComments::longCommentWrapsWhole()
{
    QFETCH(int, width);
    QFETCH(int, repeat);
    InboxHarness h;
    auto *composer = new CommentComposer(h.container.get());
    h.show(composer, width, 260);
    QPlainTextEdit *edit = composer->field()->textEdit();
    // Focus is set before typing, so that the caret is live and the field scrolls to follow it,
    // which is when a sideways shift would show.
    edit->setFocus();
    // 300 letters with no space can't wrap between words, so the field has to break inside the
    // run. The typing loop below then runs zero times.
    if (repeat == 0)
        QTest::keyClicks(edit, QString(300, u'W'));
    for (int i = 0; i < repeat; ++i)
        QTest::keyClicks(edit, u"Well done on the dealer visits this week, the notes were clear and the follow ups "
                               u"were on time; next week please add the order values to each visit as well. "_s);
    h.settle();
    QCOMPARE(edit->horizontalScrollBar()->value(), 0);
    // Each line's first letter sits at the viewport's left edge, not left of it.
    int lines = 0;
    // Walks the lines as laid out, not as typed: the text has no line breaks, so its one block
    // holds many wrapped lines.
    for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i, ++lines) {
            QTextCursor at(block);
            // A layout line gives its start relative to its block, so the block's own position is
            // added to get a position in the document.
            at.setPosition(block.position() + block.layout()->lineAt(i).textStart());
            // cursorRect() is in viewport coordinates, so a negative left edge means the letter
            // has been scrolled out of sight.
            QVERIFY2(edit->cursorRect(at).left() >= 0,
                     qPrintable(u"line %1 starts at x %2"_s.arg(lines).arg(edit->cursorRect(at).left())));
        }
    }
    // Makes sure the loop really looked at wrapped text; a single line would pass the checks above
    // without testing anything.
    QVERIFY(lines >= 2);
    // The picture goes below the working directory and is named after width and repeat, so the
    // unbroken run ends up in composer-420-0.png.
    QDir().mkpath(u"png"_s);
    h.window.grab().save(u"png/composer-%1-%2.png"_s.arg(width).arg(repeat));
}

void tst_ReportComments::snackStandsClearOfTheComposer_data()
{
    QTest::addColumn<QSize>("window");
    // How the snack comes: "retry" is a failure's over a pane scrolled to
    // its end; "typed" and "quick text" send a comment from a composer the
    // person scrolled into view at the window's foot, whose "Comment sent"
    // comes as the new comment grows the thread above it.
    QTest::addColumn<QString>("how");
    // Each size also appears in the picture's file name through the row's tag, so tags have to
    // differ.
    QTest::newRow("1280 x 820") << QSize(1280, 820) << u"retry"_s;
    QTest::newRow("800 x 700") << QSize(800, 700) << u"retry"_s;
    QTest::newRow("360 x 640") << QSize(360, 640) << u"retry"_s;
    QTest::newRow("1280 x 820, typed") << QSize(1280, 820) << u"typed"_s;
    QTest::newRow("1280 x 820, quick text") << QSize(1280, 820) << u"quick text"_s;
    QTest::newRow("1920 x 820, typed") << QSize(1920, 820) << u"typed"_s;
    QTest::newRow("1920 x 820, quick text") << QSize(1920, 820) << u"quick text"_s;
    QTest::newRow("800 x 700, typed") << QSize(800, 700) << u"typed"_s;
}

// The composer ends the scrolling pane and stands at the window's foot once
// the pane is scrolled there: a snack coming up stands clear of it rather
// than hide the text kept for a retry or the field just used, and a comment
// sent from it leaves it in view.
void tst_ReportComments::snackStandsClearOfTheComposer()
{
    QFETCH(QSize, window);
    QFETCH(QString, how);
    InboxHarness h;
    QList<Task> tasks;
    // As in the test before, the tasks only serve to make the report long enough to scroll, here
    // even in the tallest window.
    for (int i = 1; i <= 8; ++i)
        tasks.append(
            {u"Task %1"_s.arg(i), u"completed"_s, u"Called the dealers of district %1 about the price list"_s.arg(i)});
    QJsonObject json = reportJson(5, u"Asha Rao"_s, u"submitted"_s, tasks);
    h.server.on("GET", reportPath(5), reportReply(json));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, window.width(), window.height());
    QTRY_VERIFY(pane->view());
    ReportDetailView *view = pane->view();
    h.settle();
    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    auto *composer = view->findChild<CommentComposer *>();
    // Two starting places. At the very end, any room below the composer is in view too; scrolling
    // just until the composer is visible, with no margin, leaves that room out of sight below it.
    if (how == u"retry"_s)
        bar->setValue(bar->maximum());
    else
        view->ensureWidgetVisible(composer, 0, 0);
    h.settle();
    QWidget *field = composer->field();
    // The snack belongs to the window's overlay and the composer to the scrolling content, so all
    // boxes are brought into window coordinates before they are compared.
    const auto inWindow = [&h](QWidget *w) { return QRect(w->mapTo(&h.window, QPoint(0, 0)), w->size()); };
    // Checks the starting point: in a window 820 px high the field's lower edge must lie beyond
    // 700. Higher up, a snack could miss the composer by chance.
    QVERIFY2(h.window.height() - inWindow(field).bottom() < 120, "the composer must stand at the window's foot");
    const int fieldTop = inWindow(field).top();

    if (how == u"retry"_s) {
        // The failure's snack is raised directly, without a request, because only its place
        // matters here.
        toast(pane, u"Couldn't confirm the comment was sent. Try again."_s, true);
    } else {
        // A chip sends its own text, so the comment the server returns has to be the first quick
        // text when the first chip is clicked.
        const QString text = how == u"typed"_s ? u"Thanks, the dealer notes are clear."_s : quickTexts().first().text;
        // The GET reply is swapped only now, after the first load, so the thread grows by one
        // entry exactly when the report is read again.
        json.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, text)});
        h.server.on("POST", reportPath(5, u"/comments"_s), reportReply(json));
        h.server.on("GET", reportPath(5), reportReply(json));
        if (how == u"typed"_s) {
            QTest::mouseClick(composer->field()->textEdit()->viewport(), Qt::LeftButton);
            QTest::keyClicks(composer->field()->textEdit(), text);
            QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(composer->chips().first(), Qt::LeftButton);
        }
        // The thread has to have grown before anything is measured, as it is this growth, together
        // with the snack, that could push the composer away.
        QTRY_COMPARE(view->findChild<ReportComments *>()->entries().size(), 1);
        QTRY_VERIFY(!h.toastText().isEmpty());
        QCOMPARE(h.toastText(), u"Comment sent · Asha gets a notification"_s);
    }
    finishMotion();
    h.settle();
    QWidget *snack = OverlayHost::of(&h.window)->bar();
    // A snack that never came would overlap nothing, so its presence is checked before its
    // position.
    QVERIFY(snack && snack->isVisible());
    // The picture is saved before the position checks, so a failing row leaves one behind too.
    // Spaces in the tag become hyphens for the file name.
    savePng(h.window, u"composer-under-a-snack-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const QRect snackBox = inWindow(snack);
    // The whole composer: its field, its chips and Send.
    const QRect composerBox = inWindow(composer);
    QVERIFY2(!snackBox.intersects(composerBox),
             qPrintable(u"snack %1..%2 over the composer %3..%4"_s.arg(snackBox.top())
                            .arg(snackBox.bottom())
                            .arg(composerBox.top())
                            .arg(composerBox.bottom())));
    // Nor over the comment just posted, above the composer; the pane did
    // not scroll for it: the composer stands where the person used it.
    if (how != u"retry"_s) {
        // The new entry is the only one in the thread, so the first is the one just posted.
        const QRect posted = inWindow(view->findChild<ReportComments *>()->entries().first());
        QVERIFY2(!snackBox.intersects(posted),
                 qPrintable(u"snack %1..%2 over the comment just posted %3..%4"_s.arg(snackBox.top())
                                .arg(snackBox.bottom())
                                .arg(posted.top())
                                .arg(posted.bottom())));
        // The field has to be at the same height as before sending, to the pixel: growth of the
        // thread is made up for by scrolling, and nothing more.
        QCOMPARE(inWindow(field).top(), fieldTop);
    }
    // Being clear of the snack isn't enough, since a composer scrolled out of the pane would be
    // clear of it as well; it must also lie wholly within the visible part.
    const QRect seen(view->viewport()->mapTo(&h.window, QPoint(0, 0)), view->viewport()->size());
    QVERIFY2(seen.contains(composerBox),
             qPrintable(u"the composer at %1..%2 of the pane's %3..%4"_s.arg(composerBox.top())
                            .arg(composerBox.bottom())
                            .arg(seen.top())
                            .arg(seen.bottom())));
}

// Starts a QApplication and runs the slots in the order in which the class declares them.
QTEST_MAIN(tst_ReportComments)
#include "tst_report_comments.moc"
