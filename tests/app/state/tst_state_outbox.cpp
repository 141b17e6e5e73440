/*
 * Drives the outbox against a real local store, a stepping clock and a local HTTP server, and
 * checks which queued reports are sent, kept, flagged or turned into drafts. A test builds a
 * StateHarness, queues rows, scripts an answer per method and path, and then starts the container
 * with a fixed session. Rows and answers usually come first, because a signed-in outbox with
 * sendable rows starts a pass by itself. Results are read from the requests the server recorded,
 * the list the provider shows and the rows in the store. Retry delays follow the stepping clock
 * while requests take real time, so clock.advance() is paired with QTRY waits.
 */
#include "StateFixture.h"

#include "AsyncTest.h"
#include "platform/async/RunDetached.h"
#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace vuv;
using namespace vuv::test;

namespace {

// The dates ascend and the tests queue them in that order, so the expected lists read the same by
// date and by time of queuing.
const QString kDay1 = QStringLiteral("2025-03-10");
const QString kDay2 = QStringLiteral("2025-03-11");
const QString kDay3 = QStringLiteral("2025-03-12");

// Only the day and the plan vary, so the plan is what tells two copies of one day apart. The task
// has the name, description and status of the one in heldReport(), which lets a held copy with the
// plan "Inventory" count as this same text.
DprInput report(const QString &day, const QString &plan = QStringLiteral("Inventory"))
{
    return DprInput{
        day, {DprTask{QStringLiteral("Audit"), QStringLiteral("Stock audit"), TaskStatus::completed}}, {}, plan};
}

// The body of an accepted PUT. It has to be a whole report: the "half-read" answer, with an id
// alone, counts as a failed send. The plan is "Inventory" whatever was sent, so a test that sends
// another plan must look at the request, not at this answer.
QByteArray savedAnswer(const QString &day)
{
    const QJsonObject report{
        {"id", 41},
        {"employeeId", "e1"},
        {"employeeCode", "EMP001"},
        {"employeeName", "Asha Rao"},
        {"reportDate", day},
        {"status", "submitted"},
        {"tasks", QJsonArray{QJsonObject{{"name", "Audit"}, {"description", "Stock audit"}, {"status", "completed"}}}},
        {"planTomorrow", "Inventory"},
        {"createdAt", "2025-03-10T10:00:00Z"},
        {"updatedAt", "2025-03-10T10:00:00Z"}};
    return QJsonDocument(QJsonObject{{"report", report}}).toJson(QJsonDocument::Compact);
}

// The path serves the GET of a day as well as its PUT. Answers are scripted per method, so a test
// can let the read succeed and the send fail.
QByteArray putPath(const QString &day)
{
    return "/api/me/reports/" + day.toUtf8();
}

// An answer to the PUT of one day, by a short name used in the tables.
Reply answerFor(const QString &kind, const QString &day)
{
    if (kind == "ok")
        return jsonReply(200, savedAnswer(day));
    if (kind == "refused")
        return jsonReply(422, R"({"error":"Reports older than 3 days cannot be filed"})");
    // This kind and the next are 200 answers that do not show the report was stored: one is not
    // JSON, the other is JSON without most of the report. pass_data() expects both to leave the
    // report queued without an error.
    if (kind == "unreadable")
        return Reply::raw(200, "text/html", "<html>proxy</html>");
    if (kind == "half-read")
        return jsonReply(200, R"({"report":{"id":1}})");
    // Any other kind is read as a status number, "503" giving 503. "down" is no number and gives
    // 0, but pass() then points the session at another port, so that reply is not asked for.
    return jsonReply(kind.toInt(), R"({"error":"Nope"})");
}

// Puts day, order and error flag into one list, so that a single comparison covers all three. A
// refused kDay2 reads "2025-03-11!", and a report still waiting for its send is the bare date.
QStringList daysOf(const QList<OutboxItem> &items)
{
    QStringList days;
    for (const OutboxItem &item : items)
        days << item.input.reportDate + (item.lastError ? "!" : "");
    return days;
}

// Counts PUTs alone, because a pass also reads a day with GET before sending it. The last path
// section is the date, and a day sent twice appears twice, which is how a repeated send shows up.
QStringList sentDays(const TestServer &server)
{
    QStringList days;
    for (const RecordedRequest &r : server.requests())
        if (r.method == "PUT")
            days << r.path.section('/', -1);
    return days;
}

// kDay1 as the server holds it: a plan and where its review stands. The
// queued report's plan is "Inventory" (report()).
QJsonObject heldReport(const QString &plan, const QString &status)
{
    // The status time moves with the status: 10:00 for a submitted copy, 15:00 for any other. Two
    // held copies with the same plan but one of them reviewed therefore differ in both fields.
    const bool reviewed = status != "submitted";
    return QJsonObject{
        {"id", 41},
        {"employeeId", "e1"},
        {"employeeCode", "EMP001"},
        {"employeeName", "Asha Rao"},
        {"reportDate", kDay1},
        {"status", status},
        {"statusAt", reviewed ? "2025-03-10T15:00:00Z" : "2025-03-10T10:00:00Z"},
        {"tasks", QJsonArray{QJsonObject{{"name", "Audit"}, {"description", "Stock audit"}, {"status", "completed"}}}},
        {"roadblocks", "None"},
        {"planTomorrow", plan},
        {"createdAt", "2025-03-10T10:00:00Z"},
        {"updatedAt", "2025-03-10T10:00:00Z"}};
}

// Puts `input` in the harness's outbox as the version before wrote it: its
// database (version 1) had no record of the server copy a report went over.
void queueAsVersion1(StateHarness &h, const LocalAccount &account, const DprInput &input)
{
    // Closes the store before its files are deleted. The -wal and -shm files go too, since SQLite
    // keeps them beside the database and leftovers do not belong to the new one. Call this before
    // start(), which hands the container the store's address.
    h.local.reset();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(h.dir.filePath(LocalStore::kFileName + suffix));
    {
        // The inner block closes this connection before LocalStore opens the same file again.
        // user_version = 1 marks the file as the older layout, whose outbox has six columns and no
        // place for a server copy.
        sqlite::Database db = sqlite::Database::open(h.dir.filePath(LocalStore::kFileName));
        db.exec(QStringLiteral(
            "CREATE TABLE drafts(server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, "
            "payload TEXT NOT NULL, updated_at TEXT NOT NULL, PRIMARY KEY(server, account_id, report_date));"
            "CREATE TABLE outbox(server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, "
            "payload TEXT NOT NULL, queued_at TEXT NOT NULL, last_error TEXT, "
            "PRIMARY KEY(server, account_id, report_date));"
            "PRAGMA user_version = 1;"));
        // The final NULL is last_error: the row counts as not refused, so the next pass may send
        // it.
        db.run(QStringLiteral("INSERT INTO outbox VALUES(?,?,?,?,?,NULL)"), account.server, account.id,
               input.reportDate, QString::fromUtf8(QJsonDocument(input.toJson()).toJson(QJsonDocument::Compact)),
               QStringLiteral("2025-03-10T11:00:00Z"));
    }
    h.local.emplace(LocalStore::open(h.dir.path()));
}

// The cast lets QCOMPARE set the count against int values, as it wants the same type on both
// sides.
int sends(const TestServer &server)
{
    return int(sentDays(server).size());
}

} // namespace

