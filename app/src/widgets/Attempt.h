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

// Calls `work` (a callable that returns a QCoro::Task) and awaits it; what it
// throws, also before its first await, becomes the attempt's error.
//
//   const auto found = co_await attempt([this] { return session().probe(address); });
//   if (!self) co_return;
//   if (found.error) showFailure(errorText(found.error));
template<typename Work>
auto attempt(Work work) -> QCoro::Task<Attempt<typename std::invoke_result_t<Work &>::value_type>>
{
    using T = typename std::invoke_result_t<Work &>::value_type;
    Attempt<T> outcome;
    try {
        outcome.value = co_await work();
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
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
    using T = std::conditional_t<std::is_void_v<R>, bool, R>;
    Attempt<T> outcome;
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
