#pragma once

#include "Errors.h"

#include <QString>

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace vuv {

// The state of an asynchronously loaded value as screens see it.
//
//   loading                 nothing yet, a load is running
//   data                    a value, no load running
//   error                   the last load failed; no retry happens by itself
//
// A reload keeps what was there: while it runs the value is still held
// (isLoading() && hasValue()), and when it fails the previous value is still
// held next to the error (hasError() && hasValue()). So a screen shows its data
// whenever hasValue(), and falls back to the error or the placeholder only when
// there is none.
//
//   value.when([&](const QList<DprReport> &list) { ... },
//              [&](std::exception_ptr e) { showError(describeError(e)); },
//              [&] { showSkeleton(); });
template<typename T>
class AsyncValue
{
public:
    using ValueType = T;

    // Loading with nothing to show.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_value.emplace(std::move(value));
        return v;
    }
    static AsyncValue error(std::exception_ptr error, std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_error = std::move(error);
        v.m_value = std::move(previous);
        return v;
    }

    // This state as it looks while a reload runs: the value is kept, the error is dropped.
    AsyncValue asReloading() const
    {
        AsyncValue v;
        v.m_value = m_value;
        return v;
    }
    // A failure that keeps this state's value.
    AsyncValue withError(std::exception_ptr error) const { return AsyncValue::error(std::move(error), m_value); }

    bool isLoading() const { return m_loading; }
    // A reload is running over a value that is still shown.
    bool isReloading() const { return m_loading && m_value.has_value(); }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }

    // The held value; a StateError when there is none (check hasValue() first).
    const T &value() const
    {
        if (!m_value)
            throw StateError(QStringLiteral("No value has been loaded yet"));
        return *m_value;
    }
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    const std::optional<T> &optionalValue() const { return m_value; }

    // The failure exactly as the loader threw it; rethrow it to inspect its type.
    std::exception_ptr error() const { return m_error; }

    // The value when held (also while reloading and after a failed reload),
    // else the error, else loading.
    template<typename OnData, typename OnError, typename OnLoading>
    decltype(auto) when(OnData &&onData, OnError &&onError, OnLoading &&onLoading) const
    {
        if (m_value)
            return onData(*m_value);
        if (m_error)
            return onError(m_error);
        return onLoading();
    }

    // Same flags, the same failure object, and equal values. Values of a type
    // without == never compare equal, so every new load is reported.
    bool sameAs(const AsyncValue &other) const
    {
        if (m_loading != other.m_loading || m_error != other.m_error ||
            m_value.has_value() != other.m_value.has_value())
            return false;
        if (!m_value)
            return true;
        if constexpr (std::equality_comparable<T>)
            return *m_value == *other.m_value;
        else
            return false;
    }

private:
    bool m_loading = true;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

} // namespace vuv
