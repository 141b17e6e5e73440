#pragma once

// What every fuzz target shares: the input as text or as a JSON map, and the
// one rule that a reader may fail only with the program's own error types.

#include "Errors.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace vuv::fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Ill-formed UTF-8 becomes replacement characters, as when a file is decoded.
inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as a JSON map, or nothing when it is not one (the readers are
// handed maps, not bytes).
inline std::optional<QJsonObject> object(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes(data, size));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A property of the reader does not hold: stop the run with the input saved.
[[noreturn]] inline void broken(const char *what)
{
    fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// Runs `read`; the program's own error types are the expected failures, and
// any other exception escapes to libFuzzer as a crash.
template<typename Read>
void expectOwnErrors(Read &&read)
{
    try {
        read();
    } catch (const VuvError &) {
    }
}

} // namespace vuv::fuzz
