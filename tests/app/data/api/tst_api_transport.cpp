#include "data/api/ApiClient.h"
#include "data/api/CallFailure.h"
#include "data/api/CurlSession.h"

#include "AsyncTest.h"
#include "FakeClock.h"
#include "TestServer.h"
#include "data/api/HttpClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <limits>

#include <memory>
#include <optional>
#include <thread>

Q_DECLARE_METATYPE(vuv::test::Reply)
Q_DECLARE_METATYPE(std::exception_ptr)

using namespace vuv;
using namespace vuv::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kUnreachable = u"Can't reach the server. Check your connection."_s;
const QString kTooSlow = u"The server took too long to respond."_s;
const QString kTooLarge = u"The server's answer is too large."_s;

// "ok", or the text of the NetworkError the call ended with.
QString outcomeOf(QCoro::Task<HttpAnswer> task, int timeoutMs = 10000)
{
    try {
        await(std::move(task), timeoutMs);
        return u"ok"_s;
    } catch (const NetworkError &e) {
        return e.message();
    }
}

// The same, telling whether any of the request went out: "not sent: <text>".
QString sentOutcomeOf(QCoro::Task<HttpAnswer> task)
{
    try {
        await(std::move(task), 10000);
        return u"ok"_s;
    } catch (const RequestNotSentError &e) {
        return u"not sent: "_s + e.message();
    } catch (const NetworkError &e) {
        return e.message();
    }
}

HttpCall call(QByteArray method, const QUrl &url, std::chrono::milliseconds limit = kResponseStartLimit,
              qint64 answerLimit = kAnswerSizeLimit)
{
    HttpCall c{std::move(method), url, u"token"_s, std::nullopt, limit, answerLimit};
    if (c.method != "GET" && c.method != "DELETE")
        c.body = QJsonObject{{"note", "once"}};
    return c;
}

int requestsTo(const TestServer &server, const QByteArray &path)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.rawPath == path ? 1 : 0;
    return n;
}

// Peak resident memory of this process, in bytes.
qint64 peakResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Sets proxy variables for one test and puts the previous ones back.
class ProxyEnvironment
{
public:
    explicit ProxyEnvironment(const QByteArray &proxy)
    {
        for (const char *name : kNames) {
            m_saved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy"})
            qputenv(name, proxy);
    }
    ~ProxyEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    static constexpr const char *kNames[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                             "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    QList<QPair<const char *, QByteArray>> m_saved;
};

} // namespace

class tst_ApiTransport : public QObject
{
    Q_OBJECT

    vuv::HttpClient m_http;

private slots:
    void droppedRequestIsSentOnce_data();
    void droppedRequestIsSentOnce();
    void getOnAClosedKeptAliveConnectionGoesOnceMore();
    void failureSaysWhetherTheRequestWentOut_data();
    void failureSaysWhetherTheRequestWentOut();
    void proxyOnlyForHttps_data();
    void proxyOnlyForHttps();
    void silenceIsBoundedWhereverItFalls_data();
    void silenceIsBoundedWhereverItFalls();
    void longUploadIsNotASilentServer();
    void wholeCallIsBounded_data();
    void wholeCallIsBounded();
    void steadyRateRule_data();
    void steadyRateRule();
    void callFailureKinds_data();
    void callFailureKinds();
    void answerSizeIsCapped_data();
    void answerSizeIsCapped();
    void defaultCapKeepsMemoryBounded();
    void callEndsWhenItsManagerGoesAway();
    void callEndsWhenItsScopeGoesAway_data();
    void callEndsWhenItsScopeGoesAway();
    void fullSinkPausesTheTransfer();
    void aFastAnswerIsTakenAPieceAtATime();
};

void tst_ApiTransport::droppedRequestIsSentOnce_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("keptAlive");
    for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        QTest::addRow("%s, fresh connection", method.constData()) << method << false;
        QTest::addRow("%s, kept-alive connection", method.constData()) << method << true;
    }
}

