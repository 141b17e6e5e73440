#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace vuv {

// The outcome of awaited work that is not a user action (a probe while the
// user types, a background check): its value, or the failure it threw. For a
// user action use Screen::act().
template<typename T>
struct Attempt
{
    std::optional<T> value;
    std::exception_ptr error;
};

namespace detail {
// What an attempt of work with result R holds: the value, or for `void` work
// a bool that is set when it ran to its end.
template<typename R>
using AttemptValue = std::conditional_t<std::is_void_v<R>, bool, R>;
template<typename Work>
using AwaitedBy = typename std::invoke_result_t<Work &>::value_type;
} // namespace detail

// Calls `work` (a callable that returns a QCoro::Task) and awaits it; what it
// throws, also before its first await, becomes the attempt's error.
//
//   const auto found = co_await attempt([this] { return session().probe(address); });
//   if (!self) co_return;
//   if (found.error) showFailure(errorText(found.error));
template<typename Work>
auto attempt(Work work) -> QCoro::Task<Attempt<detail::AttemptValue<detail::AwaitedBy<Work>>>>
{
    using R = detail::AwaitedBy<Work>;
    Attempt<detail::AttemptValue<R>> outcome;
    try {
        if constexpr (std::is_void_v<R>) {
            co_await work();
            outcome.value = true;
        } else {
            outcome.value = co_await work();
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// The value of awaited work that the caller can do without: none when it
// failed (a source a summary is built from, a hint beside the main data).
//
//   auto streakTask = orNone(ref.future(myStreakProvider));
//   const std::optional<DprStreak> streak = co_await std::move(streakTask);
template<typename T>
QCoro::Task<std::optional<T>> orNone(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The same for work that does not await: a store that may not open, a code
// that may not encode. For `void` work the value is a bool that is set when it
// ran to its end.
//
//   const auto opened = attemptNow([&] { return LocalStore::open(directory); });
template<typename Work>
auto attemptNow(Work work)
{
    using R = std::invoke_result_t<Work &>;
    Attempt<detail::AttemptValue<R>> outcome;
    try {
        if constexpr (std::is_void_v<R>) {
            work();
            outcome.value = true;
        } else {
            outcome.value.emplace(work());
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

} // namespace vuv
