#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

// The event-loop boundaries (slots, event handlers, timer callbacks, detached
// coroutines) must never let an exception through: from a slot it would end in
// std::terminate, and from a dropped QCoro::Task it would vanish silently. The
// helpers here are the one-line way to cross such a boundary.
//
// From a slot that starts asynchronous work (a screen's user action runs
// through Screen::act() instead, which shows the failure itself):
//
//   connect(m_refresh, &VuvIconButton::pressed, this, [this] {
//       runDetached(this, reload(), [this](std::exception_ptr e) {
//           showSnack(this, errorText(e), {.kind = SnackKind::error}); // the area's text, never describeError
//       });
//   });
//
// The task starts at once (QCoro tasks run eagerly up to their first co_await).
// When it fails, the handler gets the exception exactly as thrown. When `context`
// is destroyed before the task ends, neither the handler nor `onValue` is called.
// Note that the task's own body still resumes after its co_await: a member
// coroutine must hold a QPointer to its object and return when it is gone.

namespace vuv {

using ErrorHandler = std::function<void(std::exception_ptr)>;

// The failure's text for the log: a VuvError's message, a std::exception's
// what(), otherwise "Something went wrong.". It can carry internal messages:
// text shown to people comes from the area's error-text function (errorText).
QString describeError(std::exception_ptr error);

// Writes the failure to the warning log; the default handler when none is given.
void logError(std::exception_ptr error, const char *where = nullptr);

// Runs `fn` now; anything it throws goes to `onError` (or the log) instead of
// leaving the slot or callback that called it.
void runGuarded(const std::function<void()> &fn, const ErrorHandler &onError = {});

namespace detail {
QCoro::Task<void> runDetachedVoid(QPointer<QObject> context, bool hasContext, QCoro::Task<void> task,
                                  ErrorHandler onError);
void deliverError(const ErrorHandler &onError, std::exception_ptr error);
} // namespace detail

// Starts `task` detached. A null context means the work is not tied to any object.
inline void runDetached(QObject *context, QCoro::Task<void> task, ErrorHandler onError = {})
{
    detail::runDetachedVoid(QPointer<QObject>(context), context != nullptr, std::move(task), std::move(onError));
}

// Same, for a task with a result: `onValue` receives it while `context` lives.
template<typename T>
void runDetached(QObject *context, QCoro::Task<T> task, std::function<void(T)> onValue, ErrorHandler onError = {})
{
    auto run = [](QPointer<QObject> ctx, bool hasContext, QCoro::Task<T> t, std::function<void(T)> onValue,
                  ErrorHandler onError) -> QCoro::Task<void> {
        try {
            T value = co_await std::move(t);
            if (hasContext && !ctx)
                co_return;
            if (onValue)
                onValue(std::move(value));
        } catch (...) {
            if (hasContext && !ctx)
                co_return;
            detail::deliverError(onError, std::current_exception());
        }
    };
    run(QPointer<QObject>(context), context != nullptr, std::move(task), std::move(onValue), std::move(onError));
}

} // namespace vuv