// Each slot with a _data partner runs once per table row. There are no members and no init(): each
// test, and each row, builds its own harness on the stack, so queued rows, recorded requests and
// clock time do not carry over.
class tst_StateOutbox : public QObject
{
    Q_OBJECT

private slots:
    void pass_data();
    void pass();
    void readsTheDayBeforeSending_data();
    void readsTheDayBeforeSending();
    void version1ItemIsTiedToTheCopyOfItsFirstSend();
    void refusedReportIsSkippedUntilQueuedAgain();
    void startsAPassWhenBuiltWithReportsWaiting();
    void timerRunsWhileASendableReportWaits();
    void twoFlushesRunOnePass();
    void newerCopyQueuedDuringTheSendIsKept_data();
    void newerCopyQueuedDuringTheSendIsKept();
    void claimedDayIsLeftToTheEditor();
    void claimWaitsForASendUnderWay();
    void signOutEmptiesTheListWithoutAnnouncing();
    void staffAndSignedOutHaveNoOutbox();
    void enqueueSaysWhetherItStored();
    void filedRowTheDiskCannotRemove();
    void deliveringPassReloadsTheReportList();
    void rowsOfAnotherServerAreLeftAlone();
    void stalledSendEndsThePassAndTheNextOneSends();
};

// ---------------------------------------------------------------------------

void tst_StateOutbox::pass_data()
{
    QTest::addColumn<QStringList>("answers"); // one per queued day; "down" = no server at all
    QTest::addColumn<QStringList>("sent");    // days the server was asked, in order
    QTest::addColumn<QStringList>("left");    // what stays queued ("!" = with an error)
    // The days carried by the one delivered signal. An empty list means that the signal must not
    // be emitted at all.
    QTest::addColumn<QStringList>("announced");
    // True exactly where a report without an error is left. A refused one alone does not keep the
    // timer going.
    QTest::addColumn<bool>("timerRuns");

    const QStringList all{kDay1, kDay2, kDay3};
    // clang-format off
    QTest::newRow("all accepted")     << QStringList{"ok", "ok", "ok"} << all << QStringList{} << all << false;
    // A refusal concerns one report, so the pass flags that day and goes on to the next: kDay3 is
    // still sent and announced.
    QTest::newRow("middle refused")   << QStringList{"ok", "refused", "ok"} << all
                                      << QStringList{kDay2 + "!"} << QStringList{kDay1, kDay3} << false;
    QTest::newRow("network failure")  << QStringList{"down"} << QStringList{} << all << QStringList{} << true;
    // A 401 is no verdict on the report but on the session, and the following days would meet it
    // too. The pass stops after kDay1 and flags nothing, although the other two answers would be
    // "ok".
    QTest::newRow("401 ends the pass") << QStringList{"401", "ok", "ok"} << QStringList{kDay1} << all << QStringList{} << true;
    QTest::newRow("503 keeps it unflagged") << QStringList{"503", "ok", "ok"} << QStringList{kDay1} << all << QStringList{} << true;
    // What was delivered before the failure still counts: kDay1 leaves the queue and is announced,
    // kDay2 stays unflagged and kDay3 is not tried.
    QTest::newRow("500 after one sent") << QStringList{"ok", "500", "ok"} << QStringList{kDay1, kDay2}
                                        << QStringList{kDay2, kDay3} << QStringList{kDay1} << true;
    QTest::newRow("answer is not JSON") << QStringList{"unreadable", "ok", "ok"} << QStringList{kDay1} << all << QStringList{} << true;
    QTest::newRow("answer lacks the report") << QStringList{"half-read", "ok", "ok"} << QStringList{kDay1} << all << QStringList{} << true;
    // Unlike 401 and the 5xx answers, 404 is handled as 422 is: the day is flagged and the pass
    // carries on.
    QTest::newRow("404 is a refusal") << QStringList{"404", "ok", "ok"} << all << QStringList{kDay1 + "!"}
                                      << QStringList{kDay2, kDay3} << false;
    // clang-format on
}

