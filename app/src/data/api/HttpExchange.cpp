/*
 * Builds request addresses and carries one HttpCall through CurlSession to its final answer.
 * exchangeJson copies the call into a single TransferRequest, then loops: each round starts a
 * transfer, awaits it, turns a failed outcome into an exception, and either returns the answer or
 * rewrites the request for a redirect. The client and the call's scope can both vanish during an
 * await, so they are held as QPointers and checked again before each transfer.
 */
#include "data/api/HttpExchange.h"

#include "Errors.h"
#include "data/api/ApiError.h"

#include "data/api/CurlSession.h"
#include "data/api/HttpClient.h"
#include "text/JsonText.h"

#include <QJsonDocument>
#include <QPointer>

namespace vuv {

namespace {

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

constexpr int kMaxRedirects = 10;

} // namespace

QUrl apiUrl(const QUrl &base, const QString &encodedPath, const std::optional<QueryItems> &query)
{
    QUrl url = base;
    // Both parts are already encoded; tolerant parsing keeps their escapes, so "%2F" in a segment
    // does not turn into "%252F".
    url.setPath(base.path(QUrl::FullyEncoded) + encodedPath, QUrl::TolerantMode);
    if (query) {
        QString text;
        for (const auto &[key, value] : *query) {
            if (!text.isEmpty())
                text += u'&';
            // Encoding key and value separately keeps a "&" or "=" inside them from splitting the
            // query: "a&b" goes out as "a%26b".
            text += QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'=' +
                    QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        // A null string removes the query with its "?", so an empty list clears the base's query,
        // while no list leaves it.
        url.setQuery(text.isEmpty() ? QString() : text, QUrl::TolerantMode);
    }
    return url;
}

QString pathSegment(const QString &value)
{
    if (value.isEmpty() || value == u"." || value == u"..")
        throw FormatError(QStringLiteral("Not a valid path value: \"%1\"").arg(value));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QCoro::Task<HttpAnswer> exchangeJson(HttpClient *http, HttpCall call)
{
    if (!http)
        throw StateError(QStringLiteral("No HTTP client"));

    const QPointer<HttpClient> owner = http;
    // Noted up front, because a null scope pointer later on has to mean a destroyed object, not a
    // call without one.
    const bool scoped = call.scope.has_value();
    detail::TransferRequest request;
    request.method = call.method;
    request.url = call.url;
    request.headers = {"Accept: application/json", "Content-Type: application/json"};
    if (call.token)
        request.headers.append("Authorization: Bearer " + call.token->toUtf8());
    request.hasBody = call.body.has_value() || call.encodedBody.has_value();
    if (call.encodedBody)
        request.body = std::move(*call.encodedBody);
    else if (call.body)
        request.body = jsonBytes(*call.body);
    request.stallLimit = call.responseStartLimit;
    request.answerLimit = call.answerLimit;
    request.callLimit = call.callLimit;
    request.minimumRate = call.minimumRate;
    // A plain sink is wrapped as a paced one that never reports full, so its resume callback goes
    // unused.
    if (call.pacedSink)
        request.sink = call.pacedSink;
    else if (call.sink)
        request.sink = [sink = call.sink](QByteArrayView piece, const std::function<void()> &) {
            return sink(piece) ? SinkTake::taken : SinkTake::failed;
        };
    request.sinkLimit = call.sinkLimit;
    request.sinkLength = call.sinkLength;
    if (scoped)
        request.scope = *call.scope;
    request.steadyRate = call.steadyRate;
    request.rateWindow = call.rateWindow;
    request.rateGrace = call.rateGrace;

    const QString unreachable = QStringLiteral("Can't reach the server. Check your connection.");
    const QString cancelled = QStringLiteral("The call was cancelled.");
    // Once a hop was answered (a redirect), its request reached the server:
    // a later hop that never left does not make the call one that sent nothing.
    bool wentOut = false;
    for (int redirects = 0;; ++redirects) {
        if (!owner)
            throw NetworkError(unreachable);
        if (scoped && !request.scope)
            throw NetworkError(cancelled);
        // A named awaiter: GCC 12 destroys a temporary one with members twice.
        detail::TransferAwaiter transfer{detail::CurlSession::of(owner)->start(request)};
        detail::TransferResult result = co_await transfer;
        switch (result.outcome) {
        case detail::TransferResult::Outcome::Answered:
            break;
        case detail::TransferResult::Outcome::TimedOut:
            // RequestNotSentError needs both: this hop sent nothing and no earlier hop was
            // answered.
            if (!result.requestSent && !wentOut)
                throw RequestNotSentError(QStringLiteral("The server took too long to respond."));
            throw AnswerTimedOutError(QStringLiteral("The server took too long to respond."));
        case detail::TransferResult::Outcome::SecureConnectionFailed:
            if (wentOut)
                throw NetworkError(unreachable);
            throw SecureConnectionError();
        case detail::TransferResult::Outcome::TooLarge:
            throw NetworkError(QStringLiteral("The server's answer is too large."));
        case detail::TransferResult::Outcome::Unreachable:
            if (!result.requestSent && !wentOut)
                throw RequestNotSentError(unreachable);
            throw NetworkError(unreachable);
        case detail::TransferResult::Outcome::SinkFailed:
            throw StateError(QStringLiteral("Couldn't write the file."));
        case detail::TransferResult::Outcome::Cancelled:
            throw NetworkError(cancelled);
        }

        const int status = result.status;
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!redirect || result.redirectUrl.isEmpty()) {
            // A 401 is announced before the answer is returned, and still reaches the caller as an
            // ordinary answer. The client may have been destroyed during the await, hence the
            // owner check.
            if (status == 401 && call.token && owner)
                emit owner->sessionRefused(*call.token);
            co_return HttpAnswer{status, result.contentType, std::move(result.body)};
        }

        // The token rides on every request, so a redirect may never carry it
        // to another host, scheme or port.
        const QUrl next = QUrl::fromEncoded(result.redirectUrl);
        // Ten redirects are followed and the eleventh ends the call. Comparing with the current
        // hop is enough to hold the first origin, since each earlier hop passed the same test.
        if (!next.isValid() || !sameOrigin(next, request.url) || redirects >= kMaxRedirects)
            throw NetworkError(unreachable);
        request.url = next;
        wentOut = true;
        // As browsers do: 303, and 301/302 after a POST, continue as a GET.
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            request.method = "GET";
            request.hasBody = false;
            request.body.clear();
            request.headers.removeIf([](const QByteArray &h) { return h.startsWith("Content-Type:"); });
            request.headers.append("Content-Type: application/json");
        }
    }
}

} // namespace vuv
