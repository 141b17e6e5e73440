/*
 * Carries out the calls to the server's API: it builds an HttpCall from the client's address,
 * token and limits, runs it through exchangeJson and turns a status of 400 or more into an
 * ApiError. Both send() overloads and sendEncoded() go through sendCall, which decodes the whole
 * body into one object. The encoded punch import and the streamed backup await the exchange
 * themselves, because their answers go to a sink. No coroutine here reads a member of the client
 * after its first co_await.
 */
#include "data/api/ApiClient.h"

#include "data/api/HttpClient.h"

#include <algorithm>
#include <memory>

namespace vuv {

namespace {

// A free function, so its coroutine frame owns the call and holds no pointer to the client.
QCoro::Task<QJsonObject> sendCall(HttpClient *http, HttpCall call)
{
    const HttpAnswer answer = co_await exchangeJson(http, std::move(call));
    // Decoded before the status is looked at: a refusal whose body is not a JSON object throws
    // unexpectedResponse, not the refusal.
    QJsonObject object = decodeAnswerObject(answer);
    if (answer.status >= 400)
        throw ApiError::fromRefusal(answer.status, object);
    co_return object;
}

} // namespace

// For 20,000 rows the two time limits grow by 20,000 x 100 microseconds = 2 seconds, and the
// answer limit by 20,000 x 256 = 5,120,000 bytes unless the cap is lower.
CallLimits punchImportLimits(qsizetype rows, CallLimits base)
{
    using namespace std::chrono;
    // The cast drops part milliseconds: 25 rows are 2,500 microseconds and add 2 ms. A negative
    // count adds no time.
    const auto extra = duration_cast<milliseconds>(kPunchImportTimePerRow * std::max<qsizetype>(rows, 0));
    base.responseStart += extra;
    base.call += extra;
    // The cap bounds only the growth. The outer max keeps a base that is already above the cap
    // from being lowered.
    base.answer =
        std::max(base.answer, std::min(kPunchImportMaxAnswer, base.answer + kPunchImportBytesPerRow * qint64(rows)));
    return base;
}

ApiClient::ApiClient(QUrl baseUrl, std::optional<QString> token, HttpClient *http,
                     std::chrono::milliseconds responseStartLimit)
    : m_baseUrl(std::move(baseUrl)), m_token(std::move(token)), m_http(http), m_responseStartLimit(responseStartLimit)
{}

QCoro::Task<QJsonObject> ApiClient::send(QByteArray method, QString encodedPath, std::optional<QJsonObject> body,
                                         std::optional<QueryItems> query) const
{
    // Not a coroutine itself: everything taken from the client is copied into
    // the call before anything is awaited.
    return sendCall(m_http, HttpCall{std::move(method), apiUrl(m_baseUrl, encodedPath, query), m_token, std::move(body),
                                     m_responseStartLimit});
}

// The silence limit comes from limits alone, so a caller has to put m_responseStartLimit into it
// to keep the client's own.
QCoro::Task<QJsonObject> ApiClient::send(QByteArray method, QString encodedPath, std::optional<QJsonObject> body,
                                         std::optional<QueryItems> query, CallLimits limits) const
{
    HttpCall call{std::move(method), apiUrl(m_baseUrl, encodedPath, query), m_token, std::move(body),
                  limits.responseStart};
    call.callLimit = limits.call;
    call.answerLimit = limits.answer;
    return sendCall(m_http, std::move(call));
}

QCoro::Task<QJsonObject> ApiClient::sendEncoded(QString encodedPath, QByteArray body, QueryItems query,
                                                std::optional<QPointer<QObject>> scope) const
{
    HttpCall call{"POST", apiUrl(m_baseUrl, encodedPath, query), m_token, std::nullopt, m_responseStartLimit};
    call.encodedBody = std::move(body);
    call.scope = std::move(scope);
    return sendCall(m_http, std::move(call));
}

HttpCall ApiClient::punchImportCall(QByteArray body, qsizetype rows, PacedSink sink) const
{
    const CallLimits limits = punchImportLimits(rows, {.responseStart = m_responseStartLimit});
    HttpCall call{"POST", apiUrl(m_baseUrl, QStringLiteral("/api/attendance/punches")), m_token, std::nullopt,
                  limits.responseStart};
    call.encodedBody = std::move(body);
    call.callLimit = limits.call;
    call.answerLimit = limits.answer;
    // What goes to the sink is measured against a limit of its own, so it gets the row-based size
    // too.
    call.sinkLimit = limits.answer;
    call.pacedSink = std::move(sink);
    // The server's time for the rows is its silence before the answer, which
    // the steady rate rule does not count.
    return call;
}

QCoro::Task<int> ApiClient::importPunchesEncoded(QByteArray body, qsizetype rows, PacedSink sink,
                                                 QPointer<QObject> scope) const
{
    HttpCall call = punchImportCall(std::move(body), rows, std::move(sink));
    call.scope = std::move(scope);
    HttpClient *http = m_http;
    const HttpAnswer answer = co_await exchangeJson(http, std::move(call));
    if (answer.status >= 400)
        throw ApiError::fromRefusal(answer.status, decodeAnswerObject(answer));
    // A 304, say, is no refusal but no import either, so it must not pass for success.
    if (answer.status < 200 || answer.status >= 300)
        throw ApiError::unexpectedResponse(answer.status);
    co_return answer.status;
}

QCoro::Task<qint64> ApiClient::downloadBackupTo(std::function<bool(QByteArrayView)> sink, qint64 limit,
                                                std::optional<QPointer<QObject>> scope,
                                                std::function<void(qint64)> total) const
{
    // Adapts a plain sink to the paced one: true becomes taken and false becomes failed. It never
    // asks to wait, so the resume callback goes unused.
    return downloadBackupTo(
        [sink = std::move(sink)](QByteArrayView piece, const std::function<void()> &) {
            return sink(piece) ? SinkTake::taken : SinkTake::failed;
        },
        limit, std::move(scope), std::move(total));
}

QCoro::Task<qint64> ApiClient::downloadBackupTo(PacedSink sink, qint64 limit, std::optional<QPointer<QObject>> scope,
                                                std::function<void(qint64)> total) const
{
    // What is needed to tell a JSON object from anything else without
    // holding it: its first and last characters that are not white space.
    struct Shape
    {
        qint64 bytes = 0;
        char first = 0;
        char last = 0;
    };
    // Shared, because the sink is moved away with the call while this coroutine still reads the
    // shape after the exchange.
    auto shape = std::make_shared<Shape>();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    HttpCall call{"GET", apiUrl(m_baseUrl, QStringLiteral("/api/backup")), m_token, std::nullopt, m_responseStartLimit};
    call.sinkLimit = limit;
    call.sinkLength = std::move(total);
    call.scope = std::move(scope);
    call.pacedSink = [shape, blank, sink = std::move(sink)](QByteArrayView piece, const std::function<void()> &resume) {
        // A piece the sink has no room for comes again: only a taken one counts.
        const SinkTake take = sink(piece, resume);
        if (take != SinkTake::taken)
            return take;
        shape->bytes += piece.size();
        qsizetype i = 0;
        // Zero means not found yet, so the search goes on across pieces that are all white space.
        while (!shape->first && i < piece.size()) {
            if (!blank(piece[i]))
                shape->first = piece[i];
            ++i;
        }
        // Each piece with a visible character overwrites last. For the pieces "{", "}" and a lone
        // line break it ends as "}", since the blank piece changes nothing.
        for (qsizetype j = piece.size() - 1; j >= 0; --j)
            if (!blank(piece[j])) {
                shape->last = piece[j];
                break;
            }
        return take;
    };
    HttpClient *http = m_http;
    const HttpAnswer answer = co_await exchangeJson(http, std::move(call));
    if (answer.status >= 400)
        throw ApiError::fromRefusal(answer.status, decodeAnswerObject(answer));
    // An empty body leaves first at zero and fails here. By now the sink already has the bytes, so
    // a caller may rely on them only once this task has returned.
    if (answer.status < 200 || answer.status >= 300 || shape->first != '{' || shape->last != '}')
        throw ApiError::unexpectedResponse(answer.status);
    co_return shape->bytes;
}

} // namespace vuv
