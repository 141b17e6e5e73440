#pragma once

#include "Errors.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "payroll/PayrollRegister.h"

namespace vuv {

// The server refused a request (status 400 or more) or answered with something
// that is not a JSON object. message() and error() are the text to show.
class ApiError : public VuvError
{
public:
    ApiError(int status, QString error, std::optional<QString> code = std::nullopt, QStringList errors = {},
             std::optional<qint64> attemptsLeft = std::nullopt, std::optional<qint64> retryAfterSeconds = std::nullopt,
             QList<UnmarkedEmployee> unmarked = {});

    // Reads a refusal body; a value of the wrong type throws JsonTypeError.
    static ApiError fromRefusal(int status, const QJsonObject &body);
    // An answer that could not be read as a JSON object, whatever its status.
    static ApiError unexpectedResponse(int status);

    int status() const { return m_status; }
    const QString &error() const { return message(); }
    const std::optional<QString> &code() const { return m_code; }
    const QStringList &errors() const { return m_errors; }
    std::optional<qint64> attemptsLeft() const { return m_attemptsLeft; }
    std::optional<qint64> retryAfterSeconds() const { return m_retryAfterSeconds; }
    const QList<UnmarkedEmployee> &unmarked() const { return m_unmarked; }

private:
    int m_status;
    std::optional<QString> m_code;
    QStringList m_errors;
    std::optional<qint64> m_attemptsLeft;
    std::optional<qint64> m_retryAfterSeconds;
    QList<UnmarkedEmployee> m_unmarked;
};

// No answer could be had: time-out, unreachable server, failed secure connection.
class NetworkError : public VuvError
{
public:
    using VuvError::VuvError;
};

// No byte of the request went out (no connection could be made, the name did
// not resolve): the server cannot have done what it asked. A NetworkError
// like the others, with the same text; a write whose answer never came is
// checked, one that was never sent is not.
class RequestNotSentError : public NetworkError
{
public:
    using NetworkError::NetworkError;
};

// The request went out and no answer came within the client's limit: the
// server may be slow rather than gone. A NetworkError like the others, with
// the same text; its own type tells a late answer from a cut connection.
class AnswerTimedOutError : public NetworkError
{
public:
    using NetworkError::NetworkError;
};

// The TLS handshake failed. A NetworkError like the others; its own type lets a
// client that words this failure differently tell it apart.
class SecureConnectionError : public NetworkError
{
public:
    SecureConnectionError() : NetworkError(QStringLiteral("Secure connection to the server failed.")) {}
};

} // namespace vuv