void tst_StateOutbox::pass()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, left);
    QFETCH(QStringList, announced);
    QFETCH(bool, timerRuns);

    StateHarness h;
    const QStringList days{kDay1, kDay2, kDay3};
    SessionState session = h.signedInAs(employeeAccount());
    if (answers.first() == "down")
        session.server = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    // Rows are kept per server address, so the account is built from the session's server after
    // the "down" case has replaced it. With h.here() that case would queue under the harness's
    // address, where this session does not look.
    const LocalAccount e1{session.server->toString(), QStringLiteral("e1")};
    for (const QString &day : days)
        h.local->enqueue(e1, report(day));
    for (int i = 0; i < answers.size(); ++i)
        h.server.on("PUT", putPath(days[i]), answerFor(answers[i], days[i]));

    auto &c = h.start({StateHarness::fixedSession(session)});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    // The spy and the watch are attached before the event loop runs again, so that what the
    // server's answers bring about in the outbox's own first pass is seen too.
    QSignalSpy delivered(&outbox, &OutboxController::delivered);
    QList<QStringList> seen;
    c.watch(this, outboxProvider, [&](const QList<OutboxItem> &items) { seen << daysOf(items); });

    // With reports waiting, the outbox also starts a pass by itself, and the two must come to one.
    // In the 503 case a second pass would send kDay1 again and sentDays() would hold it twice.
    await(outbox.flush());

    QCOMPARE(sentDays(h.server), sent);
    for (const RecordedRequest &r : h.server.requests())
        QCOMPARE(r.header("authorization"), "Bearer " + kToken.toUtf8());
    // The shown list and the stored rows are compared separately, as a pass has to bring both to
    // the same state.
    QCOMPARE(daysOf(c.read(outboxProvider)), left);
    QCOMPARE(daysOf(h.local->outbox(e1)), left);
    QCOMPARE(delivered.size(), announced.isEmpty() ? 0 : 1);
    if (!announced.isEmpty())
        QCOMPARE(delivered.first().first().toStringList(), announced);
    QCOMPARE(outbox.isRetryScheduled(), timerRuns);
    QVERIFY(!outbox.isBusy());
    // Screens see the pass's outcome at once, never one report at a time.
    QCOMPARE(seen.last(), left);
    // The watch reports the current list as soon as it is set, which leaves room for two changes.
    // Dropping reports one by one in the "all accepted" case would give 1 + 3 = 4 entries.
    QVERIFY(seen.size() <= 3);
    // The server's own words must be kept with the row. first() is kDay2 here, because kDay1 has
    // already been delivered and removed.
    if (left.contains(kDay2 + "!"))
        QCOMPARE(h.local->outbox(e1).first().lastError,
                 std::optional<QString>("Reports older than 3 days cannot be filed"));
}

