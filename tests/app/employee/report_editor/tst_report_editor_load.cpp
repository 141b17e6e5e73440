/*
 * Checks which stored or served copy of a daily report the editor opens with, and when typed edits
 * reach the local draft store. The tests each build their own EditorHarness, set server answers
 * and local rows where the scenario needs them, and then open a day. Results are read from the
 * screen's widgets and from the store behind h.local. Autosave delays are driven by advancing
 * h.clock(), while loading is waited for in real time, so the two kinds of waiting are not
 * interchangeable.
 */
#include "EditorFixture.h"

#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/PushedBar.h"
#include "state/ReportProviders.h"
#include "ui/VuvBanner.h"
#include "ui/VuvLabel.h"

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;

// Qt Test runs the private slots as tests, in the order declared; loads_data fills the table for
// loads because of its name suffix.
class tst_ReportEditorLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void loads_data();
    void loads();
    void invalidDaySendsNothing();
    void autosaveAfterTheLastKey();
    void cursorMovesAreNoEdits();
    void daySwitchWritesTheOldDayFirst();
    void leavingWritesPendingEditsOnce();
    void closingTheWindowWrites();
    void failedWriteIsNeverCalledSaved();
    void taskIdsNeverRepeat();
};

// What the outbox holds for the day before the editor opens; a failed copy is one that was
// enqueued and then marked as failed.
enum class Queued { none, sendable, failed };
enum class Cached { none, listed };

void tst_ReportEditorLoad::loads_data()
{
    // Values in the rows below are streamed in this column order, and loads fetches them by these
    // names and types, so a change here must be made in all three places.
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("draft");
    QTest::addColumn<Queued>("queued");
    QTest::addColumn<Cached>("cached");
    QTest::addColumn<QString>("firstTask");
    QTest::addColumn<QString>("saveLine");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QString>("roadblocks");

    const QString filedAt = QStringLiteral("Filed at ") + clockTime(QStringLiteral("2025-03-14T04:05:00Z"));
    const QString restored = QStringLiteral("Draft restored from this computer");
    const QString fresh = QStringLiteral("Autosaves on this computer as you type");
    // The sources carry different first task names, "Audit" from the server, "From the draft" and
    // "From the outbox", so firstTask shows which one won.
    QTest::newRow("locked copy beats draft and queued copy")
        << serverCopy(reportJson(kToday, "approved"), false) << true << Queued::sendable << Cached::none << "Audit"
        << filedAt << false << ""
        << "";
    QTest::newRow("editable copy and draft: the draft") << serverCopy(reportJson(kToday), true) << true << Queued::none
                                                        << Cached::none << "From the draft" << restored << false << ""
                                                        << "";
    // A 404 is still an answer, so offline stays false even though the content comes from the
    // local queue.
    QTest::newRow("queued copy with an error is shown")
        << Reply::json(404, QJsonObject{{"error", "Not found"}}) << false << Queued::failed << Cached::none
        << "From the outbox" << restored << false << ""
        << "";
    // With the connection dropped, the form is filled from the already loaded report list, which
    // is why it shows a filing time and the offline banner together.
    QTest::newRow("offline, in the cached list")
        << Reply::dropConnection() << false << Queued::none << Cached::listed << "Audit" << filedAt << true << ""
        << "";
    QTest::newRow("offline, not cached") << Reply::dropConnection() << false << Queued::none << Cached::none << ""
                                         << fresh << true << ""
                                         << "";
    QTest::newRow("404: one empty task") << Reply::json(404, QJsonObject{{"error", "Not found"}}) << false
                                         << Queued::none << Cached::none << "" << fresh << false << ""
                                         << "";
    QTest::newRow("409: snack, then the form")
        << Reply::json(409, QJsonObject{{"error", "Report is being reviewed"}}) << false << Queued::none << Cached::none
        << "" << fresh << false << "Report is being reviewed"
        << "";
    // The status is 200 but the body is not JSON: the error is shown in the snack and the local
    // draft still opens.
    QTest::newRow("unreadable answer: snack, then the form")
        << Reply::raw(200, "text/html", "<html>oops</html>") << true << Queued::none << Cached::none << "From the draft"
        << restored << false << "The server sent an unexpected response."
        << "";
    // The stored word "None" must appear as an empty field; the next row makes sure that real text
    // is left alone.
    QTest::newRow("roadblocks stored as None open empty")
        << serverCopy(reportJson(kToday, "submitted", {taskJson("Audit", "Stock")}, "None"), true) << false
        << Queued::none << Cached::none << "Audit" << filedAt << false << ""
        << "";
    QTest::newRow("other roadblocks stay")
        << serverCopy(reportJson(kToday, "submitted", {taskJson("Audit", "Stock")}, "Waiting on stock"), true) << false
        << Queued::none << Cached::none << "Audit" << filedAt << false << ""
        << "Waiting on stock";
}

