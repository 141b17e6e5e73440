#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace vuv::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;   // "GET", "POST", ...
    QByteArray rawPath;  // the path exactly as on the request line, query removed
    QString path;        // rawPath percent-decoded
    QByteArray rawQuery; // what followed "?" on the request line (empty when none)
    bool hasQuery = false;
    QUrlQuery query;    // rawQuery parsed; queryItems() keeps the order sent
    HeaderList headers; // names lower-cased, in the order received
    QByteArray body;
    int connection = 0; // which accepted connection carried it, counted from 1

    // The first value of a header (name in any case); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The body parsed as JSON; an undefined value when the body is empty or not JSON.
    QJsonValue json() const;
};

// What the server does with a matched request.
struct Reply
{
    int status = 200;
    HeaderList headers; // sent as given; Content-Length is always added
    QByteArray body;
    int delayMs = 0;     // wait before the status line is sent
    int bodyDelayMs = 0; // wait between the headers and the body
    bool drop = false;   // close the connection without answering
    // Shaping the body (all off by default):
    qint64 fillerBytes = 0;      // this many spaces follow `body`, streamed as the client reads
    bool endless = false;        // no Content-Length; `body`, then spaces until the client goes away
    qint64 stallAfterBytes = -1; // send only this many body bytes, then nothing, connection held open
    int chunkBytes = 0;          // with chunkDelayMs: the body in pieces of this size ...
    int chunkDelayMs = 0;        // ... with this wait before each further piece
    // The waits above (delayMs, bodyDelayMs, chunkDelayMs) on Clock::instance(), which a FakeClock moves,
    // rather than on wall time.
    bool onClock = false;

    // A JSON answer with "Content-Type: application/json".
    static Reply json(int status, const QJsonValue &value);
    // Any bytes with the given content type (none when empty).
    static Reply raw(int status, const QByteArray &contentType, const QByteArray &body);
    // Close the connection as soon as the request has arrived.
    static Reply dropConnection();
};

// A write the server does, and when: at once, or late (after the client gave
// up on it), and what a repeat of it gets once done.
//
//   ServerWrite finalise;
//   finalise.apply = [&] { server.on("GET", "/api/payroll/2026-12", registerReply(locked)); };
//   finalise.lateMs = 5000;   // done 5 s (Clock::instance()) after the client's limit passed
//   finalise.repeat = Reply::json(409, QJsonObject{{"error", "December 2026 is already finalised."}});
//   server.onWrite("POST", "/api/payroll/2026-12/finalise", finalise);
struct ServerWrite
{
    // Changes what later requests see (re-registers the routes they read).
    std::function<void()> apply;
    // The answer once applied, to a client that still waits for it.
    Reply answer;
    // -1: applied and answered at once. Otherwise the request is held
    // unanswered until the client gives up on it (its limit passes and it
    // closes the connection), and applied this many milliseconds later on
    // Clock::instance() (a FakeClock in the test moves it). Give the client
    // a short limit (ApiClient's responseStartLimit) so that no test waits
    // the product's 20 s.
    int lateMs = -1;
    // Close the connection at once, unanswered (a dropped connection); with
    // lateMs the write is applied that long after.
    bool drop = false;
    // What a request to the route gets once the write was applied: a repeat,
    // answered as a real server would (a 409 "already done"); a repeat that
    // comes while a late write is still pending finishes that write first.
    // None: every request is a new write, applied and answered again.
    std::optional<Reply> repeat;
    // A gateway in front of the server: the client gets this at once (a 502
    // or 504 of its own) while the server goes on and applies the write
    // lateMs later.
    std::optional<Reply> gateway;
};

