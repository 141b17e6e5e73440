// A write whose answer never came, against a real server that finishes it
// late: the layer checks on its schedule and ends knowing what the server
// did, and never does the write twice.

#include "AsyncTest.h"
#include "FakeClock.h"
#include "LateWrites.h"
#include "TestServer.h"
#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "platform/providers/Providers.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView kWrite = "/api/things/7/close";

// A server holding one thing whose "closed" flag the write sets.
struct Fixture
{
    FakeClock clock;
    ScopedClock use{clock};
    TestServer server;
    HttpClient http;
    std::shared_ptr<const ApiClient> api =
        std::make_shared<const ApiClient>(server.url(), u"tok"_s, &http, kShortClientLimit);
    // The session's writes are kept by its container: each page below it
    // shares them.
    ProviderContainer container;
    QObject page;
    int checkingSaid = 0;

    Fixture()
    {
        container.attachTo(&page);
        holds(false);
    }
    WriteLedger &ledger() { return *container.read(writeLedgerProvider); }
    void holds(bool closed) { server.on("GET", "/api/things/7", Reply::json(200, QJsonObject{{u"closed"_s, closed}})); }
    int writes() const { return server.requestCount("POST", QString::fromLatin1(kWrite)); }
    int applied() const { return server.applied("POST", kWrite.toByteArray()); }

    CheckedWrite<QJsonObject> closing()
    {
        CheckedWrite<QJsonObject> w;
        w.key = u"close 7"_s;
        w.send = [api = api] { return api->send("POST", u"/api/things/7/close"_s, QJsonObject{}); };
        w.effectShows = [api = api]() -> QCoro::Task<bool> {
            auto reading = api->send("GET", u"/api/things/7"_s);
            const QJsonObject thing = co_await std::move(reading);
            co_return thing.value(u"closed"_s).toBool();
        };
        w.onChecking = [this] { ++checkingSaid; };
        return w;
    }

    // Starts the write from `from` (the page when none); its outcome lands
    // in `out` when it ends.
    void start(std::optional<WriteOutcome<QJsonObject>> &out, QObject *from = nullptr)
    {
        auto run = [](QPointer<QObject> p, CheckedWrite<QJsonObject> w,
                      std::optional<WriteOutcome<QJsonObject>> &o) -> QCoro::Task<void> {
            auto writing = writeChecked(p, std::move(w));
            o = co_await std::move(writing);
        };
        run(from ? from : &page, closing(), out);
    }
    // A page of the same session, built after the first.
    std::unique_ptr<QObject> anotherPage()
    {
        auto other = std::make_unique<QObject>();
        container.attachTo(other.get());
        return other;
    }
};

} // namespace