void tst_StateOutbox::readsTheDayBeforeSending_data()
{
    QTest::addColumn<QString>("held"); // the server's copy of the day: "plan/status", empty for none, or a failed read
    // The copy the report was queued over: "old", "nothing", "unknown", "held"
    // (exactly what the server holds now: the report's body may equal the
    // server's state), "this text, sent back" (the report as HR sent it back),
    // "version 1" (queued by the version before, which noted no copy).
    QTest::addColumn<QString>("queuedOver");
    QTest::addColumn<bool>("newerDraft"); // a draft of the day was written after the report was queued
    // PUTs expected. With 0 the day is settled, or left waiting, on the strength of the read
    // alone.
    QTest::addColumn<int>("puts");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<QString>("keptAs"); // the status keptAsDraft names; empty when it is not emitted

    const QStringList none;
    const QStringList day1{kDay1};
    // clang-format off
    QTest::newRow("nothing on the server")      << "" << "nothing" << false << 1 << none << day1 << "";
    // An earlier send may have been stored although its answer was lost. The server already holds
    // this text and the report was queued over nothing, so it is announced as delivered without a
    // PUT.
    QTest::newRow("server holds this text")     << "Inventory/submitted" << "nothing" << false << 0 << none << day1 << "";
    QTest::newRow("this text, sent back since") << "Inventory/sent_back" << "old" << false << 0 << none << day1 << "";
    QTest::newRow("this text, approved since")  << "Inventory/approved" << "old" << false << 0 << none << day1 << "";
    // The server still holds the very copy the employee wrote over, so replacing it is what was
    // intended and one PUT goes out.
    QTest::newRow("still the copy it was written over") << "Old plan/submitted" << "old" << false << 1 << none << day1 << "";
    // The text is still "Old plan" but the status is not the one noted at queuing. A changed
    // status alone is enough to hold the report back and keep it as the day's draft.
    QTest::newRow("sent back since")            << "Old plan/sent_back" << "old" << false << 0 << none << none << "sent_back";
    QTest::newRow("sent back, newer draft here") << "Old plan/sent_back" << "old" << true << 0 << none << none << "sent_back";
    QTest::newRow("approved since")             << "Old plan/approved" << "old" << false << 0 << none << none << "approved";
    QTest::newRow("filed elsewhere since")      << "Old plan/submitted" << "nothing" << false << 0 << none << none << "submitted";
    QTest::newRow("queued without knowing the server's copy")
                                                << "Old plan/submitted" << "unknown" << false << 0 << none << none << "submitted";
    // Without a readable copy there is nothing to decide on, so the PUT is not risked even though
    // it would succeed here. The report stays queued without an error.
    QTest::newRow("the read fails")             << "500" << "old" << false << 0 << day1 << none << "";
    QTest::newRow("the read goes unanswered")   << "drop" << "nothing" << false << 0 << day1 << none << "";
    // The body equals the server's state: the text alone proves nothing.
    QTest::newRow("body equals the server's: sent back, resubmitted unchanged")
                                                << "Inventory/sent_back" << "held" << false << 1 << none << day1 << "";
    // Resubmitting would leave the server with what it already has, this text as submitted, so the
    // PUT is spared. In the rows before and after this one the status is sent_back or reviewed,
    // and one PUT is needed.
    QTest::newRow("body equals the server's: submitted, saved unchanged")
                                                << "Inventory/submitted" << "held" << false << 0 << none << day1 << "";
    QTest::newRow("body equals the server's: reviewed, saved unchanged")
                                                << "Inventory/reviewed" << "held" << false << 1 << none << day1 << "";
    // With no note of the copy written over, equal text could be a lost send that was sent back or
    // a resubmission not yet made. It is kept as a draft rather than guessed at.
    QTest::newRow("body equals the server's, not knowing what it was written over")
                                                << "Inventory/sent_back" << "unknown" << false << 0 << none << none << "sent_back";
    // The noted copy was sent_back and the server now holds the same text as submitted. That
    // change shows the resubmission arrived, so it counts as delivered.
    QTest::newRow("resubmitted unchanged, the lost resubmission was stored")
                                                << "Inventory/submitted" << "this text, sent back" << false << 0 << none << day1 << "";
    QTest::newRow("resubmitted unchanged, stored, then approved")
                                                << "Inventory/approved" << "this text, sent back" << false << 0 << none << day1 << "";
    // Queued by the version before: written over what the server holds at the
    // first send, not a copy that changed meanwhile.
    QTest::newRow("version 1: another copy on the server") << "Old plan/submitted" << "version 1" << false << 1 << none << day1 << "";
    QTest::newRow("version 1: nothing on the server") << "" << "version 1" << false << 1 << none << day1 << "";
    QTest::newRow("version 1: this text, sent back") << "Inventory/sent_back" << "version 1" << false << 1 << none << day1 << "";
    // With the same text and no noted copy, the status decides: a sent_back copy gets the
    // resubmission, an approved one counts as filed and is left as it is.
    QTest::newRow("version 1: this text, approved") << "Inventory/approved" << "version 1" << false << 0 << none << day1 << "";
    QTest::newRow("version 1: the read fails") << "500" << "version 1" << false << 0 << day1 << none << "";
    // clang-format on
}

// A send whose answer never came may have been stored, and HR may have sent
// the report back or approved it since: sending the queued copy again would
// undo HR's decision or be refused for a report that was filed.
void tst_StateOutbox::readsTheDayBeforeSending()
{
    QFETCH(QString, held);
    QFETCH(QString, queuedOver);
    QFETCH(bool, newerDraft);
    QFETCH(int, puts);
    QFETCH(QStringList, left);
    QFETCH(QStringList, announced);
    QFETCH(QString, keptAs);

    StateHarness h;
    const LocalAccount e1 = h.here("e1");
    // Three states must stay distinct: no value when the server's copy was not known ("unknown"
    // matches no branch below), an empty string when the server had none, and otherwise the mark
    // of the copy.
    std::optional<QString> over;
    if (queuedOver == "old")
        over = serverCopyMark(DprReport::fromJson(heldReport("Old plan", "submitted")));
    else if (queuedOver == "nothing")
        over = QString();
    else if (queuedOver == "held")
        over = serverCopyMark(DprReport::fromJson(heldReport(held.section('/', 0, 0), held.section('/', 1))));
    else if (queuedOver == "this text, sent back")
        over = serverCopyMark(DprReport::fromJson(heldReport("Inventory", "sent_back")));
    if (queuedOver == "version 1")
        queueAsVersion1(h, e1, report(kDay1));
    else
        h.local->enqueue(e1, report(kDay1), over);
    // Saved after the report was queued, so this is the later text. If the report is then turned
    // into a draft, it must not overwrite this one.
    if (newerDraft)
        h.local->saveDraft(e1, report(kDay1, "Typed after queuing"));
    // An empty `held` scripts no GET answer, and the rows using it expect that to count as no copy
    // on the server. "Old plan/sent_back" splits at the slash into plan and status, the same two
    // arguments the "held" mark above is built from.
    if (held == "500")
        h.server.on("GET", putPath(kDay1), jsonReply(500, R"({"error":"Down"})"));
    else if (held == "drop")
        h.server.on("GET", putPath(kDay1), Reply::dropConnection());
    else if (!held.isEmpty())
        h.server.on("GET", putPath(kDay1),
                    Reply::json(200, QJsonObject{{"report", heldReport(held.section('/', 0, 0), held.section('/', 1))},
                                                 {"canEdit", true}}));
    // Scripted as a success for each row, so that a send which should not happen would go through
    // and show in the counts below.
    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));

    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QTRY_VERIFY(!outbox.isBusy());
    QSignalSpy delivered(&outbox, &OutboxController::delivered);
    QSignalSpy kept(&outbox, &OutboxController::keptAsDraft);
    await(outbox.flush());

    QCOMPARE(sends(h.server), puts);
    QCOMPARE(daysOf(h.local->outbox(e1)), left);
    QCOMPARE(daysOf(c.read(outboxProvider)), left);
    QCOMPARE(delivered.isEmpty() ? QStringList{} : delivered.first().first().toStringList(), announced);
    // keptAsDraft carries the day first and the status second. wire() turns the status back into
    // the text used in the table.
    QCOMPARE(kept.isEmpty() ? QString() : wire(kept.first().at(1).value<DprStatus>()), keptAs);
    if (!keptAs.isEmpty()) {
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().first().toString(), kDay1);
        // The employee's text is not lost: it is the day's draft now.
        QCOMPARE(h.local->draft(e1, kDay1), report(kDay1, newerDraft ? "Typed after queuing" : "Inventory"));
    } else if (!newerDraft) {
        // A report that was sent, settled or left waiting must not leave a draft behind.
        QCOMPARE(h.local->draft(e1, kDay1), std::nullopt);
    }
    // No report is refused in this table, so whatever is left is sendable and keeps the timer
    // running.
    QCOMPARE(outbox.isRetryScheduled(), !left.isEmpty());
    if (queuedOver == "version 1" && !left.isEmpty()) {
        // Still waiting: not yet read against any copy, it is not tied to one.
        QCOMPARE(h.local->outbox(e1).first().serverCopy, std::optional<QString>(kServerCopyReadAtFirstSend));
    }
}

