#pragma once

#include "Errors.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

// Internal to the enumeration sources: one row per constant, in declaration
// order, so that a constant's row is found by its position.
namespace vuv::detail {

template<typename E>
struct EnumRow
{
    E value;
    const char16_t *wire;
    const char16_t *label;
    const char *name;
};

template<typename E, std::size_t N>
const EnumRow<E> &rowOf(const std::array<EnumRow<E>, N> &rows, E value)
{
    const auto i = static_cast<std::size_t>(value);
    Q_ASSERT(i < N && rows[i].value == value);
    return rows[i];
}

template<typename E, std::size_t N>
E lookupWire(const std::array<EnumRow<E>, N> &rows, const QString &text, const char16_t *unknownPrefix)
{
    for (const auto &row : rows) {
        if (QStringView(row.wire) == text)
            return row.value;
    }
    throw FormatError(QString::fromUtf16(unknownPrefix) + text);
}

template<typename E, std::size_t N>
QString nameOf(const std::array<EnumRow<E>, N> &rows, const char *enumName, E value)
{
    return QLatin1String(enumName) + u'.' + QLatin1String(rowOf(rows, value).name);
}

} // namespace vuv::detail
