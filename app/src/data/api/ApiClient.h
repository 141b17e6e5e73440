#pragma once

#include "data/api/ApiError.h"
#include "data/api/HttpExchange.h"
#include "data/api/ServerAddress.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace vuv {

// The typed client of the server's API. Immutable: a new one is made for every
// change of session. It uses the application's shared HTTP client and never
// owns or closes it.
//
// Every call copies what it needs before its first suspension, so a client may
// be destroyed while its calls are still in flight.
class ApiClient
{
public:
    ApiClient(QUrl baseUrl, std::optional<QString> token, QNetworkAccessManager *http,
              std::chrono::milliseconds responseStartLimit = kResponseStartLimit);

    const QUrl &baseUrl() const { return m_baseUrl; }
    const std::optional<QString> &token() const { return m_token; }
    QNetworkAccessManager *http() const { return m_http; }

    // The one send routine every endpoint goes through. `encodedPath` is an
    // absolute API path whose inserted values went through pathSegment(). A
    // given query replaces the base address's own. Answers with status below
    // 400 give their JSON object; 400 and above throw ApiError with the
    // refusal's fields; transport failures throw NetworkError.
    QCoro::Task<QJsonObject> send(QByteArray method, QString encodedPath,
                                  std::optional<QJsonObject> body = std::nullopt,
                                  std::optional<QueryItems> query = std::nullopt) const;

private:
    QUrl m_baseUrl;
    std::optional<QString> m_token;
    QPointer<QNetworkAccessManager> m_http;
    std::chrono::milliseconds m_responseStartLimit;
};

} // namespace vuv
