/*
 * Keeps exceptions from escaping into the event loop, by handing them to an error handler or to
 * the log. runGuarded covers plain calls and runDetachedVoid covers coroutines; both end in
 * deliverError, which falls back to logError without a handler or when the handler throws.
 */
#include "platform/async/RunDetached.h"

#include "Errors.h"

#include <QDebug>

namespace vuv {

QString describeError(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it gets the general text first.
    if (!error)
        return QStringLiteral("Something went wrong.");
    try {
        std::rethrow_exception(error);
    } catch (const VuvError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

void logError(std::exception_ptr error, const char *where)
{
    if (where)
        qWarning().noquote() << "VUV:" << where << "failed:" << describeError(error);
    else
        qWarning().noquote() << "VUV: unhandled failure:" << describeError(error);
}

void runGuarded(const std::function<void()> &fn, const ErrorHandler &onError)
{
    try {
        fn();
    } catch (...) {
        detail::deliverError(onError, std::current_exception());
    }
}

namespace detail {

void deliverError(const ErrorHandler &onError, std::exception_ptr error)
{
    if (!onError) {
        logError(error);
        return;
    }
    // The handler is the last stop: a failure inside it must not escape either.
    try {
        onError(error);
    } catch (...) {
        logError(std::current_exception(), "error handler");
    }
}

QCoro::Task<void> runDetachedVoid(QPointer<QObject> context, bool hasContext, QCoro::Task<void> task,
                                  ErrorHandler onError)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // A QPointer is null both when no context was given and when the context has died;
        // hasContext tells them apart, so work without a context still reports its failure.
        if (hasContext && !context)
            co_return;
        deliverError(onError, std::current_exception());
    }
}

} // namespace detail
} // namespace vuv