void tst_ApiTransport::droppedRequestIsSentOnce()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, keptAlive);

    TestServer server;
    server.on("GET", "/api/warm", Reply::json(200, QJsonObject{{"ok", true}}));
    server.onAny(Reply::dropConnection());
    if (keptAlive) {
        QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/warm"_s)))), u"ok"_s);
    }

    QCOMPARE(outcomeOf(exchangeJson(&m_http, call(method, server.url(u"/api/drop"_s)))), kUnreachable);
    // Anything sent again would arrive well within this.
    QTest::qWait(300);
    // Only a GET that met a closed kept-alive connection goes once more, on a
    // new connection; a drop there is the end of it.
    const bool again = keptAlive && method == "GET";
    QCOMPARE(requestsTo(server, "/api/drop"), again ? 2 : 1);
    if (again) {
        QCOMPARE(server.requests().at(1).connection, server.requests().at(0).connection);
        QVERIFY(server.requests().at(2).connection != server.requests().at(1).connection);
    }

    // The transport is not left broken by the drop.
    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/warm"_s)))), u"ok"_s);
    QCOMPARE(requestsTo(server, "/api/drop"), again ? 2 : 1);
}

void tst_ApiTransport::getOnAClosedKeptAliveConnectionGoesOnceMore()
{
    // The server closes the kept-alive connection just as the next GET
    // arrives, as one does when its idle time runs out at that moment.
    TestServer server;
    server.on("GET", "/api/warm", Reply::json(200, QJsonObject{{"ok", true}}));
    int flaky = 0;
    connect(&server, &TestServer::requestReceived, this, [&](const RecordedRequest &r) {
        if (r.rawPath == "/api/me")
            server.on("GET", "/api/me",
                      ++flaky == 1 ? Reply::dropConnection() : Reply::json(200, QJsonObject{{"name", "Asha"}}));
    });
    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/warm"_s)))), u"ok"_s);

    const HttpAnswer answer = await(exchangeJson(&m_http, call("GET", server.url(u"/api/me"_s))));

    QCOMPARE(answer.status, 200);
    QCOMPARE(decodeAnswerObject(answer).value(u"name"_s).toString(), u"Asha"_s);
    QCOMPARE(requestsTo(server, "/api/me"), 2);
    const QList<RecordedRequest> &seen = server.requests();
    QCOMPARE(seen.at(1).connection, seen.at(0).connection);
    QVERIFY(seen.at(2).connection != seen.at(1).connection);
}

void tst_ApiTransport::failureSaysWhetherTheRequestWentOut_data()
{
    QTest::addColumn<QString>("server"); // "none": nothing listens on the port
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome");

    Reply late = Reply::json(200, QJsonObject{{"ok", true}});
    late.delayMs = 60000;
    QTest::newRow("nothing listens") << u"none"_s << Reply() << u"not sent: "_s + kUnreachable;
    QTest::newRow("dropped after the request") << u"up"_s << Reply::dropConnection() << kUnreachable;
    QTest::newRow("no answer within the limit") << u"up"_s << late << kTooSlow;
    QTest::newRow("answered") << u"up"_s << Reply::json(200, QJsonObject{{"ok", true}}) << u"ok"_s;
    // The write reached the server (which did it and redirected); only the
    // next hop never left: the answer was lost, not the request.
    for (const int status : {307, 303}) {
        Reply moved = Reply::raw(status, QByteArray(), QByteArray());
        moved.headers.append({QByteArray("Location"), "/api/me/password/done"});
        moved.headers.append({QByteArray("Connection"), "close"});
        QTest::addRow("%d to the same origin, whose next hop cannot connect", status)
            << u"gone after answering"_s << moved << kUnreachable;
    }
}

// A write that never left cannot have been done, and needs no checking; one
// that went out and lost its answer may have been.
void tst_ApiTransport::failureSaysWhetherTheRequestWentOut()
{
    QFETCH(QString, server);
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);

    TestServer up;
    up.on("POST", "/api/me/password", reply);
    if (server == u"gone after answering")
        connect(&up, &TestServer::requestReceived, this, [&up] { up.stopListening(); });
    const QUrl url = server == u"none" ? QUrl(u"http://127.0.0.1:%1/api/me/password"_s.arg(TestServer::unusedPort()))
                                       : up.url(u"/api/me/password"_s);
    QCOMPARE(sentOutcomeOf(exchangeJson(&m_http, call("POST", url, 600ms))), outcome);
    QCOMPARE(requestsTo(up, "/api/me/password"), server == u"none" ? 0 : 1);
    QCOMPARE(up.count(), server == u"none" ? 0 : 1);
}

