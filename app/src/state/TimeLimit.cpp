/*
 * Races a void task against a time limit: the task's end and the timer both settle one shared
 * gate, and whichever comes second changes nothing the waiter sees.
 */
#include "state/TimeLimit.h"

namespace vuv {

namespace detail {
QCoro::Task<void> awaitGate(std::shared_ptr<LimitGate> gate, std::chrono::milliseconds limit)
{
    // A task that finishes without suspending has already emitted settled(), so waiting for the
    // signal now would miss it.
    if (gate->done)
        co_return;
    LimitGate *g = gate.get();
    Clock::instance().singleShot(int(limit.count()), g, [g] {
        if (!g->done)
            g->timedOut = true;
        g->settle();
    });
    co_await qCoro(g, &LimitGate::settled);
}
} // namespace detail

QCoro::Task<void> withinLimit(QCoro::Task<void> task, std::chrono::milliseconds limit, QString timeoutMessage)
{
    auto gate = std::make_shared<detail::LimitGate>();
    // The lambda captures nothing: parameters live in the coroutine frame, which may outlast this
    // call after a timeout.
    auto run = [](QCoro::Task<void> t, std::shared_ptr<detail::LimitGate> g) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            g->error = std::current_exception();
        }
        g->settle();
    };
    run(std::move(task), gate);
    co_await detail::awaitGate(gate, limit);
    if (gate->timedOut)
        throw StateError(timeoutMessage);
    if (gate->error)
        std::rethrow_exception(gate->error);
}

} // namespace vuv
