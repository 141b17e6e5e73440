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

} // namespace vuv
