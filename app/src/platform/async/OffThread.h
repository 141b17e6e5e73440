#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThread>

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

} // namespace vuv