class tst_LateWrite : public QObject
{
    Q_OBJECT

private slots:
    // Each way a write can go: what the layer ends with, whether the page was
    // told it checks, and how often the write reached and was done by the server.
    void outcomes_data()
    {
        QTest::addColumn<QString>("server"); // on time, late, dropped, too late, refused, gateway 50x
        QTest::addColumn<int>("end");        // WriteEnd
        QTest::addColumn<bool>("checking");
        QTest::addColumn<int>("applied");
        QTest::addColumn<qint64>("endsAfterMs"); // on the fake clock, from the loss
        QTest::addColumn<bool>("late");          // the answer was lost to time, not to a cut connection
        QTest::newRow("answered") << u"on time"_s << int(WriteEnd::answered) << false << 1 << qint64(0) << false;
        // Done 5 s after the client gave up: the check at 2 s sees nothing,
        // the one at 7 s sees it done.
        QTest::newRow("done late") << u"late"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000) << true;
        QTest::newRow("connection dropped, done late")
            << u"dropped"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000) << false;
        // Done only after the bound: the layer says it could not confirm.
        QTest::newRow("done after the bound")
            << u"too late"_s << int(WriteEnd::unconfirmed) << true << 0 << qint64(77000) << true;
        QTest::newRow("refused") << u"refused"_s << int(WriteEnd::refused) << false << 0 << qint64(0) << false;
        // A gateway gave up on the server, which went on and did it: checked
        // like a lost answer, never refused.
        QTest::newRow("gateway timed out, done late")
            << u"gateway 504"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000) << true;
        QTest::newRow("bad gateway, done late")
            << u"gateway 502"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000) << false;
    }
    void outcomes()
    {
        QFETCH(QString, server);
        QFETCH(int, end);
        QFETCH(bool, checking);
        QFETCH(int, applied);
        QFETCH(qint64, endsAfterMs);
        QFETCH(bool, late);
        Fixture f;
        auto close = [&f] { f.holds(true); };
        if (server == u"on time"_s)
            f.server.onWrite("POST", kWrite.toByteArray(), writeOnce(close, Reply::json(200, QJsonObject{})));
        else if (server == u"late"_s)
            f.server.onWrite("POST", kWrite.toByteArray(), lateWrite(close));
        else if (server == u"dropped"_s)
            f.server.onWrite("POST", kWrite.toByteArray(), droppedWrite(close));
        else if (server == u"too late"_s)
            f.server.onWrite("POST", kWrite.toByteArray(), lateWrite(close, 120000));
        else if (server.startsWith(u"gateway"_s))
            f.server.onWrite("POST", kWrite.toByteArray(), gatewayWrite(close, server.right(3).toInt()));
        else
            f.server.on("POST", kWrite.toByteArray(), alreadyDone(u"Thing 7 is archived."_s));

        std::optional<WriteOutcome<QJsonObject>> out;
        f.start(out);
        QVERIFY(QTest::qWaitFor([&] { return out.has_value() || f.checkingSaid > 0; }, 20000));
        const qint64 lostAt = f.clock.monotonicMicros() / 1000;
        QVERIFY(checkUntil(f.clock, [&] { return out.has_value(); }));
        QCOMPARE(int(out->end), end);
        QCOMPARE(f.checkingSaid > 0, checking);
        QCOMPARE(f.clock.monotonicMicros() / 1000 - lostAt, endsAfterMs);
        QCOMPARE(f.writes(), 1);
        QCOMPARE(f.applied(), applied);
        if (out->end == WriteEnd::refused)
            QVERIFY(writeConflicted(out->error));
        QCOMPARE(bool(out->value), out->end == WriteEnd::answered);
        // How the answer was lost stays with the outcome, a confirmed one too.
        QCOMPARE(bool(out->loss), checking);
        QCOMPARE(writeAnswerLate(out->loss), late);
        QVERIFY(!writeRunning(&f.page, u"close 7"_s));
    }

    // After a loss that was never confirmed, trying again reads first: done
    // meanwhile, nothing is sent; not done, it is sent, and a 409 that says
    // our own write got there meanwhile is checked, not shown.
    void retryAfterTheBound_data()
    {
        QTest::addColumn<bool>("doneBeforeRetry");
        QTest::addColumn<int>("writes");
        QTest::newRow("done before the retry") << true << 1;
        QTest::newRow("finished by the retry, which gets 409") << false << 2;
    }
    void retryAfterTheBound()
    {
        QFETCH(bool, doneBeforeRetry);
        QFETCH(int, writes);
        Fixture f;
        f.server.onWrite("POST", kWrite.toByteArray(),
                         lateWrite([&f] { f.holds(true); }, doneBeforeRetry ? 80000 : 300000,
                                   alreadyDone(u"Thing 7 is already closed."_s)));
        std::optional<WriteOutcome<QJsonObject>> first;
        f.start(first);
        QVERIFY(waitForLoss(f.server, "POST", kWrite.toByteArray()));
        QVERIFY(checkUntil(f.clock, [&] { return first.has_value(); }));
        QCOMPARE(int(first->end), int(WriteEnd::unconfirmed));
        f.clock.advance(5000);
        std::optional<WriteOutcome<QJsonObject>> again;
        f.start(again);
        QVERIFY(QTest::qWaitFor([&] { return again.has_value(); }, 20000));
        QCOMPARE(int(again->end), int(WriteEnd::confirmed));
        // Confirmed on the earlier try's loss, which was one of time.
        QVERIFY(writeAnswerLate(again->loss));
        QCOMPARE(f.writes(), writes);
        QCOMPARE(f.applied(), 1);
    }

    // A 409 on a first try is the server's refusal, whatever it holds.
    void conflictWithoutLossIsRefused()
    {
        Fixture f;
        f.holds(true);
        f.server.on("POST", kWrite.toByteArray(), alreadyDone(u"Thing 7 is already closed."_s));
        std::optional<WriteOutcome<QJsonObject>> out;
        f.start(out);
        QVERIFY(QTest::qWaitFor([&] { return out.has_value(); }, 20000));
        QCOMPARE(int(out->end), int(WriteEnd::refused));
    }

    // While a write is being checked, the same write sends nothing.
    void sameWriteWhileCheckingSendsNothing()
    {
        Fixture f;
        f.server.onWrite("POST", kWrite.toByteArray(), lateWrite([&f] { f.holds(true); }));
        std::optional<WriteOutcome<QJsonObject>> first;
        f.start(first);
        QVERIFY(waitForLoss(f.server, "POST", kWrite.toByteArray()));
        QVERIFY(writeRunning(&f.page, u"close 7"_s));
        std::optional<WriteOutcome<QJsonObject>> second;
        f.start(second);
        QVERIFY(second.has_value());
        QCOMPARE(int(second->end), int(WriteEnd::busy));
        QVERIFY(checkUntil(f.clock, [&] { return first.has_value(); }));
        QCOMPARE(int(first->end), int(WriteEnd::confirmed));
        QCOMPARE(f.writes(), 1);
    }

    // A page that goes while checking hears `gone` at once, but the check is
    // the write's: it goes on for the session, and a page built again finds
    // it running (the same write sends nothing) or ended as the server did it.
    // A send after a loss never confirmed reads first, from any page.
    void checkOutlivesThePage_data()
    {
        QTest::addColumn<int>("lateMs");     // when the server does the write, after the loss
        QTest::addColumn<bool>("whileRuns"); // the new page sends while the check still runs
        QTest::addColumn<int>("ledgerEnd");  // WriteEnd the session keeps for it
        QTest::addColumn<int>("againEnd");   // WriteEnd of the new page's send
        // The new page's press sends nothing: it waits for the write's outcome.
        QTest::newRow("sent again while checking")
            << kLateBy << true << int(WriteEnd::confirmed) << int(WriteEnd::confirmed);
        QTest::newRow("confirmed, then sent again")
            << kLateBy << false << int(WriteEnd::confirmed) << int(WriteEnd::answered);
        QTest::newRow("not seen within the bound, done before the send again")
            << 80000 << false << int(WriteEnd::unconfirmed) << int(WriteEnd::confirmed);
    }
    void checkOutlivesThePage()
    {
        QFETCH(int, lateMs);
        QFETCH(bool, whileRuns);
        QFETCH(int, ledgerEnd);
        QFETCH(int, againEnd);
        Fixture f;
        // A repeat once done is done again (a second reply): it must not reach the server.
        f.server.onWrite("POST", kWrite.toByteArray(), lateWrite([&f] { f.holds(true); }, lateMs));
        auto page = f.anotherPage();
        std::optional<WriteOutcome<QJsonObject>> first;
        f.start(first, page.get());
        QVERIFY(waitForLoss(f.server, "POST", kWrite.toByteArray()));
        f.clock.advance(2000);
        QVERIFY(waitForChecks());
        page.reset();
        QVERIFY(!first.has_value()); // resumed from the event loop, not inside the destructor
        QTRY_VERIFY(first.has_value());
        QCOMPARE(int(first->end), int(WriteEnd::gone));

        auto back = f.anotherPage();
        QVERIFY(writeRunning(back.get(), u"close 7"_s));
        QVERIFY(f.ledger().lost(u"close 7"_s));
        std::optional<WriteOutcome<QJsonObject>> again;
        if (whileRuns) {
            f.start(again, back.get());
            QVERIFY(!again.has_value());
            QCOMPARE(f.checkingSaid, 2); // the new page says it checks too
        }
        QVERIFY(checkUntil(f.clock, [&] { return !f.ledger().running(u"close 7"_s); }));
        if (whileRuns)
            QVERIFY(again.has_value());
        QCOMPARE(int(*f.ledger().lastEnd(u"close 7"_s)), ledgerEnd);
        QCOMPARE(f.ledger().lost(u"close 7"_s), ledgerEnd == int(WriteEnd::unconfirmed));
        if (!whileRuns) {
            f.clock.advance(10000);
            QVERIFY(waitForChecks());
            if (ledgerEnd == int(WriteEnd::confirmed)) // seen done: this one is a new write, answered
                f.server.onWrite("POST", kWrite.toByteArray(),
                                 writeOnce([&f] { f.holds(true); }, Reply::json(200, QJsonObject{})));
            f.start(again, back.get());
            QVERIFY(QTest::qWaitFor([&] { return again.has_value(); }, 20000));
        }
        QCOMPARE(int(again->end), againEnd);
        // Once after the first send; once more only for a write seen done,
        // whose next send is a new write.
        QCOMPARE(f.writes(), againEnd == int(WriteEnd::answered) ? 2 : 1);
        QCOMPARE(f.applied(), 1); // by the route as last scripted
    }

    // Signing out ends every check of the session at once: the page hears
    // `gone`, nothing is kept, and moving time on reads nothing more.
    void endingTheSessionEndsTheChecks()
    {
        Fixture f;
        f.server.onWrite("POST", kWrite.toByteArray(), lateWrite([&f] { f.holds(true); }));
        std::optional<WriteOutcome<QJsonObject>> out;
        f.start(out);
        QVERIFY(waitForLoss(f.server, "POST", kWrite.toByteArray()));
        QVERIFY(f.ledger().anyRunning());
        f.ledger().endAll();
        QVERIFY(!writeRunning(&f.page, u"close 7"_s));
        QVERIFY(!f.ledger().lost(u"close 7"_s));
        QTRY_VERIFY(out.has_value());
        QCOMPARE(int(out->end), int(WriteEnd::gone));
        const int reads = f.server.requestCount("GET", u"/api/things/7"_s);
        const auto before = writeCheckCounts();
        f.clock.advance(100000);
        QVERIFY(waitForChecks());
        QCOMPARE(writeCheckCounts().begun, before.begun);
        QCOMPARE(f.server.requestCount("GET", u"/api/things/7"_s), reads);
        QCOMPARE(f.checkingSaid, 1);
        // Another account's session starts clean: the same write is sent.
        f.ledger().follow(u"another"_s);
        std::optional<WriteOutcome<QJsonObject>> next;
        f.server.on("POST", kWrite.toByteArray(), Reply::json(200, QJsonObject{}));
        f.start(next);
        QVERIFY(QTest::qWaitFor([&] { return next.has_value(); }, 20000));
        QCOMPARE(int(next->end), int(WriteEnd::answered));
    }

    // A page outside any session keeps its writes to itself: they end with it.
    void pageOutsideASessionStopsWithIt()
    {
        auto f = std::make_unique<Fixture>();
        f->server.onWrite("POST", kWrite.toByteArray(), lateWrite([&f] { f->holds(true); }));
        auto *page = new QObject;
        std::optional<WriteOutcome<QJsonObject>> out;
        f->start(out, page);
        QVERIFY(waitForLoss(f->server, "POST", kWrite.toByteArray()));
        f->clock.advance(2000);
        QVERIFY(waitForChecks());
        delete page;
        QVERIFY(!out.has_value()); // resumed from the event loop, not inside the destructor
        QTRY_VERIFY(out.has_value());
        QCOMPARE(int(out->end), int(WriteEnd::gone));
        const auto before = writeCheckCounts();
        f->clock.advance(100000);
        QVERIFY(waitForChecks());
        QCOMPARE(writeCheckCounts().begun, before.begun);
    }
};

QTEST_MAIN(tst_LateWrite)
#include "tst_late_write.moc"