void tst_ApiTransport::proxyOnlyForHttps_data()
{
    QTest::addColumn<bool>("secure");
    QTest::newRow("plain http to a local server goes direct") << false;
    QTest::newRow("https goes through the proxy") << true;
}

void tst_ApiTransport::proxyOnlyForHttps()
{
    QFETCH(bool, secure);

    TestServer proxy;
    TestServer server(secure ? TestServer::Transport::Tls : TestServer::Transport::Plain);
    server.onAny(Reply::json(200, QJsonObject{{"ok", true}}));
    const ProxyEnvironment env("http://127.0.0.1:" + QByteArray::number(proxy.port()));

    const QString outcome = outcomeOf(exchangeJson(&m_http, call("POST", server.url(u"/api/auth/login"_s))));

    if (secure) {
        // The proxy is asked for a tunnel only; it refuses here, so the call fails.
        QCOMPARE(outcome, kUnreachable);
        QCOMPARE(proxy.count(), 1);
        QCOMPARE(proxy.last().method, QByteArray("CONNECT"));
        QCOMPARE(proxy.last().rawPath, "127.0.0.1:" + QByteArray::number(server.port()));
        QVERIFY(!proxy.last().hasHeader("authorization"));
        QCOMPARE(server.count(), 0);
    } else {
        QCOMPARE(outcome, u"ok"_s);
        QCOMPARE(proxy.count(), 0);
        QCOMPARE(server.count(), 1);
    }
}

void tst_ApiTransport::silenceIsBoundedWhereverItFalls_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome");

    const QByteArray body = R"({"items":[)" + QByteArray(200, ' ') + "]}";
    Reply noHeaders = Reply::raw(200, "application/json", body);
    noHeaders.delayMs = 60000;
    Reply noBody = Reply::raw(200, "application/json", body);
    noBody.bodyDelayMs = 60000;
    Reply stalledMidBody = Reply::raw(200, "application/json", body);
    stalledMidBody.stallAfterBytes = 20;
    // 1.5 s in all, never more than 100 ms without a byte.
    Reply slowButSteady = Reply::raw(200, "application/json", body);
    slowButSteady.chunkBytes = 14;
    slowButSteady.chunkDelayMs = 100;

    QTest::newRow("response never begins") << noHeaders << kTooSlow;
    QTest::newRow("headers, then no body") << noBody << kTooSlow;
    QTest::newRow("body stops halfway") << stalledMidBody << kTooSlow;
    QTest::newRow("slow body that keeps coming") << slowButSteady << u"ok"_s;
}

void tst_ApiTransport::silenceIsBoundedWhereverItFalls()
{
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);

    TestServer server;
    server.onAny(reply);
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/backup"_s), 600ms))), outcome);
    if (outcome == kTooSlow)
        QVERIFY2(clock.elapsed() < 5000, "the limit was not applied");
}

void tst_ApiTransport::longUploadIsNotASilentServer()
{
    // The server reads the 6 MiB body slowly (about 3.8 s), far past the
    // limit, and answers as soon as it has it all. The limit leaves room for a
    // busy machine's pauses between two chunks.
    TestServer server;
    server.setReadThrottle(64 * 1024, 40);
    server.onAny(Reply::json(200, QJsonObject{{"restored", true}}));
    HttpCall upload = call("POST", server.url(u"/api/backup/restore"_s), 1500ms);
    upload.body = QJsonObject{{"blob", QString(6 * 1024 * 1024, u'a')}};
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(outcomeOf(exchangeJson(&m_http, upload), 30000), u"ok"_s);

    QVERIFY2(clock.elapsed() > 1500, "the upload did not outlast the limit, so proves nothing");
    QCOMPARE(server.count(), 1);
    QVERIFY(server.last().body.size() > 6 * 1024 * 1024);
}