// A real HTTP/1.1 server on a free loopback port, scripted per test.
//
//   TestServer server;                                   // listening once constructed
//   server.on("GET", "/api/me", Reply::json(200, QJsonObject{{"ok", true}}));
//   ... point the client at server.url() ...
//   QCOMPARE(server.last().header("authorization"), "Bearer t");
//
// Routes match the method and the raw path (percent-encoding included, query
// excluded) exactly; the latest registration for a route wins and answers every
// request to it. Unmatched requests get 404 {"error": "No route"} unless
// onAny() sets another answer. Connections are kept alive; request bodies must
// carry Content-Length (chunked uploads are not understood). Note that Qt's
// client re-sends a request once when a kept-alive connection closes without
// an answer, so a dropped request may be recorded twice with that client.
//
// The Tls variant serves a fixed self-signed certificate for 127.0.0.1 that
// no client trusts, so a client that verifies peers fails the handshake. A
// test that wants to get past it on purpose ignores exactly
// QSslError(QSslError::SelfSignedCertificate, TestServer::certificate()).
class TestServer : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Plain, Tls };

    explicit TestServer(Transport transport = Transport::Plain, QObject *parent = nullptr);
    ~TestServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or https) followed by `path`.
    QUrl url(const QString &path = {}) const;

    void on(const QByteArray &method, const QByteArray &rawPath, const Reply &reply);
    void onAny(const Reply &reply);
    // The route does `write` (see ServerWrite); replaces an on() for it.
    void onWrite(const QByteArray &method, const QByteArray &rawPath, const ServerWrite &write);
    // How many times the write of that route was applied.
    int applied(const QByteArray &method, const QByteArray &rawPath) const;
    // Whether the client gave up on a late write of that route (its limit
    // passed, or the server dropped the connection) and the server has not
    // done it yet.
    bool writePending(const QByteArray &method, const QByteArray &rawPath) const;
    // How many requests with this method reached this path (percent-decoded).
    int requestCount(const QByteArray &method, const QString &path) const;

    const QList<RecordedRequest> &requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    // The latest request; fails the running test (and returns an empty one) when there is none.
    RecordedRequest last() const;
    void clear() { m_requests.clear(); }
    // Processes events until `n` requests have arrived or the time runs out.
    bool waitForRequests(int n, int timeoutMs = 5000) const;

    // How many connections the server has accepted.
    int connectionCount() const { return m_connections; }
    // How many of them have ended, closed by either side (a call the client
    // gave up or dropped ends its connection).
    int closedConnections() const { return m_closed; }
    // Whether the connection accepted `connection`-th (counted from 1, as
    // RecordedRequest::connection) has ended.
    bool connectionClosed(int connection) const { return m_closedIds.contains(connection); }
    // Body bytes written to clients so far, all answers together.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }
    // Reads request bytes at most `bytes` every `intervalMs` (a slow reader of
    // uploads) on connections accepted from now on; 0 reads freely again.
    void setReadThrottle(int bytes, int intervalMs);

    // Stops listening and closes every open connection: from now on a client
    // cannot connect at all (a server gone away, a network that went down).
    void refuseConnections();
    // Stops listening only: connections already open go on, so an answer
    // being written still arrives, and any new connection is refused.
    void stopListening();

    // Listens on the port the last server that called this had, where it is
    // free now (before any client connects): programs built one after the
    // other to be compared as pictures show the same server address.
    void takeLastPort();

    // A loopback port on which nothing listens (for a refused connection).
    static quint16 unusedPort();
    static QSslCertificate certificate();

signals:
    void requestReceived(const vuv::test::RecordedRequest &request);

private:
    struct Connection;
    struct WriteRoute;
    void write(const std::shared_ptr<Connection> &c, const std::shared_ptr<WriteRoute> &w);
    static void applyNow(WriteRoute &w);
    void accept();
    void readFrom(const std::shared_ptr<Connection> &c);
    void answer(const std::shared_ptr<Connection> &c, const Reply &reply);
    void pump(const std::shared_ptr<Connection> &c);

    Transport m_transport;
    // Before the server: its connections, which go with it, still count as they close.
    QSet<int> m_closedIds;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Reply> m_routes;
    QHash<QByteArray, std::shared_ptr<WriteRoute>> m_writes;
    Reply m_fallback;
    QList<RecordedRequest> m_requests;
    int m_connections = 0;
    int m_closed = 0;
    qint64 m_bodyBytesSent = 0;
    int m_throttleBytes = 0;
    int m_throttleIntervalMs = 0;
};

} // namespace vuv::test
