#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <exception>
#include <type_traits>

namespace vuv {

// Runs `work` on a thread of its own, so that reading or parsing a large
// file never holds the interface still, and gives its result (or rethrows
// its exception) on the awaiting thread. `work` must own what it uses: it may
// outlive the awaiting frame, and the thread is cleaned up when it ends.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work>> offThread(Work work)
{
    using Result = std::invoke_result_t<Work>;
    QPromise<Result> promise;
    QFuture<Result> future = promise.future();
    QThread *thread = QThread::create([work = std::move(work), promise = std::move(promise)]() mutable {
        promise.start();
        try {
            promise.addResult(work());
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    co_return co_await future;
}

} // namespace vuv
