#pragma once

#include "Errors.h"
#include "platform/clock/Clock.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vuv {

namespace detail {
// Whichever comes first of a task's end and its limit opens the gate.
class LimitGate : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    bool timedOut = false;
    std::exception_ptr error;

    void settle()
    {
        if (done)
            return;
        done = true;
        emit settled();
    }

signals:
    void settled();
};

QCoro::Task<void> awaitGate(std::shared_ptr<LimitGate> gate, std::chrono::milliseconds limit);
} // namespace detail

// Waits for `task` at most `limit` (measured on the clock service, so a test
// steps it). When the limit passes first the wait fails with
// StateError(timeoutMessage); the task itself cannot be stopped and runs on,
// its eventual result dropped. The task's own failure is rethrown unchanged.
template<typename T>
QCoro::Task<T> withinLimit(QCoro::Task<T> task, std::chrono::milliseconds limit, QString timeoutMessage)
{
    auto gate = std::make_shared<detail::LimitGate>();
    auto value = std::make_shared<std::optional<T>>();
    auto run = [](QCoro::Task<T> t, std::shared_ptr<detail::LimitGate> g,
                  std::shared_ptr<std::optional<T>> v) -> QCoro::Task<void> {
        try {
            v->emplace(co_await std::move(t));
        } catch (...) {
            g->error = std::current_exception();
        }
        g->settle();
    };
    run(std::move(task), gate, value);
    co_await detail::awaitGate(gate, limit);
    if (gate->timedOut)
        throw StateError(timeoutMessage);
    if (gate->error)
        std::rethrow_exception(gate->error);
    co_return std::move(**value);
}

QCoro::Task<void> withinLimit(QCoro::Task<void> task, std::chrono::milliseconds limit, QString timeoutMessage);

} // namespace vuv
