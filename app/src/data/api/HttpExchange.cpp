#include "data/api/HttpExchange.h"

#include "Errors.h"
#include "data/api/ApiError.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <QCoroNetworkReply>


namespace vuv {

namespace {

// Owns a reply without assuming it outlives its manager: a manager destroyed
// while the request is in flight takes its replies with it.
class ReplyHolder
{
public:
    explicit ReplyHolder(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyHolder()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyHolder(const ReplyHolder &) = delete;
    ReplyHolder &operator=(const ReplyHolder &) = delete;
    QNetworkReply *get() const { return m_reply; }
    QNetworkReply *operator->() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

// Errors that Qt derives from an HTTP status: the server did answer.
bool isHttpStatusError(QNetworkReply::NetworkError e)
{
    if (e == QNetworkReply::ContentReSendError)
        return false;
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || e == QNetworkReply::ProtocolInvalidOperationError
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

QNetworkReply *start(QNetworkAccessManager *http, const QNetworkRequest &request, const QByteArray &method,
                     const QByteArray &body)
{
    if (method == "GET")
        return http->get(request);
    if (method == "DELETE")
        return http->deleteResource(request);
    if (method == "POST")
        return http->post(request, body);
    if (method == "PUT")
        return http->put(request, body);
    return http->sendCustomRequest(request, method, body);
}

} // namespace

QUrl apiUrl(const QUrl &base, const QString &encodedPath, const std::optional<QueryItems> &query)
{
    QUrl url = base;
    url.setPath(base.path(QUrl::FullyEncoded) + encodedPath, QUrl::TolerantMode);
    if (query) {
        QString text;
        for (const auto &[key, value] : *query) {
            if (!text.isEmpty())
                text += u'&';
            text += QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'='
                + QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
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

QCoro::Task<HttpAnswer> exchangeJson(QNetworkAccessManager *http, HttpCall call)
{
    if (!http)
        throw StateError(QStringLiteral("No HTTP client"));

    QNetworkRequest request(call.url);
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("content-type", "application/json");
    if (call.token)
        request.setRawHeader("authorization", "Bearer " + call.token->toUtf8());
    // The token rides on every request, so a redirect may never carry it to
    // another host, scheme or port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const QByteArray body = call.body ? QJsonDocument(*call.body).toJson(QJsonDocument::Compact) : QByteArray();

    const ReplyHolder reply(start(http, request, call.method, body));
    const QPointer<QNetworkReply> watched = reply.get();
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), [&timedOut, watched] {
        timedOut = true;
        // Queued: aborting finishes the reply, which resumes this coroutine and
        // destroys the timer; that must not happen inside the timer's own signal.
        QMetaObject::invokeMethod(watched, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &limit, &QTimer::stop);
    // A followed redirect is a new request whose response has not begun yet.
    QObject::connect(reply.get(), &QNetworkReply::redirected, &limit,
                     [&limit, ms = call.responseStartLimit] { limit.start(ms); });
    limit.start(call.responseStartLimit);

    co_await reply.get();
    limit.stop();
    const QString unreachable = QStringLiteral("Can't reach the server. Check your connection.");
    if (!reply.get())
        throw NetworkError(unreachable);

    if (timedOut)
        throw NetworkError(QStringLiteral("The server took too long to respond."));
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error != QNetworkReply::NoError && !(status.isValid() && isHttpStatusError(error))) {
        if (error == QNetworkReply::SslHandshakeFailedError)
            throw SecureConnectionError();
        throw NetworkError(unreachable);
    }
    co_return HttpAnswer{status.toInt(), reply->rawHeader("content-type"), reply->readAll()};
}

QJsonObject decodeAnswerObject(const HttpAnswer &answer)
{
    const QList<QByteArray> parts = answer.contentType.split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts.at(i).trimmed();
        if (param.left(8).toLower() == "charset=") {
            QByteArray name = param.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            charset = name;
        }
    }
    QStringConverter::Encoding encoding = QStringConverter::Latin1;
    if (charset) {
        if (const auto known = QStringConverter::encodingForName(charset->constData()))
            encoding = *known;
    } else if (mimeType == "application/json" || mimeType.endsWith("+json")) {
        encoding = QStringConverter::Utf8;
    }
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(answer.body);
    if (decoder.hasError())
        throw ApiError::unexpectedResponse(answer.status);
    if (text.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw ApiError::unexpectedResponse(answer.status);
    return doc.object();
}

} // namespace vuv