// A report queued by the version before goes over the copy the server holds
// at its first send; from then on that copy is the one it was written over,
// so HR's send-back after that keeps it from being sent over it.
void tst_StateOutbox::version1ItemIsTiedToTheCopyOfItsFirstSend()
{
    StateHarness h;
    const LocalAccount e1 = h.here("e1");
    queueAsVersion1(h, e1, report(kDay1));
    const QJsonObject before = heldReport("Old plan", "submitted");
    h.server.on("GET", putPath(kDay1), Reply::json(200, QJsonObject{{"report", before}, {"canEdit", true}}));
    // The read succeeds and the send fails, so the row stays queued after it has been compared
    // with a copy. That is the state in which the copy must already be noted.
    h.server.on("PUT", putPath(kDay1), jsonReply(503, R"({"error":"Busy"})"));

    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QTRY_VERIFY(!outbox.isBusy());
    await(outbox.flush());
    // At least one, since the outbox's own first pass and this flush may or may not be the same
    // pass. The count is taken again below, where only an increase matters.
    QVERIFY(sends(h.server) >= 1);
    QCOMPARE(daysOf(h.local->outbox(e1)), QStringList{kDay1});
    QCOMPARE(h.local->outbox(e1).first().serverCopy,
             std::optional<QString>(serverCopyMark(DprReport::fromJson(before))));

    // HR sends the report back before the next pass.
    h.server.on("GET", putPath(kDay1),
                Reply::json(200, QJsonObject{{"report", heldReport("Old plan", "sent_back")}, {"canEdit", true}}));
    // The send would now succeed, so only the noted copy keeps it back. An item not yet tied to a
    // copy would go out here, as in the "version 1: another copy on the server" row.
    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));
    const int sentBefore = sends(h.server);
    QSignalSpy kept(&outbox, &OutboxController::keptAsDraft);
    await(outbox.flush());
    QCOMPARE(sends(h.server), sentBefore);
    QCOMPARE(kept.size(), 1);
    QVERIFY(h.local->outbox(e1).isEmpty());
    QCOMPARE(h.local->draft(e1, kDay1), report(kDay1));
}

void tst_StateOutbox::refusedReportIsSkippedUntilQueuedAgain()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    h.server.on("PUT", putPath(kDay1), answerFor("refused", kDay1));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    await(outbox.flush());
    QCOMPARE(sends(h.server), 1);
    QVERIFY(!outbox.isRetryScheduled());

    await(outbox.flush());
    // Five retry periods. The only row is flagged, so no timer should be left to fire in them.
    h.clock.advance(5 * 60000);
    QCOMPARE(sends(h.server), 1); // neither a pass nor the timer sends it again

    // Queued again (after the employee fixed it): the error is gone and the
    // timer runs again, 60 s from now.
    h.clock.advance(30000);
    // Queuing the same day replaces the refused row and clears its error. The 30 s step just
    // before puts the clock off the full minute, so a timer still counting from the start would
    // fire 30 s from now and not after 60.
    QVERIFY(outbox.enqueue(report(kDay1, "Fixed plan")));
    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay1});
    QVERIFY(outbox.isRetryScheduled());
    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));
    h.clock.advance(59999);
    // The clock stands 1 ms short of the retry. A send started too early needs real time to reach
    // the server, and this wait gives it that time before the count is checked.
    QTest::qWait(20);
    QCOMPARE(sends(h.server), 1);
    h.clock.advance(1);
    QTRY_COMPARE(sends(h.server), 2);
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
    QCOMPARE(h.server.last().json().toObject()["planTomorrow"].toString(), QStringLiteral("Fixed plan"));
}

void tst_StateOutbox::startsAPassWhenBuiltWithReportsWaiting()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    h.local->enqueue(h.here("e1"), report(kDay2));
    // A flagged row next to a sendable one: the pass at start must send kDay1 and pass over kDay2.
    // No flush() is called, so the send comes from building the outbox.
    h.local->markFailed(h.here("e1"), kDay2, "Refused earlier");
    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));

    QCOMPARE(daysOf(c.read(outboxProvider)), (QStringList{kDay1, kDay2 + "!"}));
    QTRY_COMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay2 + "!"});
    QCOMPARE(sentDays(h.server), QStringList{kDay1});
}

