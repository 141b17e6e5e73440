// The review pane's writes (approve, send back with a note, comment) against
// a server that finishes them after the client gave up, and against a
// person's double click: the pane ends showing what the server holds, says
// what happened, and nothing reaches the server twice.

#include "InboxFixture.h"

#include "../ShownToasts.h"

#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "features/staff/inbox/PhoneReview.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/inbox/StaffReportScreen.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/Toast.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "widgets/LateWrite.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kNote = u"Add the CMS details"_s;
const QString kComment = u"Nice work"_s;

struct Write
{
    QByteArray path;
    QJsonObject after; // the report as the server holds it once done
    QString done;      // the toast once done
};

Write writeOf(const QString &name)
{
    QJsonObject after = reportJson(5, u"Asha Rao"_s);
    if (name == u"approve"_s) {
        after.insert("status", "approved");
        return {reportPath(5, u"/approve"_s), after, u"Approved · Asha gets a notification"_s};
    }
    if (name == u"review"_s) {
        after.insert("status", "reviewed");
        return {reportPath(5, u"/review"_s), after, u"Marked reviewed · Asha's plant gets watered"_s};
    }
    if (name == u"send back"_s) {
        after.insert("status", "sent_back");
        after.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, kNote)});
        return {reportPath(5, u"/send-back"_s), after, u"Sent back · Asha can edit it again"_s};
    }
    after.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, kComment)});
    return {reportPath(5, u"/comments"_s), after, u"Comment sent · Asha gets a notification"_s};
}

SendBackDialog *openDialog(QWidget *window)
{
    const QList<SendBackDialog *> all = window->findChildren<SendBackDialog *>();
    return all.isEmpty() ? nullptr : all.last();
}

// Chooses `label` from the pane's menu.
void choose(ReportDetailView *view, const QString &label)
{
    view->header()->menuButton()->click();
    PopupMenu *popup = nullptr;
    QTRY_VERIFY((popup = view->header()->findChild<PopupMenu *>()));
    for (int i = 0; i < popup->count(); ++i) {
        if (popup->entries().at(i).label == label) {
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->entryRect(i).center());
            return;
        }
    }
    QFAIL("no such entry");
}

// The control that sends the write, made ready to press (the note typed,
// the comment typed).
QWidget *controlOf(InboxHarness &h, ReportDetailView *view, const QString &write)
{
    if (write == u"send back"_s) {
        SendBackDialog *dialog = openDialog(&h.window);
        if (!dialog) {
            choose(view, u"Send back"_s);
            [&] { QTRY_VERIFY((dialog = openDialog(&h.window))); }();
            if (!dialog)
                return nullptr;
            dialog->noteField()->textEdit()->setPlainText(kNote);
        }
        return dialog->sendButton();
    }
    if (write == u"review"_s)
        return view->header()->reviewButton();
    if (write == u"comment"_s) {
        if (view->composer()->field()->text().isEmpty())
            view->composer()->field()->setText(kComment);
        return view->composer()->sendButton();
    }
    return nullptr;
}