void tst_ApiTransport::wholeCallIsBounded_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<qint64>("minimumRate");
    QTest::addColumn<QString>("outcome");
    // The steady rate rule's grace in ms, with a rate no answer here keeps;
    // -1 keeps the default grace of minutes.
    QTest::addColumn<int>("graceMs");

    // A byte every 50 ms: never silent for the 600 ms limit, 10 s in all.
    Reply trickle = Reply::raw(200, "application/json", "{" + QByteArray(198, ' ') + "}");
    trickle.chunkBytes = 1;
    trickle.chunkDelayMs = 50;
    // 640 KiB at about 320 KiB/s: past the 1 s limit, far above the 32 KiB/s
    // the rate asks for.
    Reply large = Reply::raw(200, "application/json", "{" + QByteArray(640 * 1024 - 2, ' ') + "}");
    large.chunkBytes = 32 * 1024;
    large.chunkDelayMs = 100;

    // A never-ending answer, 8 KiB every 50 ms: always above the rate asked,
    // so every byte earns more time; only the steady rate rule ends it.
    Reply endless = Reply::raw(200, "application/json", "{\"rows\":[");
    endless.endless = true;
    endless.chunkBytes = 8 * 1024;
    endless.chunkDelayMs = 50;

    QTest::newRow("a trickle outlasts the limit") << trickle << qint64(32 * 1024) << kTooSlow << -1;
    QTest::newRow("a trickle, no rate asked") << trickle << qint64(0) << kTooSlow << -1;
    QTest::newRow("a large answer at a good rate") << large << qint64(32 * 1024) << u"ok"_s << -1;
    QTest::newRow("the same answer with no rate to earn time") << large << qint64(0) << kTooSlow << -1;
    QTest::newRow("never-ending, faster than the rate") << endless << qint64(32 * 1024) << kTooSlow << 1500;
}

void tst_ApiTransport::wholeCallIsBounded()
{
    QFETCH(Reply, reply);
    QFETCH(qint64, minimumRate);
    QFETCH(QString, outcome);
    QFETCH(int, graceMs);

    TestServer server;
    server.onAny(reply);
    HttpCall c = call("GET", server.url(u"/api/me"_s), 600ms);
    c.callLimit = 1000ms;
    c.minimumRate = minimumRate;
    // Room for the whole never-ending answer's time at this pace many times over.
    c.answerLimit = 512LL * 1024 * 1024;
    if (graceMs >= 0) {
        c.rateGrace = std::chrono::milliseconds(graceMs);
        c.rateWindow = 500ms;
        c.steadyRate = 1LL << 30;
    }
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(outcomeOf(exchangeJson(&m_http, c), 30000), outcome);
    if (outcome == kTooSlow)
        QVERIFY2(clock.elapsed() < 5000, "the call limit was not applied");
}

// The steady rate rule on the clock the test moves: a transfer that keeps
// the rate completes however long it takes, one that drips under it is cut
// once the grace has passed, and the server's silence while it works on the
// request before its answer is not counted against the rate. Scaled down:
// a grace of 2 s, a window of 1 s, 64 KiB/s.
void tst_ApiTransport::steadyRateRule_data()
{
    QTest::addColumn<Reply>("reply");
    // The call as every call of the client is made: its rate, window and
    // grace left as they are.
    QTest::addColumn<bool>("realRule");
    QTest::addColumn<QString>("outcome");

    // 4 KiB every 50 ms: 80 KiB/s, 640 KiB in 8 s.
    Reply steady = Reply::raw(200, "application/json", "{" + QByteArray(640 * 1024 - 2, ' ') + "}");
    steady.chunkBytes = 4 * 1024;
    steady.chunkDelayMs = 50;
    steady.onClock = true;
    // 2 KiB every 50 ms, never silent, never ending: 40 KiB/s.
    Reply dripping = Reply::raw(200, "application/json", "{\"rows\":[");
    dripping.endless = true;
    dripping.chunkBytes = 2 * 1024;
    dripping.chunkDelayMs = 50;
    dripping.onClock = true;
    // The steady answer after 5 s of the server's work.
    Reply thinking = steady;
    thinking.delayMs = 5000;
    // The same answer at a steady 40 KiB/s, under the rule's rate.
    Reply slow = steady;
    slow.chunkBytes = 2 * 1024;
    slow.body = slow.body.left(320 * 1024 - 1) + "}";

    // A real call's own rule, not scaled: 40 KiB a second, never ending, is
    // cut once its grace (5 minutes) has passed and a window under the rate
    // with it.
    Reply drippingLong = dripping;
    drippingLong.chunkBytes = 40 * 1024;
    drippingLong.chunkDelayMs = 1000;

    QTest::newRow("steady at a slow line's rate") << steady << false << u"ok"_s;
    QTest::newRow("dripping under the rate") << dripping << false << kTooSlow;
    QTest::newRow("steady, after the server's work") << thinking << false << u"ok"_s;
    QTest::newRow("steady, under the rate") << slow << false << kTooSlow;
    QTest::newRow("dripping under the rate, a real call's rule") << drippingLong << true << kTooSlow;
}