void tst_StateOutbox::timerRunsWhileASendableReportWaits()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    h.server.on("PUT", putPath(kDay1), answerFor("503", kDay1));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QTRY_COMPARE(sends(h.server), 1); // the pass at start
    QTRY_VERIFY(!outbox.isBusy());
    for (int pass = 2; pass <= 4; ++pass) {
        h.clock.advance(60000);
        QTRY_COMPARE(sends(h.server), pass);
        // The pass has to end before the clock moves on. A tick during a running pass could join
        // it instead of causing a send of its own, and the count would fall behind.
        QTRY_VERIFY(!outbox.isBusy());
    }
    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));
    h.clock.advance(60000);
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
    QVERIFY(!outbox.isRetryScheduled());
    h.clock.advance(5 * 60000);
    // One send at start, three from the loop and the accepted one make five. The five further
    // minutes add none, since nothing waits any more.
    QCOMPARE(sends(h.server), 5);
}

void tst_StateOutbox::twoFlushesRunOnePass()
{
    StateHarness h;
    for (const QString &day : {kDay1, kDay2, kDay3}) {
        h.local->enqueue(h.here("e1"), report(day));
        Reply slow = answerFor("ok", day);
        // Three delayed answers make the pass last 150 ms or more, so both flushes below come
        // while it is under way.
        slow.delayMs = 50;
        h.server.on("PUT", putPath(day), slow);
    }
    // Nothing waits at build time, so no pass starts by itself.
    auto &c = h.start({StateHarness::fixedSession(SessionState{h.server.url(), std::nullopt, std::nullopt, false})});
    await(c.future(sessionProvider));
    c.read(outboxProvider);
    c.notifier(sessionProvider).setData(h.signedInAs(employeeAccount())); // the sign-in starts one pass
    auto &outbox = c.notifier(outboxProvider);
    QSignalSpy delivered(&outbox, &OutboxController::delivered);
    runDetached(nullptr, outbox.flush());
    await(outbox.flush());
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
    // Leaves time for a second pass to show itself as repeated days or a second signal.
    QTest::qWait(100);
    QCOMPARE(sentDays(h.server), (QStringList{kDay1, kDay2, kDay3}));
    QCOMPARE(delivered.size(), 1);
}

void tst_StateOutbox::newerCopyQueuedDuringTheSendIsKept_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("listLoads"); // the server's copy changed: the report list is fetched again
    // The screen's own load is the first. An accepted send changes the server's copy and adds a
    // reload, while a refusal changes nothing there and adds none.
    QTest::newRow("older copy accepted") << "ok" << 2;
    QTest::newRow("older copy refused") << "refused" << 1;
}

void tst_StateOutbox::newerCopyQueuedDuringTheSendIsKept()
{
    QFETCH(QString, answer);
    QFETCH(int, listLoads);
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1, "Old plan"));
    Reply slow = answerFor(answer, kDay1);
    slow.delayMs = 200;
    h.server.on("PUT", putPath(kDay1), slow);
    h.server.on("GET", "/api/me/reports", jsonReply(200, R"({"reports":[]})"));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    int loads = 0;
    // Counts finished loads alone. A reload may still carry the earlier value while it is loading,
    // and counting that would make one reload look like two.
    c.watch(this, myReportsProvider,
            [&](const AsyncValue<QList<DprReport>> &v) { loads += v.hasValue() && !v.isLoading(); });
    QSignalSpy delivered(&outbox, &OutboxController::delivered);

    QVERIFY(h.server.waitForRequests(1)); // the start-up pass is sending the old copy
    QVERIFY(outbox.isBusy());
    QVERIFY(outbox.enqueue(report(kDay1, "New plan")));
    QTRY_VERIFY(!outbox.isBusy());

    const QList<OutboxItem> left = h.local->outbox(h.here("e1"));
    // The answer belongs to the old copy, so it may neither remove the newer row nor put its
    // refusal on it. The new plan stays queued without an error and keeps the timer running.
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().input.planTomorrow, QStringLiteral("New plan"));
    QCOMPARE(left.first().lastError, std::nullopt);
    QCOMPARE(c.read(outboxProvider), left);
    // Nothing is announced even when the old copy was accepted, because the day still has a report
    // waiting.
    QCOMPARE(delivered.size(), 0);
    QVERIFY(outbox.isRetryScheduled());
    QTRY_COMPARE(loads, listLoads);
    QTest::qWait(50);
    // Checked again after a pause, as QTRY_COMPARE stops at the first match and would miss one
    // load too many.
    QCOMPARE(loads, listLoads);
}

void tst_StateOutbox::claimedDayIsLeftToTheEditor()
{
    StateHarness h;
    for (const QString &day : {kDay1, kDay2}) {
        h.local->enqueue(h.here("e1"), report(day));
        h.server.on("PUT", putPath(day), answerFor("ok", day));
    }
    // Signed out at first, so that the claim is taken before any pass can reach kDay1. The sign-in
    // below then starts a pass that must leave that day out.
    auto &c = h.start({StateHarness::fixedSession(SessionState{h.server.url(), std::nullopt, std::nullopt, false})});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    c.read(outboxProvider);
    OutboxDayClaim claim = await(outbox.claimDay(kDay1));
    c.notifier(sessionProvider).setData(h.signedInAs(employeeAccount()));
    QTRY_COMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay1});
    QTRY_VERIFY(!outbox.isBusy());
    QCOMPARE(sentDays(h.server), QStringList{kDay2});

    claim.release();
    await(outbox.flush());
    // kDay1 comes last although it was queued first: it went out only once the claim had been
    // released.
    QCOMPARE(sentDays(h.server), (QStringList{kDay2, kDay1}));
    QVERIFY(c.read(outboxProvider).isEmpty());
}

