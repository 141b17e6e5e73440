#pragma once

// Text from outside (a file, the keyboard, the clipboard) may hold UTF-16
// that is not well formed: a lone surrogate survives QString but has no
// UTF-8 form, and Qt writes it into JSON as "\ud800", which a strict server
// refuses. Everything the client sends as JSON goes through here first.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace vuv {

// True when the text holds no lone surrogate.
bool isWellFormed(QStringView text);

// The text with every lone surrogate replaced by U+FFFD; the same text when
// there is none (no copy is made then).
QString wellFormed(QString text);

// The same, through every string, key and nested value of a JSON value.
QJsonValue wellFormedJson(const QJsonValue &value);
QJsonObject wellFormedJson(const QJsonObject &object);

// Compact UTF-8 JSON of the object with every text made well formed first.
QByteArray jsonBytes(const QJsonObject &object);

// Appends the text as one JSON string (quotes included) in UTF-8, with a lone
// surrogate written as U+FFFD: for bodies built piece by piece.
void appendJsonString(QByteArray &out, QStringView text);

} // namespace vuv
