#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

namespace vuv::test {

namespace detail {

// What a running task leaves for its waiter. Shared with the task: one that
// outlives a wait that ran out must not write into the waiter's frame.
template<typename T>
struct Outcome
{
    bool done = false;
    std::exception_ptr error;
    std::optional<T> value;
};

struct NoValue
{};

// Spins the event loop until the task is done, then rethrows what it threw.
// A task still running when the time is up fails the test function's row
// where the wait was called, and the wait returns: thrown past the test
// function, its exception would end the whole test program, and no later
// function of it would run.
template<typename T>
bool waitUntilDone(const Outcome<T> &outcome, int timeoutMs, const std::source_location &where)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!outcome.done && !deadline.hasExpired())
        QTest::qWait(1);
    if (!outcome.done) {
        QTest::qFail(qPrintable(QStringLiteral("The awaited task did not finish in %1 ms").arg(timeoutMs)),
                     where.file_name(), int(where.line()));
        return false;
    }
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return true;
}

} // namespace detail

// Runs a task to completion inside a test. QCoro::waitFor hangs on a task that
// throws, so the task is wrapped and its exception captured and rethrown here.
// When it does not finish in time the row fails and an empty value comes
// back (the test function goes on to its next check, which fails too).
template<typename T>
T await(QCoro::Task<T> task, int timeoutMs = 10000, std::source_location where = std::source_location::current())
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    auto wrapper = [](QCoro::Task<T> t, std::shared_ptr<detail::Outcome<T>> o) -> QCoro::Task<void> {
        try {
            o->value.emplace(co_await std::move(t));
        } catch (...) {
            o->error = std::current_exception();
        }
        o->done = true;
    };
    auto running = wrapper(std::move(task), outcome);
    if (!detail::waitUntilDone(*outcome, timeoutMs, where)) {
        if constexpr (std::is_default_constructible_v<T>)
            return T{};
        else
            throw std::runtime_error("task did not finish in time");
    }
    return std::move(*outcome->value);
}

inline void await(QCoro::Task<void> task, int timeoutMs = 10000,
                  std::source_location where = std::source_location::current())
{
    auto outcome = std::make_shared<detail::Outcome<detail::NoValue>>();
    auto wrapper = [](QCoro::Task<void> t, std::shared_ptr<detail::Outcome<detail::NoValue>> o) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            o->error = std::current_exception();
        }
        o->done = true;
    };
    auto running = wrapper(std::move(task), outcome);
    detail::waitUntilDone(*outcome, timeoutMs, where);
}

} // namespace vuv::test