void tst_StateOutbox::claimWaitsForASendUnderWay()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    Reply slow = answerFor("ok", kDay1);
    slow.delayMs = 200;
    h.server.on("PUT", putPath(kDay1), slow);
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QVERIFY(h.server.waitForRequests(1));

    bool claimed = false;
    runDetached(nullptr, outbox.claimDay(kDay1),
                std::function<void(OutboxDayClaim)>([&](OutboxDayClaim) { claimed = true; }));
    // Well inside the 200 ms the answer takes, so the claim must still be pending.
    QTest::qWait(50);
    QVERIFY(!claimed); // the pass's send of that day is still on its way
    QTRY_VERIFY(claimed);
    // Read without waiting: by the time the claim is granted, the finished send has already taken
    // the row off the list.
    QVERIFY(c.read(outboxProvider).isEmpty());
}

void tst_StateOutbox::signOutEmptiesTheListWithoutAnnouncing()
{
    StateHarness h;
    h.server.on("POST", "/api/auth/logout", jsonReply(200, "{}"));
    // Offline, so that the report stays queued.
    const QUrl offline(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    const LocalAccount e1{offline.toString(), QStringLiteral("e1")};
    const LocalAccount e2{offline.toString(), QStringLiteral("e2")};
    h.local->enqueue(e1, report(kDay1));
    // Same server, different account. It must neither appear in e1's list nor be touched by e1's
    // sign-out.
    h.local->enqueue(e2, report(kDay2));
    auto &c = h.start({StateHarness::fixedSession(SessionState{offline, kToken, employeeAccount(), false})});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QSignalSpy delivered(&outbox, &OutboxController::delivered);
    QList<OutboxItem> shown;
    c.watch(this, outboxProvider, [&](const QList<OutboxItem> &items) { shown = items; });
    QCOMPARE(daysOf(shown), QStringList{kDay1}); // never another account's
    QTRY_VERIFY(!outbox.isBusy());
    QVERIFY(outbox.isRetryScheduled());

    await(c.notifier(sessionProvider).signOut());
    QVERIFY(shown.isEmpty());
    QVERIFY(!outbox.isRetryScheduled());
    // The list becomes empty here because the account left, not because reports were filed, so
    // there must be no delivered signal.
    QCOMPARE(delivered.size(), 0);
    QCOMPARE(h.local->outbox(e1).size(), 1); // kept for the next sign-in
    QCOMPARE(h.local->outbox(e2).size(), 1);
}

void tst_StateOutbox::staffAndSignedOutHaveNoOutbox()
{
    for (const SessionState &session : {SessionState{QUrl("http://127.0.0.1:1"), kToken, staffAccount(), false},
                                        SessionState{QUrl("http://127.0.0.1:1"), std::nullopt, std::nullopt, false}}) {
        StateHarness h;
        // For the staff session this row matches both server and account, so only the role keeps
        // it from being shown and sent.
        h.local->enqueue(h.here("s1"), report(kDay1));
        SessionState s = session;
        // The port in the loop's list is only there to build the sessions. The harness's server
        // exists from here on, and using it lets the test see any request that should not be made.
        s.server = h.server.url();
        auto &c = h.start({StateHarness::fixedSession(s)});
        await(c.future(sessionProvider));
        auto &outbox = c.notifier(outboxProvider);
        QVERIFY(c.read(outboxProvider).isEmpty());
        await(outbox.flush());
        QVERIFY(!outbox.enqueue(report(kDay2)));
        h.clock.advance(120000);
        QTest::qWait(20);
        // Counts requests of every method after two retry periods, so reading a day would fail
        // this as well as sending it.
        QCOMPARE(h.server.count(), 0);
        QVERIFY(!outbox.isRetryScheduled());
        QCOMPARE(h.local->outbox(h.here("s1")).size(), 1);
    }
}

void tst_StateOutbox::enqueueSaysWhetherItStored()
{
    StateHarness h;
    const QUrl offline(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    auto &c = h.start({StateHarness::fixedSession(SessionState{offline, kToken, employeeAccount(), false})});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);

    const LocalAccount e1{offline.toString(), QStringLiteral("e1")};
    // The second argument names who wrote the report. It does not match the signed-in e1, so the
    // report is turned down and stored under neither account. Without that argument, as for kDay2
    // below, the signed-in account is used.
    QVERIFY(!outbox.enqueue(report(kDay1), QStringLiteral("e2"))); // written by someone else
    QVERIFY(h.local->outbox(e1).isEmpty());
    QVERIFY(h.local->outbox(LocalAccount{offline.toString(), QStringLiteral("e2")}).isEmpty());
    QVERIFY(outbox.enqueue(report(kDay1), QStringLiteral("e1")));
    QVERIFY(outbox.enqueue(report(kDay2)));
    QCOMPARE(daysOf(c.read(outboxProvider)), (QStringList{kDay1, kDay2}));

    outbox.discard(kDay1);
    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay2});
    QCOMPARE(daysOf(h.local->outbox(e1)), QStringList{kDay2});
}

