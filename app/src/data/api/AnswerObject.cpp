// Reading an answer's body, apart from the transport: the fuzz build covers
// this file, and its coverage tables cannot sit beside a coroutine frame.

#include "data/api/ApiError.h"
#include "data/api/HttpExchange.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace vuv {

// Picks the text encoding from the content type, decodes the body, then parses it. An empty text
// gives an empty object; undecodable bytes, bad JSON or a top level that is no object throw
// unexpectedResponse with the answer's status.
QJsonObject decodeAnswerObject(const HttpAnswer &answer)
{
    const QList<QByteArray> parts = answer.contentType.split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charset;
    // Part 0 is the media type, so parameters start at 1. A later charset replaces an earlier one.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts.at(i).trimmed();
        if (param.left(8).toLower() == "charset=") {
            QByteArray name = param.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            charset = name;
        }
    }
    // Latin-1 stays in force when the named charset is unknown to Qt, and when a type that is not
    // JSON names none.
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