void tst_ReportEditorLoad::loads()
{
    QFETCH(Reply, answer);
    QFETCH(bool, draft);
    QFETCH(Queued, queued);
    QFETCH(Cached, cached);
    QFETCH(QString, firstTask);
    QFETCH(QString, saveLine);
    QFETCH(bool, offline);
    QFETCH(QString, snack);
    QFETCH(QString, roadblocks);

    EditorHarness h;
    h.server.on("GET", reportPath(kToday), answer);
    h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{reportJson(kToday)}}}));
    // The outbox pass must not deliver the queued copy before the editor reads it.
    h.server.on("PUT", reportPath(kToday), Reply::dropConnection());
    const DprInput stored = draftOf(kToday, "From the draft");
    if (draft)
        h.local->saveDraft(h.here(), stored);
    if (queued != Queued::none) {
        h.local->enqueue(h.here(), draftOf(kToday, "From the outbox"));
        if (queued == Queued::failed)
            h.local->markFailed(h.here(), kToday, "Refused");
    }
    ProviderContainer &c = h.start();
    QObject keeper;
    if (cached == Cached::listed) {
        // The list has to be loaded before the editor opens, otherwise this row would depend on
        // which request finished first. The callback is empty because the test needs the loaded
        // value, not the notifications.
        c.watch(&keeper, myReportsProvider, [](const auto &) {});
        await(c.future(myReportsProvider));
    }

    auto screen = h.open(kToday);
    // Stops the test here if there are no tasks, since first() on an empty list is undefined.
    QVERIFY(!screen->tasks().isEmpty());
    QCOMPARE(screen->tasks().first()->name(), firstTask);
    QCOMPARE(screen->currentSaveLine().text, saveLine);
    QCOMPARE(screen->topBar()->subtitleLabel()->text(), saveLine);
    QCOMPARE(screen->isOffline(), offline);
    QCOMPARE(screen->offlineBanner()->isVisible(), offline);
    QCOMPARE(snackText(screen.get()), snack);
    QCOMPARE(screen->roadblocksEdit()->text(), roadblocks);
    QVERIFY(screen->formScroll()->isVisible());
    // Filling the form from any source must not count as an edit.
    QVERIFY(!screen->isDirty());
    // Opening leaves the stored draft untouched, even in the row where the locked server copy is
    // shown instead.
    if (draft)
        QCOMPARE(h.local->draft(h.here(), kToday), std::optional<DprInput>(stored));
}

void tst_ReportEditorLoad::invalidDaySendsNothing()
{
    EditorHarness h;
    // Well formed but not a real date: February 2025 has 28 days.
    auto screen = h.open(QStringLiteral("2025-02-30"));
    // Gives a wrongly started request time to reach the server, so that the zero count below means
    // something.
    QTest::qWait(50);
    QVERIFY(screen->invalidDayState()->isVisible());
    QVERIFY(!screen->isLoading());
    QCOMPARE(h.requestsTo(reportPath(QStringLiteral("2025-02-30"))), 0);
    QVERIFY(!screen->submitButton()->isVisible());
    // Destroying the screen writes pending edits, so the drafts are counted after it to show that
    // nothing is stored for an invalid day.
    screen.reset();
    QCOMPARE(h.drafts(), 0);
}

void tst_ReportEditorLoad::autosaveAfterTheLastKey()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    QLineEdit *name = screen->tasks().first()->nameEdit();
    for (const char *key : {"a", "b", "c"}) {
        typeInto(name, QString::fromLatin1(key));
        QCOMPARE(screen->currentSaveLine().text, QStringLiteral("Saving…"));
        // After "c" the clock stands 200 ms past the last key and 600 ms past the first. If a key
        // did not restart the delay, the draft would be written at 700 ms from "a", within the
        // next advance, and the second zero check would fail.
        h.clock().advance(200);
    }
    QCOMPARE(h.drafts(), 0);
    h.clock().advance(499 - 200 + 200); // 699 ms after the last key
    QCOMPARE(h.drafts(), 0);
    // Reaches exactly 700 ms after the last key, the moment the draft is due.
    h.clock().advance(1);
    QCOMPARE(h.drafts(), 1);
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("abc"));
    QCOMPARE(screen->currentSaveLine().text, QStringLiteral("Draft saved · just now"));
    QVERIFY(screen->hasDraft());
    // Once saved, no timer may stay active on the test clock.
    QCOMPARE(h.clock().activeTimerCount(), 0);
}

void tst_ReportEditorLoad::cursorMovesAreNoEdits()
{
    EditorHarness h;
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday), true));
    auto screen = h.open(kToday);
    const QString filed = screen->currentSaveLine().text;
    QVERIFY(filed.startsWith(QStringLiteral("Filed at ")));
    QLineEdit *name = screen->tasks().first()->nameEdit();
    // Clicks, cursor keys and Shift selections are sent to both a line edit and a plain text edit,
    // none of which changes text.
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClick(name, Qt::Key_End, Qt::ShiftModifier);
    QPlainTextEdit *plan = screen->planEdit();
    plan->setFocus();
    QTest::keyClick(plan, Qt::Key_End);
    QTest::keyClick(plan, Qt::Key_Left, Qt::ShiftModifier);
    // Well past the 700 ms delay, so a wrongly scheduled autosave would have written by now.
    h.clock().advance(2000);
    QCOMPARE(h.drafts(), 0);
    QVERIFY(!screen->isDirty());
    QCOMPARE(screen->currentSaveLine().text, filed);
}

