#pragma once

#include "platform/clock/Clock.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace vuv {

// Runs `work` on a thread of its own, so that reading or parsing a large
// file never holds the interface still, and gives its result (or rethrows
// its exception) on the awaiting thread. The result is moved there, never
// copied: a copy of a file's text or of a request body of many megabytes is
// itself a freeze. `work` must own what it uses: it may outlive the awaiting
// frame, and the thread is cleaned up when it ends.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work>> offThread(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // What the work gives is kept beside the future, which only says when it
    // is there (awaiting a QFuture<T> copies its result out of the future).
    using Slot = std::conditional_t<std::is_void_v<Result>, std::monostate, std::optional<Result>>;
    auto slot = std::make_shared<Slot>();
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    QThread *thread = QThread::create([work = std::move(work), promise = std::move(promise), slot]() mutable {
        promise.start();
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                slot->emplace(work());
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // Rethrows what the work threw.
    co_await future;
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(**slot);
}

// The same for work that may never end (a question to a server that took the
// connection and does not answer): its result, or none once `limitMs` on the
// program's clock has passed first. Then the work goes on to its own end on
// its thread and what it gives is dropped; nothing of the awaiting side waits
// for it. A throw of the work counts as no result.
template<typename Work>
QCoro::Task<std::optional<std::invoke_result_t<Work>>> offThreadWithin(int limitMs, Work work)
{
    using Result = std::invoke_result_t<Work>;
    static_assert(!std::is_void_v<Result>, "offThreadWithin gives the work's result");
    struct Race
    {
        std::atomic<bool> decided = false;
        bool timedOut = false;
        std::optional<Result> result;
        QPromise<void> promise;
    };
    auto race = std::make_shared<Race>();
    race->promise.start();
    QFuture<void> future = race->promise.future();
    QThread *thread = QThread::create([work = std::move(work), race]() mutable {
        std::optional<Result> result;
        try {
            result.emplace(work());
        } catch (...) {
        }
        // Whoever decides first finishes the race; the loser's part is dropped.
        if (!race->decided.exchange(true)) {
            race->result = std::move(result);
            race->promise.finish();
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // Bound to this frame: the work done first, the timer goes with it.
    QObject limit;
    Clock::instance().singleShot(limitMs, &limit, [race] {
        if (!race->decided.exchange(true)) {
            race->timedOut = true;
            race->promise.finish();
        }
    });
    co_await future;
    if (race->timedOut)
        co_return std::nullopt;
    co_return std::move(race->result);
}

} // namespace vuv