void tst_ApiTransport::steadyRateRule()
{
    QFETCH(Reply, reply);
    QFETCH(bool, realRule);
    QFETCH(QString, outcome);

    FakeClock clock;
    ScopedClock use(clock);
    TestServer server;
    server.onAny(reply);
    HttpCall c = call("GET", server.url(u"/api/backup"_s));
    if (!realRule) {
        c.rateGrace = 2000ms;
        c.rateWindow = 1000ms;
        c.steadyRate = 64 * 1024;
    }
    // The time moved in a step, and how soon a cut must come.
    const qint64 stepMs = realRule ? 500 : 25;
    const qint64 cutBeforeMs = realRule ? 5 * 60 * 1000 + 60 * 1000 + 5000 : 6000;
    // What the call and its task write is shared with them, and the call
    // ends with the row: a failed check ends the row while they run on.
    auto receivedBytes = std::make_shared<qint64>(0);
    const qint64 &received = *receivedBytes;
    c.sink = [receivedBytes](QByteArrayView piece) {
        *receivedBytes += piece.size();
        return true;
    };
    c.sinkLimit = 64LL * 1024 * 1024;
    QObject row;
    c.scope = &row;

    auto end = std::make_shared<std::optional<QString>>();
    const std::optional<QString> &ended = *end;
    auto run = [](HttpClient *http, HttpCall call, std::shared_ptr<std::optional<QString>> e) -> QCoro::Task<void> {
        try {
            auto asking = exchangeJson(http, std::move(call));
            co_await std::move(asking);
            *e = u"ok"_s;
        } catch (const NetworkError &error) {
            *e = error.message();
        }
    };
    auto running = run(&m_http, c, end);
    // Time moves only once the client has read all the server sent: the
    // rate seen is the server's pace, however loaded the machine.
    qint64 movedMs = 0;
    while (!ended && movedMs < std::max<qint64>(30000, cutBeforeMs)) {
        QVERIFY(QTest::qWaitFor([&] { return ended || received == server.bodyBytesSent(); }, 10000));
        clock.advance(stepMs);
        movedMs += stepMs;
        QCoreApplication::processEvents();
    }
    QVERIFY2(ended, "the transfer neither ended nor was cut");
    QCOMPARE(*ended, outcome);
    if (outcome == u"ok"_s)
        QCOMPARE(received, qint64(reply.body.size()));
    else
        QVERIFY2(movedMs < cutBeforeMs, qPrintable(u"cut only after %1 ms"_s.arg(movedMs)));
    // The real rule gives its grace in full: a slow start is no trickle.
    if (realRule)
        QVERIFY2(movedMs >= kRateGrace.count(), qPrintable(u"cut after %1 ms"_s.arg(movedMs)));
}

void tst_ApiTransport::callFailureKinds_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    const auto failure = [](auto e) { return std::make_exception_ptr(e); };
    QTest::newRow("none") << std::exception_ptr() << int(CallFailureKind::none) << 0;
    QTest::newRow("a conflict") << failure(ApiError(409, u"Taken"_s)) << int(CallFailureKind::refused) << 409;
    QTest::newRow("not found") << failure(ApiError(404, u"No such employee"_s)) << int(CallFailureKind::refused) << 404;
    QTest::newRow("the answer lost") << failure(NetworkError(kTooSlow)) << int(CallFailureKind::answerLost) << 0;
    // A gateway answered for the server, which may go on and do the write.
    QTest::newRow("bad gateway") << failure(ApiError::unexpectedResponse(502)) << int(CallFailureKind::answerLost)
                                 << 502;
    QTest::newRow("unavailable") << failure(ApiError(503, u"Service Unavailable"_s)) << int(CallFailureKind::answerLost)
                                 << 503;
    QTest::newRow("gateway timed out") << failure(ApiError(504, u"Gateway Timeout"_s))
                                       << int(CallFailureKind::answerLost) << 504;
    QTest::newRow("a server error stays a refusal")
        << failure(ApiError(500, u"Internal error"_s)) << int(CallFailureKind::refused) << 500;
    QTest::newRow("never sent") << failure(RequestNotSentError(kUnreachable)) << int(CallFailureKind::notSent) << 0;
    QTest::newRow("no secure connection")
        << failure(SecureConnectionError()) << int(CallFailureKind::secureConnection) << 0;
    QTest::newRow("an answer that does not read")
        << failure(JsonTypeError(u"name"_s)) << int(CallFailureKind::other) << 0;
}

