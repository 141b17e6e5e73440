#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QTest>

#include <exception>
#include <optional>
#include <stdexcept>

namespace vuv::test {

namespace detail {

// Spins the event loop until `done`, then rethrows what the task threw.
inline void waitUntilDone(const bool &done, const std::exception_ptr &error, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired())
        QTest::qWait(1);
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace detail

// Runs a task to completion inside a test. QCoro::waitFor hangs on a task that
// throws, so the task is wrapped and its exception captured and rethrown here.
template<typename T>
T await(QCoro::Task<T> task, int timeoutMs = 10000)
{
    bool done = false;
    std::exception_ptr error;
    std::optional<T> value;
    auto wrapper = [](QCoro::Task<T> t, bool &d, std::exception_ptr &e, std::optional<T> &v) -> QCoro::Task<void> {
        try {
            v.emplace(co_await std::move(t));
        } catch (...) {
            e = std::current_exception();
        }
        d = true;
    };
    auto running = wrapper(std::move(task), done, error, value);
    detail::waitUntilDone(done, error, timeoutMs);
    return std::move(*value);
}

inline void await(QCoro::Task<void> task, int timeoutMs = 10000)
{
    bool done = false;
    std::exception_ptr error;
    auto wrapper = [](QCoro::Task<void> t, bool &d, std::exception_ptr &e) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        d = true;
    };
    auto running = wrapper(std::move(task), done, error);
    detail::waitUntilDone(done, error, timeoutMs);
}

} // namespace vuv::test
