// A write whose answer never came, against a real server that finishes it
// late: the layer checks on its schedule and ends knowing what the server
// did, and never does the write twice.

#include "AsyncTest.h"
#include "FakeClock.h"
#include "LateWrites.h"
#include "TestServer.h"
#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "widgets/LateWrite.h"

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
    QObject page;
    int checkingSaid = 0;

    Fixture() { holds(false); }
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

    // Starts the write; its outcome lands in `out` when it ends.
    void start(std::optional<WriteOutcome<QJsonObject>> &out)
    {
        auto run = [](QPointer<QObject> p, CheckedWrite<QJsonObject> w,
                      std::optional<WriteOutcome<QJsonObject>> &o) -> QCoro::Task<void> {
            auto writing = writeChecked(p, std::move(w));
            o = co_await std::move(writing);
        };
        run(&page, closing(), out);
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
        QTest::addColumn<QString>("server"); // on time, late, dropped, too late, refused
        QTest::addColumn<int>("end");        // WriteEnd
        QTest::addColumn<bool>("checking");
        QTest::addColumn<int>("applied");
        QTest::addColumn<qint64>("endsAfterMs"); // on the fake clock, from the loss
        QTest::newRow("answered") << u"on time"_s << int(WriteEnd::answered) << false << 1 << qint64(0);
        // Done 5 s after the client gave up: the check at 2 s sees nothing,
        // the one at 7 s sees it done.
        QTest::newRow("done late") << u"late"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000);
        QTest::newRow("connection dropped, done late")
            << u"dropped"_s << int(WriteEnd::confirmed) << true << 1 << qint64(7000);
        // Done only after the bound: the layer says it could not confirm.
        QTest::newRow("done after the bound")
            << u"too late"_s << int(WriteEnd::unconfirmed) << true << 0 << qint64(77000);
        QTest::newRow("refused") << u"refused"_s << int(WriteEnd::refused) << false << 0 << qint64(0);
    }
    void outcomes()
    {
        QFETCH(QString, server);
        QFETCH(int, end);
        QFETCH(bool, checking);
        QFETCH(int, applied);
        QFETCH(qint64, endsAfterMs);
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

    // A page that goes while checking stops: the write ends as gone at once,
    // and moving time on reads nothing more.
    void pageGoneStopsChecking()
    {
        auto f = std::make_unique<Fixture>();
        f->server.onWrite("POST", kWrite.toByteArray(), lateWrite([&f] { f->holds(true); }));
        auto *page = new QObject;
        std::optional<WriteOutcome<QJsonObject>> out;
        auto run = [](QPointer<QObject> p, CheckedWrite<QJsonObject> w,
                      std::optional<WriteOutcome<QJsonObject>> &o) -> QCoro::Task<void> {
            auto writing = writeChecked(p, std::move(w));
            o = co_await std::move(writing);
        };
        run(page, f->closing(), out);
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
