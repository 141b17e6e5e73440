#pragma once

#include <QJsonDocument>
#include <QString>

#include <optional>

namespace vuv::json {

// Parses JSON text as QJsonDocument::fromJson does, but keeps a U+FEFF that
// begins a string: Qt 6.4's parser drops it there, and a key so shortened
// leaves its object out of order, where later keys are no longer found.
std::optional<QJsonDocument> parseDocument(const QString &text);

} // namespace vuv::json