// Every caller tells a failed call apart through callFailure: the late
// writes (a lost answer is checked, one never sent is not) and the screens.
void tst_ApiTransport::callFailureKinds()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(int, kind);
    QFETCH(int, status);
    const CallFailure failure = callFailure(error);
    QCOMPARE(int(failure.kind), kind);
    QCOMPARE(failure.status, status);
}

void tst_ApiTransport::answerSizeIsCapped_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome");

    constexpr qint64 cap = 1024 * 1024;
    Reply exact = Reply::raw(200, "application/json", "{}");
    exact.fillerBytes = cap - 2;
    Reply declaredTooLarge = Reply::raw(200, "application/json", "{}");
    declaredTooLarge.fillerBytes = 64 * cap;
    Reply endless = Reply::raw(200, "application/json", "{\"rows\":[");
    endless.endless = true;

    QTest::newRow("exactly the cap") << exact << u"ok"_s;
    QTest::newRow("declared larger than the cap") << declaredTooLarge << kTooLarge;
    QTest::newRow("endless, no declared length") << endless << kTooLarge;
}

void tst_ApiTransport::answerSizeIsCapped()
{
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);
    constexpr qint64 cap = 1024 * 1024;

    TestServer server;
    server.onAny(reply);

    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/backup"_s), 5000ms, cap))), outcome);
    QTest::qWait(100);
    // The client stopped reading near the cap: what the server got out is the
    // cap plus what socket buffers hold.
    QVERIFY2(server.bodyBytesSent() < cap + 16 * 1024 * 1024, QByteArray::number(server.bodyBytesSent()));
}

void tst_ApiTransport::defaultCapKeepsMemoryBounded()
{
    TestServer server;
    Reply endless = Reply::raw(200, "application/json", "[");
    endless.endless = true;
    server.onAny(endless);
    const qint64 before = peakResidentBytes();

    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/backup"_s))), 60000), kTooLarge);

    QVERIFY(server.bodyBytesSent() >= kAnswerSizeLimit);
    // The cap and the buffer growth on the way to it (which the sanitizer's
    // quarantine of freed blocks inflates): far below the gigabytes an
    // unbounded read took.
    const qint64 growth = peakResidentBytes() - before;
    QVERIFY2(growth < 4 * kAnswerSizeLimit, QByteArray::number(growth));
}

void tst_ApiTransport::callEndsWhenItsManagerGoesAway()
{
    TestServer server;
    Reply late = Reply::json(200, QJsonObject());
    late.delayMs = 60000;
    server.onAny(late);
    auto http = std::make_unique<vuv::HttpClient>();

    // Shared with the watching task, which a failed check leaves behind.
    struct Ending
    {
        bool done = false;
        QString message;
    };
    auto ending = std::make_shared<Ending>();
    auto watcher = [](QCoro::Task<HttpAnswer> t, std::shared_ptr<Ending> e) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const NetworkError &error) {
            e->message = error.message();
        }
        e->done = true;
    };
    auto running = watcher(exchangeJson(http.get(), call("POST", server.url(u"/api/dpr"_s))), ending);
    const bool &done = ending->done;
    const QString &message = ending->message;
    QVERIFY(server.waitForRequests(1));
    // The tests wait for every call to reach its caller by this count.
    QCOMPARE(vuv::detail::CurlSession::openCalls(), 1);
    http.reset();

    QVERIFY(done); // at once, not when the server would have answered
    QCOMPARE(message, kUnreachable);
    QCOMPARE(vuv::detail::CurlSession::openCalls(), 0);
}

void tst_ApiTransport::callEndsWhenItsScopeGoesAway_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("downloading a never-ending answer into a sink") << u"download"_s;
    QTest::newRow("uploading a large body the server reads slowly") << u"upload"_s;
    QTest::newRow("waiting for a late answer") << u"waiting"_s;
    QTest::newRow("scope gone before the call") << u"gone"_s;
}

