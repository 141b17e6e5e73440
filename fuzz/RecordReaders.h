#pragma once

// How the record targets read their input: the first byte chooses a reader
// from the target's table, the rest is the JSON map it reads.

#include "FuzzInput.h"

#include <QJsonObject>

namespace vuv::fuzz {

using RecordReader = void (*)(const QJsonObject &);

// Reads the record, writes it back and reads that again: what a reader
// accepted it must accept once written.
template<typename T>
void readRecord(const QJsonObject &o)
{
    const T first = T::fromJson(o);
    if constexpr (requires { first.toJson(); }) {
        const T again = T::fromJson(first.toJson());
        if constexpr (requires { first == again; }) {
            if (!(again == first))
                broken("a record read back from its own JSON differs");
        }
    }
}

template<typename T>
void readOnly(const QJsonObject &o)
{
    (void)T::fromJson(o);
}

// The first byte chooses the reader, the rest is the JSON map it reads.
template<std::size_t N>
void readChosenRecord(const RecordReader (&readers)[N], const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    const RecordReader read = readers[data[0] % N];
    if (const auto o = object(data + 1, size - 1))
        expectOwnErrors([&] { read(*o); });
}

} // namespace vuv::fuzz
