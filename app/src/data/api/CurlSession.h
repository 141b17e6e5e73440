#pragma once

#include "data/api/HttpExchange.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace vuv {
class HttpClient;
}

using CURLM = void;

namespace vuv::detail {

// The most answer bytes a transfer takes in one turn of the event loop: the
// work a turn does with them (copied, checked, written) stays a few
// milliseconds on a slow or loaded machine, however fast they arrive.
inline constexpr qint64 kTurnBytes = 256 * 1024;

// One request as the transport sends it: the method, address, headers and body
// are final (redirects are decided by the caller, one request per transfer).
struct TransferRequest
{
    QByteArray method;
    QUrl url;
    QList<QByteArray> headers; // "name: value"
    QByteArray body;
    bool hasBody = false;
    std::chrono::milliseconds stallLimit{20000};
    // The whole transfer's limit, grown by every byte moved at minimumRate
    // (none when 0).
    std::chrono::milliseconds callLimit{30000};
    qint64 minimumRate = 0;
    // The steady rate rule (see kSteadyRate): past rateGrace of counted
    // time, the bytes of the last rateWindow must average steadyRate
    // (none when 0). Measured on Clock::instance().
    qint64 steadyRate = 0;
    std::chrono::milliseconds rateWindow{60000};
    std::chrono::milliseconds rateGrace{0};
    qint64 answerLimit = 0;
    // When set, the body of a 2xx answer goes here piece by piece instead of
    // into the result, up to sinkLimit bytes; `failed` from it ends the
    // transfer as SinkFailed, `full` pauses it until the sink resumes it.
    // Answers of other statuses are kept as usual.
    PacedSink sink;
    qint64 sinkLimit = 0;
    // Told the length of a 2xx body going to the sink, when the answer says
    // it (its Content-Length), before the first piece.
    std::function<void(qint64)> sinkLength;
    // When set, its destruction ends the transfer as Cancelled.
    QPointer<QObject> scope;
};

// How a transfer ended and what it received.
struct TransferResult
{
    enum class Outcome { Answered, TimedOut, Unreachable, SecureConnectionFailed, TooLarge, SinkFailed, Cancelled };
    Outcome outcome = Outcome::Unreachable;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QByteArray redirectUrl; // absolute, as the answer's Location resolves; empty when none
    // Whether any byte of the request went out. A transfer that ended before
    // (no connection, no name) cannot have reached the server.
    bool requestSent = false;
};

struct TransferState
{
    TransferResult result;
    bool done = false;
    std::coroutine_handle<> waiter;
};

// Awaits a transfer's end; resumed exactly once, also when the transport goes
// away while the request is in flight (then as Unreachable).
struct TransferAwaiter
{
    std::shared_ptr<TransferState> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    TransferResult await_resume() const { return std::move(state->result); }
};

// The HTTP transport behind exchangeJson: libcurl's multi interface driven by
// this thread's event loop. Qt's own HTTP layer sends a request a second time
// when the connection closes before any answer, with no way to turn that off;
// here every request is sent at most once: any call that is not a GET gets a
// connection of its own so a stale kept-alive one can never swallow it, and a
// transfer that would go out again is stopped instead. A GET may go out a
// second time, on a new connection, only when its kept-alive one closed
// before any byte of the answer arrived: it changes nothing on the server.
//
// One session lives as a child of each HttpClient the application hands to
// its API clients, so the client's lifetime stays the transport's.
class CurlSession : public QObject
{
    Q_OBJECT

public:
    static CurlSession *of(HttpClient *owner);
    ~CurlSession() override;
    // Calls of this process started and not yet handed back to their caller,
    // over every session: zero once every answer has reached its page.
    static int openCalls();

    std::shared_ptr<TransferState> start(TransferRequest request);

private:
    struct Transfer;
    struct SocketWatch;
    struct Pacer;

    explicit CurlSession(QObject *parent);

    static int onSocket(void *easy, int fd, int what, void *self, void *watch);
    static int onTimer(CURLM *multi, long timeoutMs, void *self);
    void drive(int fd, int events);
    void collectFinished();
    void finish(Transfer *transfer, TransferResult::Outcome outcome);
    void resumeFinished();
    void checkLimits(Transfer *transfer);
    void checkRate(Transfer *transfer);
    void unpause(Transfer *transfer);

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    QHash<void *, Transfer *> m_transfers;
    QList<SocketWatch *> m_watches;
    QList<std::shared_ptr<TransferState>> m_finished;
    bool m_resumeQueued = false;
};

} // namespace vuv::detail