// A page that goes takes its transfer with it: the call ends at once, in
// whichever stage it was, and lets go of the body it was sending and the
// sink it was filling; the transport goes on serving other calls.
void tst_ApiTransport::callEndsWhenItsScopeGoesAway()
{
    QFETCH(QString, stage);
    TestServer server;
    server.on("GET", "/api/warm", Reply::json(200, QJsonObject{{"ok", true}}));
    Reply reply = Reply::json(200, QJsonObject());
    if (stage == u"download") {
        reply = Reply::raw(200, "application/json", "{\"rows\":[");
        reply.endless = true;
    } else {
        reply.delayMs = 60000;
    }
    server.on(stage == u"download" ? "GET" : "POST", "/api/backup", reply);
    if (stage == u"upload")
        server.setReadThrottle(64 * 1024, 50);

    auto scope = std::make_unique<QObject>();
    HttpCall c = call(stage == u"download" ? "GET" : "POST", server.url(u"/api/backup"_s));
    auto received = std::make_shared<qint64>(0);
    const std::weak_ptr<qint64> sinkHeld = received;
    if (stage == u"download") {
        // No size cap can end the call first: over loopback an endless
        // answer passes any cap between two looks of the test.
        c.sinkLimit = std::numeric_limits<qint64>::max();
        c.sink = [received](QByteArrayView piece) {
            *received += piece.size();
            return true;
        };
    }
    const QByteArray body(stage == u"upload" ? 32 * 1024 * 1024 : 2, ' ');
    c.encodedBody = body;
    c.scope = scope.get();
    received.reset();
    if (stage == u"gone")
        scope.reset();

    // Shared with the watching task, which a failed check leaves behind.
    struct Ending
    {
        bool done = false;
        QString message;
    };
    auto ending = std::make_shared<Ending>();
    auto watcher = [](QCoro::Task<HttpAnswer> t, std::shared_ptr<Ending> e) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
            e->message = u"answered"_s;
        } catch (const NetworkError &error) {
            e->message = error.message();
        }
        e->done = true;
    };
    auto running = watcher(exchangeJson(&m_http, std::move(c)), ending);
    const bool &done = ending->done;
    const QString &message = ending->message;
    if (stage == u"download")
        QTRY_VERIFY_WITH_TIMEOUT(server.bodyBytesSent() > 1024 * 1024, 30000);
    else if (stage == u"upload")
        QTRY_VERIFY_WITH_TIMEOUT(server.connectionCount() == 1, 30000);
    else if (stage == u"waiting")
        QVERIFY(server.waitForRequests(1, 30000));
    QVERIFY2(done == (stage == u"gone"), qPrintable(message));
    QCOMPARE(vuv::detail::CurlSession::openCalls(), stage == u"gone" ? 0 : 1);
    scope.reset();
    // Told from the event loop, at once; by then nothing of the call is held.
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QCOMPARE(message, u"The call was cancelled."_s);
    QCOMPARE(vuv::detail::CurlSession::openCalls(), 0);
    QVERIFY2(sinkHeld.expired(), "the sink is still held");
    QVERIFY2(body.isDetached(), "the body is still held");
    if (stage == u"upload")
        QCOMPARE(server.count(), 0); // the body never arrived whole
    if (stage == u"gone")
        QCOMPARE(server.connectionCount(), 0);
    QCOMPARE(outcomeOf(exchangeJson(&m_http, call("GET", server.url(u"/api/warm"_s)))), u"ok"_s);
}

