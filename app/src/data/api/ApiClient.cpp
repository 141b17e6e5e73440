#include "data/api/ApiClient.h"

#include "data/api/HttpClient.h"

namespace vuv {

namespace {

QCoro::Task<QJsonObject> sendCall(HttpClient *http, HttpCall call)
{
    const HttpAnswer answer = co_await exchangeJson(http, std::move(call));
    QJsonObject object = decodeAnswerObject(answer);
    if (answer.status >= 400)
        throw ApiError::fromRefusal(answer.status, object);
    co_return object;
}

} // namespace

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

} // namespace vuv
