#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// The transport shared by the server's API clients: address building, the JSON
// request headers, the limits on silence and on size, the mapping of transport
// failures and the decoding of an answer into a JSON object. The HttpClient
// handed in is the transport's owner: its connections live as long as it
// does, and its destruction ends every call in flight.
namespace vuv {

class HttpClient;

using QueryItems = QList<QPair<QString, QString>>;

// How long a call may go without a byte moving: while its body is being
// sent, while the response is awaited and while the answer is being read.
inline constexpr std::chrono::milliseconds kResponseStartLimit{20000};

// How long a whole call may take, however steadily the server trickles: a
// server that sends a byte a second never holds a call for ever.
inline constexpr std::chrono::milliseconds kCallLimit{30000};

// The rate a large transfer must keep to outlast kCallLimit: each byte moved
// (sent or received) adds its share of a second at this rate to the limit,
// so a big answer on a slow line still arrives while a trickle ends.
inline constexpr qint64 kMinimumRate = 16 * 1024; // bytes per second

// The rate a long transfer must keep: once a call has had kRateGrace to get
// going, its bytes over the last kRateWindow (sent and received together)
// must average at least kSteadyRate, or the call ends. A slow but steady
// line (a 210 MiB backup at 150 KiB/s takes 24 minutes) goes on for as long
// as it needs, its progress shown and cancellable; a server that drips a
// little faster than kMinimumRate is cut once the grace has passed. Only the
// time in which bytes could move is counted: not a paced sink's pause (this
// side's wait), nor the server's work on a request it has whole before the
// first byte of its answer (kResponseStartLimit bounds that silence).
inline constexpr qint64 kSteadyRate = 64 * 1024; // bytes per second
inline constexpr std::chrono::milliseconds kRateWindow{60 * 1000};
inline constexpr std::chrono::milliseconds kRateGrace{5 * 60 * 1000};

// The largest answer a call accepts; a larger one fails before memory grows
// with it.
inline constexpr qint64 kAnswerSizeLimit = 64LL * 1024 * 1024;

// The base address with its path followed directly by `encodedPath` (whose
// values must already be percent-encoded, see pathSegment). A given query
// replaces the base's own; its values are percent-encoded here, in order.
QUrl apiUrl(const QUrl &base, const QString &encodedPath, const std::optional<QueryItems> &query = std::nullopt);

// One value as one percent-encoded path segment, so that text from a link or
// a server answer can never name another endpoint. "", "." and ".." would be
// resolved away by the URL parser and are refused with FormatError.
QString pathSegment(const QString &value);

// What a paced sink did with a piece of the answer.
enum class SinkTake {
    taken,
    // Not taken now: the transport stops reading the answer (the server
    // waits, as on a slow line) until the sink calls the `resume` it was
    // handed, from any thread, and then offers the same piece again. The
    // time the transfer stands paused is never counted as a silent server
    // (the bounds on the whole call still hold).
    full,
    // Ends the call as a sink's false does.
    failed,
};
// A sink that works through what it is given at its own pace (a parser on a
// thread of its own): when it falls behind, the transfer waits for it rather
// than the interface thread, and nothing piles up in memory.
using PacedSink = std::function<SinkTake(QByteArrayView piece, const std::function<void()> &resume)>;

struct HttpCall
{
    QByteArray method; // "GET", "POST", "PUT", "PATCH", "DELETE"
    QUrl url;
    std::optional<QString> token{};
    std::optional<QJsonObject> body{};
    std::chrono::milliseconds responseStartLimit = kResponseStartLimit;
    qint64 answerLimit = kAnswerSizeLimit;
    std::chrono::milliseconds callLimit = kCallLimit;
    qint64 minimumRate = kMinimumRate;
    // The steady rate rule (kSteadyRate); no rule when steadyRate is 0.
    qint64 steadyRate = kSteadyRate;
    std::chrono::milliseconds rateWindow = kRateWindow;
    std::chrono::milliseconds rateGrace = kRateGrace;
    // A large download goes here as it arrives rather than into the answer's
    // body: the body of a 2xx answer, up to sinkLimit bytes (answerLimit
    // still bounds any other answer, which is kept in the body as usual).
    // Returning false ends the call with StateError "Couldn't write the file.".
    std::function<bool(QByteArrayView)> sink{};
    // A sink that can be full, in place of `sink`: see PacedSink.
    PacedSink pacedSink{};
    qint64 sinkLimit = 0;
    // Told how long the body going to the sink is, when the answer says so.
    std::function<void(qint64)> sinkLength{};
    // A body already written as JSON bytes (a large one built off the
    // interface thread); sent as given, in place of `body`. Whoever builds it
    // writes its texts through JsonText, as `body` is written.
    std::optional<QByteArray> encodedBody{};
    // When set, the call ends as soon as this object is destroyed (the page
    // that asked went, or the run was dropped on signing out): the transfer
    // stops in both directions and frees its body and sink at once. Set to an
    // object already gone, the call ends before anything is sent.
    std::optional<QPointer<QObject>> scope{};
};

struct HttpAnswer
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Sends one JSON request: "accept" and "content-type" "application/json",
// "authorization" "Bearer <token>" when a token is given, the body as compact
// UTF-8 JSON with every text made well formed (a lone surrogate becomes
// U+FFFD: jsonBytes). The request reaches the server at most once: a connection that
// closes without an answer ends the call, it is never sent again. The one
// exception is a GET (which changes nothing) whose kept-alive connection was
// closed before a byte of its answer came: it goes once more on a new one. Redirects
// are followed only to the same origin, TLS errors are never ignored, and
// plain http never goes through a proxy. Throws NetworkError:
//   nothing moves for the limit      -> "The server took too long to respond."
//   the call outlasts callLimit plus its bytes at minimumRate -> the same
//   past rateGrace, the last rateWindow moved under steadyRate -> the same
//   the answer exceeds answerLimit   -> "The server's answer is too large."
//   socket or client-side failure    -> "Can't reach the server. Check your connection."
//   the client is destroyed first    -> the same
//   the call's scope is destroyed    -> "The call was cancelled."
//   the TLS handshake fails          -> SecureConnectionError, "Secure connection to the server failed."
// Any HTTP status, 4xx and 5xx included, is an answer, not a failure.
QCoro::Task<HttpAnswer> exchangeJson(HttpClient *http, HttpCall call);

// The answer's text by the charset of its content type (UTF-8 for JSON without
// one, Latin-1 otherwise or for an unknown charset), strictly; an empty text is
// an empty object. Anything that is not a JSON object throws
// ApiError::unexpectedResponse(status), whatever the status.
QJsonObject decodeAnswerObject(const HttpAnswer &answer);

} // namespace vuv
