#pragma once

// The record readers a fuzz target chooses from by the input's first byte,
// shared with the seed writer so that seeds name the same readers.

#include <QJsonObject>

#include <cstdio>
#include <cstdlib>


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
            if (!(again == first)) {
                fprintf(stderr, "property broken: a record read back from its own JSON differs\n");
                std::abort();
            }
        }
    }
}

template<typename T>
void readOnly(const QJsonObject &o)
{
    (void)T::fromJson(o);
}

} // namespace vuv::fuzz