// The editor filed the day itself, and the full disk cannot remove the row
// that waited: it no longer waits (nothing says so, nothing sends it) and it
// goes once there is room.
void tst_StateOutbox::filedRowTheDiskCannotRemove()
{
    StateHarness h;
    // The other day waits on: the server is busy.
    h.server.on("PUT", "/api/me/reports/" + kDay2.toUtf8(), Reply::json(503, QJsonObject{}));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QVERIFY(outbox.enqueue(report(kDay1)));
    QVERIFY(outbox.enqueue(report(kDay2)));
    QTRY_VERIFY(!outbox.isBusy());
    // Comes after both enqueue() calls, which could not write to a full store. The filling rows
    // belong to another account, so the lists read below do not contain them.
    fillLocalStore(*h.local);
    refuseOutboxRemovals(*h.local);

    outbox.discard(kDay1);
    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay2});
    // The store still has both rows while the shown list has only kDay2. From here on the outbox
    // itself must remember that kDay1 is done with.
    QCOMPARE(daysOf(h.local->outbox(h.here(QStringLiteral("e1")))), (QStringList{kDay1, kDay2}));
    h.server.clear();
    await(outbox.flush());
    QVERIFY(!sentDays(h.server).contains(kDay1));
    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay2});

    roomAgain(*h.local);
    // With room again, this pass must also carry out the removal that failed, still without
    // sending the day.
    await(outbox.flush());
    QVERIFY(!sentDays(h.server).contains(kDay1));
    QVERIFY(!daysOf(h.local->outbox(h.here(QStringLiteral("e1")))).contains(kDay1));
}

void tst_StateOutbox::deliveringPassReloadsTheReportList()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    // The server holds its answer to the send long enough for the screen's own
    // first load to settle, so the one reload that follows is the delivery's.
    Reply accepted = answerFor("ok", kDay1);
    accepted.delayMs = 1500;
    h.server.on("PUT", putPath(kDay1), accepted);
    h.server.on("GET", "/api/me/reports", jsonReply(200, R"({"reports":[]})"));
    auto &c = h.start({StateHarness::fixedSession(SessionState{h.server.url(), std::nullopt, std::nullopt, false})});
    await(c.future(sessionProvider));
    c.read(outboxProvider);
    c.notifier(sessionProvider).setData(h.signedInAs(employeeAccount()));
    QObject screen;
    int loads = 0;
    c.watch(&screen, myReportsProvider, [&](const AsyncValue<QList<DprReport>> &v) {
        if (v.hasValue() && !v.isLoading())
            ++loads;
    });
    QTRY_COMPARE(loads, 1);
    QVERIFY(!c.read(outboxProvider).isEmpty());
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
    QTRY_COMPARE(loads, 2);
    int gets = 0;
    // The exact path leaves out the read of a single day, which has the date after it. Two
    // requests for two counted loads show that each load went to the server.
    for (const RecordedRequest &r : h.server.requests())
        gets += r.method == "GET" && r.path == "/api/me/reports";
    QCOMPARE(gets, 2);
}

void tst_StateOutbox::rowsOfAnotherServerAreLeftAlone()
{
    // The same account id on two servers: only this server's report goes to it.
    StateHarness h;
    TestServer other;
    const LocalAccount elsewhere{other.url().toString(), QStringLiteral("e1")};
    // Shares account id and day range with the harness's rows but not the server address. The
    // distinct plan shows at the end that the row itself was kept.
    h.local->enqueue(elsewhere, report(kDay1, QStringLiteral("For the other company")));
    h.local->enqueue(elsewhere, report(kDay3));
    h.local->enqueue(h.here("e1"), report(kDay2));
    h.server.on("PUT", putPath(kDay2), answerFor("ok", kDay2));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);

    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay2});
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
    QTRY_VERIFY(!outbox.isBusy());
    // Neither day is queued for this server. Discarding by date must stay within the current
    // server and leave the other one's rows in place.
    outbox.discard(kDay1);
    outbox.discard(kDay3);

    QCOMPARE(sentDays(h.server), QStringList{kDay2});
    QCOMPARE(other.count(), 0);
    QCOMPARE(daysOf(h.local->outbox(elsewhere)), (QStringList{kDay1, kDay3}));
    QCOMPARE(h.local->outbox(elsewhere).first().input.planTomorrow, QStringLiteral("For the other company"));
}

void tst_StateOutbox::stalledSendEndsThePassAndTheNextOneSends()
{
    StateHarness h;
    h.local->enqueue(h.here("e1"), report(kDay1));
    Reply stalled = answerFor("ok", kDay1);
    // The answer stops after 5 bytes with the connection left open, so only the response limit can
    // end the wait. That limit is overridden to 300 ms below to keep the test short.
    stalled.stallAfterBytes = 5;
    h.server.on("PUT", putPath(kDay1), stalled);
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount())),
                       responseLimitProvider.overrideWithValue(std::chrono::milliseconds(300))});
    await(c.future(sessionProvider));
    auto &outbox = c.notifier(outboxProvider);
    QTRY_COMPARE(sends(h.server), 1);

    // The stalled send fails as too slow; the report stays queued and the pass ends.
    QTRY_VERIFY_WITH_TIMEOUT(!outbox.isBusy(), 5000);
    QCOMPARE(daysOf(c.read(outboxProvider)), QStringList{kDay1});
    QVERIFY(outbox.isRetryScheduled());

    h.server.on("PUT", putPath(kDay1), answerFor("ok", kDay1));
    // The limit ran in real time, but the retry follows the stepping clock: 60 s here start the
    // next pass, which meets the new answer.
    h.clock.advance(60000);
    QTRY_COMPARE(sends(h.server), 2);
    QTRY_VERIFY(c.read(outboxProvider).isEmpty());
}

// Supplies main() with the application object the event loop needs. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_StateOutbox)
#include "tst_state_outbox.moc"