void tst_ApiTransport::fullSinkPausesTheTransfer()
{
    // A sink that is full every 256 KiB, and resumed from a thread of its own
    // 800 ms later: longer than the 600 ms a silent server gets. The
    // transfer waits for it (the event loop turning meanwhile), the refused
    // piece comes again, and the answer arrives whole and in order.
    QByteArray expected;
    for (int i = 0; expected.size() < 2 * 1024 * 1024; ++i)
        expected += QByteArray::number(i) + ',';
    TestServer server;
    server.onAny(Reply::raw(200, "application/json", expected));

    struct Sink
    {
        QByteArray got;
        QByteArray refused;
        qint64 nextPause = 256 * 1024;
        int pauses = 0;
        int offeredAgain = 0;
        bool paused = false;
        std::vector<std::thread> resumers;
    };
    auto sink = std::make_shared<Sink>();
    // However the row ends, no resumer is left running.
    const auto joinResumers = qScopeGuard([sink] {
        for (std::thread &t : sink->resumers)
            if (t.joinable())
                t.join();
    });
    HttpCall c = call("GET", server.url(u"/api/backup"_s), 600ms);
    c.sinkLimit = 64LL * 1024 * 1024;
    c.pacedSink = [sink](QByteArrayView piece, const std::function<void()> &resume) {
        sink->paused = false;
        if (!sink->refused.isNull()) {
            sink->offeredAgain += piece.startsWith(sink->refused) ? 1 : 0;
            sink->refused = QByteArray();
        }
        if (sink->got.size() >= sink->nextPause && sink->pauses < 3) {
            sink->nextPause += 256 * 1024;
            ++sink->pauses;
            sink->refused = piece.toByteArray();
            sink->paused = true;
            sink->resumers.emplace_back([resume, sink] {
                std::this_thread::sleep_for(800ms);
                resume();
            });
            return SinkTake::full;
        }
        sink->got += piece;
        return SinkTake::taken;
    };
    // The call ends with the row, before the resumers are joined: a failed
    // check ends the row while it runs on.
    QObject row;
    c.scope = &row;
    int ticksWhilePaused = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticksWhilePaused += sink->paused ? 1 : 0; });
    tick.start(10);

    const HttpAnswer answer = await(exchangeJson(&m_http, c), 30000);

    QCOMPARE(answer.status, 200);
    QCOMPARE(sink->pauses, 3);
    QCOMPARE(sink->offeredAgain, 3);
    QVERIFY(sink->got == expected);
    QVERIFY2(ticksWhilePaused > 10, "the event loop stood still while the sink was full");
}

void tst_ApiTransport::aFastAnswerIsTakenAPieceAtATime()
{
    // A server on a thread of its own sends megabytes as fast as the line
    // takes them, while the window's thread stands still once (its first
    // piece takes 300 ms): however much is waiting then, no one event the
    // thread handles takes more than its share of the answer, and the
    // answer arrives whole and in order.
    QByteArray expected;
    for (int i = 0; expected.size() < 8 * 1024 * 1024; ++i)
        expected += QByteArray::number(i) + ',';
    QThread serverThread;
    serverThread.start();
    QObject anchor;
    anchor.moveToThread(&serverThread);
    TestServer *server = nullptr;
    QMetaObject::invokeMethod(
        &anchor,
        [&server, &expected] {
            server = new TestServer;
            server->onAny(Reply::raw(200, "application/json", expected));
        },
        Qt::BlockingQueuedConnection);
    const auto stop = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &anchor, [server] { delete server; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    });

    // Bytes taken since the thread last handled an event of its own.
    qint64 sinceEvent = 0;
    qint64 mostInOneEvent = 0;
    struct EventMark : QObject
    {
        qint64 *since = nullptr;
        bool eventFilter(QObject *, QEvent *) override
        {
            *since = 0;
            return false;
        }
    } mark;
    mark.since = &sinceEvent;
    qApp->installEventFilter(&mark);
    const auto unmark = qScopeGuard([&mark] { qApp->removeEventFilter(&mark); });

    QByteArray got;
    bool first = true;
    const auto take = [&](qsizetype bytes) {
        if (std::exchange(first, false))
            std::this_thread::sleep_for(300ms);
        sinceEvent += bytes;
        mostInOneEvent = std::max(mostInOneEvent, sinceEvent);
    };
    HttpCall c = call("GET", server->url(u"/api/backup"_s));
    c.sinkLimit = 64LL * 1024 * 1024;
    c.sink = [&](QByteArrayView piece) {
        take(piece.size());
        got += piece;
        return true;
    };
    // The sink writes into this row's frame: the call ends with the row.
    QObject row;
    c.scope = &row;
    const HttpAnswer answer = await(exchangeJson(&m_http, c), 60000);
    QCOMPARE(answer.status, 200);
    QVERIFY(got == expected);
    QVERIFY2(mostInOneEvent <= vuv::detail::kTurnBytes + 64 * 1024,
             qPrintable(u"%1 bytes taken in one event"_s.arg(mostInOneEvent)));
}

QTEST_MAIN(tst_ApiTransport)
#include "tst_api_transport.moc"