// Presses the write's control as a person does.
void press(InboxHarness &h, ReportDetailView *view, const QString &write)
{
    if (write == u"approve"_s) {
        choose(view, u"Approve"_s);
        return;
    }
    QWidget *control = controlOf(h, view, write);
    QVERIFY(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// The pane shows the report as the server holds it.
bool showsReport(InboxHarness &, ReportDetailPane *pane, const QJsonObject &held)
{
    ReportDetailView *view = pane->view();
    if (!view)
        return false;
    const DprReport shown = view->report();
    const DprReport server = DprReport::fromJson(held);
    return shown.status == server.status && shown.comments == server.comments;
}

struct Pane
{
    InboxHarness h;
    ReportDetailPane *pane = nullptr;

    explicit Pane(bool shortLimit = true) : h(true, shortLimit ? std::optional(kShortClientLimit) : std::nullopt)
    {
        h.server.on("GET", reportPath(5), reportReply(reportJson(5, u"Asha Rao"_s)));
        h.server.on("GET", "/api/reports", reportsReply({reportJson(5, u"Asha Rao"_s)}));
        pane = new ReportDetailPane(*h.container, 5, false);
        h.show(pane, 900, 900);
    }
    void holds(const QJsonObject &report) { h.server.on("GET", reportPath(5), reportReply(report)); }
};

// The text of a composer's editor, one line or several.
QString fieldText(QWidget *edit)
{
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        return line->text();
    return static_cast<QPlainTextEdit *>(edit)->toPlainText();
}

} // namespace

class tst_InboxLateWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        theme().applyToApplication();
    }

    // Each write done by the server some seconds after the client gave up:
    // the pane says it checks, sends nothing more, and ends showing the
    // report as the server holds it with the success message (the send-back
    // dialog closed, the comment field emptied).
    void doneLate_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("gone"); // 0: answer after the limit, 1: connection dropped, 50x: a gateway's answer
        for (const QString &w : {u"approve"_s, u"review"_s, u"send back"_s, u"comment"_s}) {
            QTest::addRow("%s, answer after the limit", qPrintable(w)) << w << 0;
            QTest::addRow("%s, connection dropped", qPrintable(w)) << w << 1;
            // Behind a proxy that gave up while the server went on.
            QTest::addRow("%s, gateway timed out", qPrintable(w)) << w << 504;
        }
        QTest::addRow("comment, bad gateway") << u"comment"_s << 502;
    }
    void doneLate()
    {
        QFETCH(QString, write);
        QFETCH(int, gone);
        const Write w = writeOf(write);
        Pane p;
        QTRY_VERIFY(p.pane->view());
        auto apply = [&p, after = w.after] { p.holds(after); };
        p.h.server.onWrite("POST", w.path,
                           gone == 0   ? lateWrite(apply)
                           : gone == 1 ? droppedWrite(apply)
                                       : gatewayWrite(apply, gone));
        press(p.h, p.pane->view(), write);
        QVERIFY(waitForLoss(p.h.server, "POST", w.path));
        if (write == u"send back"_s) {
            SendBackDialog *dialog = openDialog(&p.h.window);
            QVERIFY(dialog && dialog->isBusy());
            QCOMPARE(dialog->noteField()->help(), writeCheckingText());
        } else {
            QTRY_COMPARE(p.h.toastText(), writeCheckingText());
            auto *t = qobject_cast<staff::Toast *>(OverlayHost::of(&p.h.window)->bar());
            QVERIFY(t && t->isPending());
        }
        QVERIFY(checkUntil(p.h.stage.clock, [&] { return showsReport(p.h, p.pane, w.after); }));
        QTRY_COMPARE(p.h.toastText(), w.done);
        QVERIFY(!p.h.toastIsError());
        if (write == u"comment"_s)
            QTRY_VERIFY(p.pane->view()->composer()->field()->text().isEmpty());
        QCOMPARE(p.h.server.applied("POST", w.path), 1);
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
    }

    // The pane goes during the check (another report and back) and is built
    // again: it holds the report's actions until the check ends, a second
    // press sends nothing, and it ends showing what the server holds.
    void builtAgainWhileChecking_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("approve") << u"approve"_s;
        QTest::newRow("review") << u"review"_s;
    }
    void builtAgainWhileChecking()
    {
        QFETCH(QString, write);
        const Write w = writeOf(write);
        Pane p;
        QTRY_VERIFY(p.pane->view());
        p.h.server.onWrite("POST", w.path, lateWrite([&p, after = w.after] { p.holds(after); }));
        press(p.h, p.pane->view(), write);
        QVERIFY(waitForLoss(p.h.server, "POST", w.path));
        QTRY_COMPARE(p.h.toastText(), writeCheckingText());

        delete p.pane;
        settleEvents();
        p.pane = new ReportDetailPane(*p.h.container, 5, false);
        p.h.show(p.pane, 900, 900);
        QTRY_VERIFY(p.pane->view());
        QVERIFY(p.pane->view()->header()->isHeld());
        QVERIFY(p.pane->view()->header()->reviewButton()->isLoading());
        press(p.h, p.pane->view(), write);
        settleEvents();
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
        ShownToasts toasts;
        ShownSnacks snacks;
        QVERIFY(checkUntil(p.h.stage.clock, [&] { return showsReport(p.h, p.pane, w.after); }));
        QTRY_VERIFY(!p.pane->view()->header()->isHeld());
        // The pane built again says the outcome itself, once; the window says
        // nothing over it.
        QTRY_COMPARE(toasts.texts, QStringList{w.done});
        p.h.stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        settleEvents();
        QCOMPARE(toasts.texts, QStringList{w.done});
        QCOMPARE(snacks.texts, QStringList{});
        QCOMPARE(p.h.server.applied("POST", w.path), 1);
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
    }

    // The pane goes while its write is checked and no pane of the report is
    // built again: the window says the outcome, once, naming whose report it
    // was when it could not be confirmed, with Open to the report.
    void toldAfterThePaneWent_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("lateMs"); // after the client gave up, the server does it
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("error");
        QTest::newRow("approve, done late") << u"approve"_s << kLateBy << writeOf(u"approve"_s).done << false;
        QTest::newRow("review, done late") << u"review"_s << kLateBy << writeOf(u"review"_s).done << false;
        QTest::newRow("comment, done late") << u"comment"_s << kLateBy << writeOf(u"comment"_s).done << false;
        QTest::newRow("review, never done")
            << u"review"_s << 400000 << u"Asha Rao's report · "_s + writeUnconfirmedText() << true;
    }
    void toldAfterThePaneWent()
    {
        QFETCH(QString, write);
        QFETCH(int, lateMs);
        QFETCH(QString, told);
        QFETCH(bool, error);
        const Write w = writeOf(write);
        Pane p;
        QTRY_VERIFY(p.pane->view());
        p.h.server.onWrite("POST", w.path, lateWrite([&p, after = w.after] { p.holds(after); }, lateMs));
        press(p.h, p.pane->view(), write);
        QVERIFY(waitForLoss(p.h.server, "POST", w.path));
        QTRY_COMPARE(p.h.toastText(), writeCheckingText());
        ShownSnacks snacks;

        delete p.pane;
        p.pane = nullptr;
        settleEvents();
        QVERIFY(checkUntil(p.h.stage.clock, [&] { return !snacks.texts.isEmpty(); }));
        SnackBar *snack = OverlayHost::of(&p.h.window)->snackBar();
        QVERIFY(snack);
        QCOMPARE(snack->message(), told);
        QCOMPARE(snack->kind(), error ? SnackKind::error : SnackKind::success);
        QCOMPARE(snack->actionLabel(), u"Open"_s);
        QCOMPARE(p.h.server.applied("POST", w.path), lateMs < 100000 ? 1 : 0);
        p.h.stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        settleEvents();
        QCOMPARE(snacks.texts, QStringList{told});
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
    }

    // The server finishes only after the pane stopped checking: it says it
    // could not confirm, and keeps the note or comment as typed. Sent again
    // once the server has finished, it reads first: no second note or
    // comment reaches the server.
    void retryAfterTheBound_data()
    {
        QTest::addColumn<QString>("write");
        for (const QString &w : {u"approve"_s, u"send back"_s, u"comment"_s})
            QTest::newRow(qPrintable(w)) << w;
    }
    void retryAfterTheBound()
    {
        QFETCH(QString, write);
        const Write w = writeOf(write);
        Pane p;
        QTRY_VERIFY(p.pane->view());
        // A repeat of a note or comment would post it again.
        p.h.server.onWrite("POST", w.path, lateWrite([&p, after = w.after] { p.holds(after); }, 90000));
        press(p.h, p.pane->view(), write);
        QVERIFY(waitForLoss(p.h.server, "POST", w.path));
        if (write == u"send back"_s) {
            QVERIFY(checkUntil(p.h.stage.clock, [&] {
                SendBackDialog *d = openDialog(&p.h.window);
                return d && d->noteField()->error() == std::optional<QString>(writeUnconfirmedText());
            }));
            QCOMPARE(openDialog(&p.h.window)->noteField()->text(), kNote);
        } else {
            QVERIFY(checkUntil(p.h.stage.clock, [&] { return p.h.toastText() == writeUnconfirmedText(); }));
            QVERIFY(p.h.toastIsError());
            if (write == u"comment"_s)
                QCOMPARE(p.pane->view()->composer()->field()->text(), kComment);
        }
        p.h.stage.clock.advance(20000);
        QVERIFY(waitForChecks());
        press(p.h, p.pane->view(), write);
        QVERIFY(waitForChecks());
        QTRY_VERIFY(showsReport(p.h, p.pane, w.after));
        QTRY_COMPARE(p.h.toastText(), w.done);
        QCOMPARE(p.h.server.applied("POST", w.path), 1);
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
    }

    // Words typed on while a comment or a review note is checked: once the
    // server is seen holding it, only the sent words leave the field; the
    // cursor stays after the words kept and a blank typed last stays, so the
    // keys typed next follow them in order.
    void typedOnWhileChecking_data()
    {
        QTest::addColumn<QString>("write"); // "comment": the pane's composer; "review note": the phone's field
        QTest::addColumn<QString>("during");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kept");
        QTest::newRow("comment") << u"comment"_s << u" 1 2 3 4"_s << u" 5 6 7"_s << u"1 2 3 4 5 6 7"_s;
        QTest::newRow("comment, a blank typed last") << u"comment"_s << u" 1 2 3 4 "_s << u"5"_s << u"1 2 3 4 5"_s;
        QTest::newRow("review note") << u"review note"_s << u" 1 2 3 4"_s << u" 5 6 7"_s << u"1 2 3 4 5 6 7"_s;
        QTest::newRow("review note, a blank typed last")
            << u"review note"_s << u" 1 2 3 4 "_s << u"5"_s << u"1 2 3 4 5"_s;
    }
    void typedOnWhileChecking()
    {
        QFETCH(QString, write);
        QFETCH(QString, during);
        QFETCH(QString, after);
        QFETCH(QString, kept);
        const bool note = write == u"review note"_s;
        InboxHarness h(true, kShortClientLimit);
        QJsonObject done = reportJson(5, u"Asha Rao"_s);
        QByteArray path;
        QWidget *edit = nullptr;
        QWidget *send = nullptr;
        std::function<bool()> held;
        // Where the pane's parts stand once the comment is told sent: empty
        // when the composer is whole in view and the toast hides neither it
        // nor the comment just posted.
        std::function<QString()> misplaced = [] { return QString(); };
        if (note) {
            done.insert("status", "reviewed");
            done.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, kNote)});
            path = reportPath(5, u"/review"_s);
            h.server.on("GET", reportPath(5), reportReply(reportJson(5, u"Asha Rao"_s)));
            auto *screen = new StaffReportScreen(5, h.container.get());
            h.show(screen, 400, 800);
            QTRY_VERIFY(screen->phone() && screen->phone()->report());
            PhoneReview *phone = screen->phone();
            phone->field()->setText(kNote);
            edit = phone->field()->lineEdit();
            send = phone->mainButton();
            held = [phone] { return phone->report() && phone->report()->status == DprStatus::reviewed; };
        } else {
            // A report taller than the pane, read to its end where the composer is.
            QList<Task> tasks;
            for (int i = 1; i <= 8; ++i)
                tasks.append({u"Task %1"_s.arg(i), u"completed"_s, u"Called the dealers of district %1"_s.arg(i)});
            const QJsonObject before = reportJson(5, u"Asha Rao"_s, u"submitted"_s, tasks);
            done = before;
            done.insert("comments", QJsonArray{commentJson(1, u"Meera Iyer"_s, kComment)});
            path = reportPath(5, u"/comments"_s);
            h.server.on("GET", reportPath(5), reportReply(before));
            auto *pane = new ReportDetailPane(*h.container, 5, false);
            h.show(pane, 1280, 820);
            QTRY_VERIFY(pane->view());
            h.settle();
            pane->view()->verticalScrollBar()->setValue(pane->view()->verticalScrollBar()->maximum());
            h.settle();
            pane->view()->composer()->field()->setText(kComment);
            edit = pane->view()->composer()->field()->textEdit();
            if (!edit)
                edit = pane->view()->composer()->field()->lineEdit();
            send = pane->view()->composer()->sendButton();
            held = [pane] { return pane->view() && pane->view()->report().comments.size() == 1; };
            misplaced = [&h, pane] {
                ReportDetailView *view = pane->view();
                const auto inWindow = [&h](const QWidget *w) {
                    return QRect(w->mapTo(&h.window, QPoint(0, 0)), w->size());
                };
                const QRect seen = inWindow(view->viewport()) & h.window.rect();
                const QRect composer = inWindow(view->composer());
                const QList<CommentEntry *> entries = view->findChild<ReportComments *>()->entries();
                const QRect posted = entries.isEmpty() ? QRect() : inWindow(entries.last());
                const QWidget *toast = OverlayHost::of(&h.window)->bar();
                const QRect toastBox = toast ? inWindow(toast) : QRect();
                if (!seen.contains(composer))
                    return u"the composer at %1..%2 is out of the pane's %3..%4"_s.arg(composer.top())
                        .arg(composer.bottom())
                        .arg(seen.top())
                        .arg(seen.bottom());
                if (toastBox.intersects(composer))
                    return u"the toast %1..%2 is over the composer %3..%4"_s.arg(toastBox.top())
                        .arg(toastBox.bottom())
                        .arg(composer.top())
                        .arg(composer.bottom());
                if (toastBox.intersects(posted))
                    return u"the toast %1..%2 is over the comment just posted %3..%4"_s.arg(toastBox.top())
                        .arg(toastBox.bottom())
                        .arg(posted.top())
                        .arg(posted.bottom());
                return QString();
            };
        }
        QVERIFY(edit && send);
        h.server.onWrite("POST", path, lateWrite([&h, done] { h.server.on("GET", reportPath(5), reportReply(done)); }));
        QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
        QVERIFY(waitForLoss(h.server, "POST", path));
        // Typed on at the end of the field while the write is checked.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, during);
        QVERIFY(checkUntil(h.stage.clock, held));
        QTRY_COMPARE(h.toastText(), note ? u"Marked reviewed · Asha's plant gets watered"_s
                                         : u"Comment sent · Asha gets a notification"_s);
        // Typed on after the confirmation, without moving the cursor.
        QTest::keyClicks(edit, after);
        QCOMPARE(fieldText(edit), kept);
        QCOMPARE(h.server.applied("POST", path), 1);
        finishMotion();
        h.settle();
        const QString wrong = misplaced();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A person's double click on "Mark reviewed", the send-back dialog's
    // "Send back" and the composer's send, whatever the first press's answer (done at once,
    // refused at once, still on its way): one request.
    void doubleClick_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("first"); // done, refused, slow
        for (const QString &w : {u"review"_s, u"send back"_s, u"comment"_s})
            for (const QString &f : {u"done"_s, u"refused"_s, u"slow"_s})
                QTest::addRow("%s, %s", qPrintable(w), qPrintable(f)) << w << f;
    }
    void doubleClick()
    {
        QFETCH(QString, write);
        QFETCH(QString, first);
        const Write w = writeOf(write);
        Pane p(false);
        QTRY_VERIFY(p.pane->view());
        const QString refusal = u"Not allowed."_s;
        if (first == u"refused"_s) {
            p.h.server.on("POST", w.path, Reply::json(403, QJsonObject{{"error", refusal}}));
        } else {
            ServerWrite script;
            // The pane's read after the first answer is slow.
            script.apply = [&p, after = w.after] {
                Reply slow = reportReply(after);
                slow.delayMs = 800;
                p.h.server.on("GET", reportPath(5), slow);
            };
            script.answer = reportReply(w.after);
            if (first == u"slow"_s)
                script.answer.delayMs = 1500;
            p.h.server.onWrite("POST", w.path, script);
        }
        QWidget *control = controlOf(p.h, p.pane->view(), write);
        QVERIFY(control);
        const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
        doubleClickOn(control, control->rect().center(), gap, p.h.stage.clock, [&] {
            if (first != u"slow"_s)
                QTest::qWait(200);
        });
        QTRY_COMPARE_WITH_TIMEOUT(p.h.countOf("POST", QString::fromLatin1(w.path)), 1, 10000);
        if (first == u"refused"_s) {
            if (write == u"send back"_s)
                QTRY_COMPARE(openDialog(&p.h.window)->noteField()->error(), std::optional<QString>(refusal));
            else
                QTRY_COMPARE(p.h.toastText(), refusal);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(showsReport(p.h, p.pane, w.after), 10000);
            QTRY_COMPARE(p.h.toastText(), w.done);
        }
        settleEvents();
        QCOMPARE(p.h.countOf("POST", QString::fromLatin1(w.path)), 1);
    }
};

QTEST_MAIN(tst_InboxLateWrites)
#include "tst_inbox_late_writes.moc"
