#include "data/api/ApiError.h"

#include "Json.h"

namespace vuv {

namespace {

// A refusal's text goes straight to a label: one that runs to megabytes would
// freeze the screen laying it out. No real message comes near this.
constexpr qsizetype kMaxErrorTextLength = 500;

QString bounded(QString text)
{
    if (text.size() <= kMaxErrorTextLength)
        return text;
    qsizetype cut = kMaxErrorTextLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    return text + QChar(0x2026);
}

} // namespace

ApiError::ApiError(int status, QString error, std::optional<QString> code, QStringList errors,
                   std::optional<qint64> attemptsLeft, std::optional<qint64> retryAfterSeconds,
                   QList<UnmarkedEmployee> unmarked)
    : VuvError(std::move(error)), m_status(status), m_code(std::move(code)), m_errors(std::move(errors)),
      m_attemptsLeft(attemptsLeft), m_retryAfterSeconds(retryAfterSeconds), m_unmarked(std::move(unmarked))
{}

ApiError ApiError::fromRefusal(int status, const QJsonObject &body)
{
    using namespace json;
    auto optionalInt = [&](const QString &key) -> std::optional<qint64> {
        if (!isPresent(body, key))
            return std::nullopt;
        return requireInt(body, key);
    };
    QStringList errors;
    const QJsonArray list = optArray(body, QStringLiteral("errors"));
    for (qsizetype i = 0; i < list.size(); ++i)
        errors.append(bounded(toString(list.at(i), QStringLiteral("errors[%1]").arg(i))));

    // The error is the text a screen shows: a blank one says nothing, so it
    // reads as no error at all.
    QString error =
        isPresent(body, QStringLiteral("error")) ? bounded(requireString(body, QStringLiteral("error"))) : QString();
    if (error.trimmed().isEmpty())
        error = QStringLiteral("Request failed (%1).").arg(status);
    return ApiError(
        status, std::move(error),
        isPresent(body, QStringLiteral("code")) ? std::optional<QString>(requireString(body, QStringLiteral("code")))
                                                : std::nullopt,
        errors, optionalInt(QStringLiteral("attemptsLeft")), optionalInt(QStringLiteral("retryAfterSeconds")),
        optList<UnmarkedEmployee>(body, QStringLiteral("unmarked"), &UnmarkedEmployee::fromJson));
}

ApiError ApiError::unexpectedResponse(int status)
{
    return ApiError(status, QStringLiteral("The server sent an unexpected response."));
}

} // namespace vuv