void tst_ReportEditorLoad::daySwitchWritesTheOldDayFirst()
{
    EditorHarness h;
    h.server.on("GET", reportPath(kYesterday), serverCopy(reportJson(kYesterday), true));
    auto screen = h.open(kToday);
    typeInto(screen->tasks().first()->nameEdit(), "Today's work");
    // Less than the 700 ms delay, so the edit is still pending when the day changes.
    h.clock().advance(300);
    screen->switchDate(kYesterday);
    // Read before any waiting, so the old day must be written within switchDate itself and under
    // the old date.
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Today's work"));
    QTRY_VERIFY(!screen->isLoading());
    QCOMPARE(screen->date(), kYesterday);
    QCOMPARE(screen->tasks().first()->name(), QStringLiteral("Audit"));
    // The old day's text must not end up stored under the new date.
    QVERIFY(!h.local->draft(h.here(), kYesterday));
    // The same day again, or any day while a submit runs, does nothing.
    const int loads = h.requestsTo(reportPath(kYesterday));
    screen->switchDate(kYesterday);
    QTest::qWait(20);
    QCOMPARE(h.requestsTo(reportPath(kYesterday)), loads);
}

void tst_ReportEditorLoad::leavingWritesPendingEditsOnce()
{
    EditorHarness h;
    {
        // The inner scope destroys the screen at 300 ms, before autosave is due, so the draft
        // found afterwards comes from leaving.
        auto screen = h.open(kToday);
        typeInto(screen->tasks().first()->nameEdit(), "Left early");
        h.clock().advance(300);
        QCOMPARE(h.drafts(), 0);
    }
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Left early"));
    h.local->deleteDraft(h.here(), kToday);

    auto screen = h.open(kToday);
    typeInto(screen->tasks().first()->nameEdit(), "Left late");
    // This time autosave has already written. Deleting that draft next makes a second write on
    // leaving visible as a count of 1 instead of 0.
    h.clock().advance(2000);
    QCOMPARE(h.drafts(), 1);
    h.local->deleteDraft(h.here(), kToday);
    screen.reset();
    QCOMPARE(h.drafts(), 0);
}

void tst_ReportEditorLoad::closingTheWindowWrites()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    typeInto(screen->planEdit(), "Ship it");
    h.clock().advance(300);
    screen->window()->close();
    // The screen object still exists here, so the write must come from closing the window and not
    // from destruction.
    QCOMPARE(h.local->draft(h.here(), kToday)->planTomorrow, QStringLiteral("Ship it"));
}

void tst_ReportEditorLoad::failedWriteIsNeverCalledSaved()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    // The trigger makes every insert into drafts fail, standing in for a full disk.
    h.local->database().exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON drafts BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    typeInto(screen->tasks().first()->nameEdit(), "Kept");
    h.clock().advance(700);
    QCOMPARE(h.drafts(), 0);
    QVERIFY(snackText(screen.get()).startsWith(QStringLiteral("Couldn't save the draft. ")));
    QVERIFY(screen->currentSaveLine().text != QStringLiteral("Draft saved · just now"));
    // Staying dirty after the failure is what lets the later write on leaving pick up the same
    // edits.
    QVERIFY(screen->isDirty());

    // The edits are written on leaving once the store works again.
    h.local->database().exec("DROP TRIGGER refuse");
    screen.reset();
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Kept"));
}

void tst_ReportEditorLoad::taskIdsNeverRepeat()
{
    EditorHarness h;
    h.server.on("GET", reportPath(kYesterday),
                serverCopy(reportJson(kYesterday, "submitted", {taskJson("A", "a"), taskJson("B", "b")}), true));
    auto screen = h.open(kToday);
    QSet<int> seen;
    // A failed QVERIFY returns from the lambda, not from the test, but Qt still records the
    // failure.
    const auto collect = [&] {
        for (TaskCard *t : screen->tasks()) {
            QVERIFY(!seen.contains(t->id()));
            seen.insert(t->id());
        }
    };
    collect();
    screen->switchDate(kYesterday);
    QTRY_VERIFY(!screen->isLoading());
    collect();
    // Going back to a day already shown must give its tasks new ids, not the ones collected the
    // first time.
    screen->switchDate(kToday);
    QTRY_VERIFY(!screen->isLoading());
    collect();
    screen->addTask();
    QVERIFY(!seen.contains(screen->tasks().last()->id()));
    // One task for today, two for yesterday and one for today again make 4; the added task is
    // checked but not inserted.
    QCOMPARE(seen.size(), 4);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_ReportEditorLoad)
#include "tst_report_editor_load.moc"
