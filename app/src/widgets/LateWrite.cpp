#include "widgets/LateWrite.h"

#include "data/api/ApiError.h"
#include "data/api/CallFailure.h"

#include <QCoreApplication>

#include <coroutine>
#include <memory>

namespace vuv {

QString writeCheckingText()
{
    return QStringLiteral("No answer yet. Checking whether it was saved…");
}

QString writeUnconfirmedText()
{
    return QStringLiteral("Couldn't confirm that it was saved. Try again.");
}

bool writeAnswerLost(const std::exception_ptr &error)
{
    return callFailure(error).kind == CallFailureKind::answerLost;
}

bool writeConflicted(const std::exception_ptr &error)
{
    return callFailure(error).refusedWith(409);
}

bool writeLeftStateUnknown(const std::exception_ptr &error)
{
    return writeAnswerLost(error) || writeConflicted(error);
}

bool writeRunning(QObject *page, const QString &key)
{
    if (!page)
        return false;
    const auto *ledger = page->findChild<detail::WriteLedger *>(QString(), Qt::FindDirectChildrenOnly);
    return ledger && ledger->running.contains(key);
}

namespace {
WriteCheckCounts g_checkCounts;
}

WriteCheckCounts writeCheckCounts()
{
    return g_checkCounts;
}

namespace detail {

WriteLedger *WriteLedger::of(QObject *page)
{
    if (auto *ledger = page->findChild<WriteLedger *>(QString(), Qt::FindDirectChildrenOnly))
        return ledger;
    return new WriteLedger(page);
}

QCoro::Task<bool> pauseOn(QPointer<QObject> page, int ms)
{
    if (!page)
        co_return false;
    // Resumed once: by the timer (straight from its signal, so a stepping
    // clock completes the wait inside advance()), or, when the page goes
    // first, from the event loop rather than inside the page's destructor.
    struct Wait
    {
        QObject *page;
        int ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h)
        {
            auto resumed = std::make_shared<bool>(false);
            auto gone = std::make_shared<QMetaObject::Connection>();
            Clock::instance().singleShot(ms, page, [h, resumed, gone] {
                QObject::disconnect(*gone);
                if (*resumed)
                    return;
                *resumed = true;
                h.resume();
            });
            // The timer is the page's child and goes with it: the page is
            // watched from the application.
            *gone = QObject::connect(page, &QObject::destroyed, QCoreApplication::instance(), [h, resumed] {
                if (*resumed)
                    return;
                *resumed = true;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
            });
        }
        void await_resume() const noexcept {}
    };
    // Named, not a temporary: GCC 12 destroys a temporary awaiter twice.
    Wait wait{page.data(), ms};
    co_await wait;
    co_return !page.isNull();
}

QCoro::Task<bool> effectNow(const std::function<QCoro::Task<bool>()> &effectShows)
{
    if (!effectShows)
        co_return false;
    ++g_checkCounts.begun;
    bool shows = false;
    try {
        auto reading = effectShows();
        shows = co_await std::move(reading);
    } catch (...) {
        shows = false;
    }
    ++g_checkCounts.ended;
    co_return shows;
}

QCoro::Task<bool> settledByEffect(const QPointer<QObject> &page, const QPointer<WriteLedger> &ledger,
                                  const std::function<QCoro::Task<bool>()> &effectShows, const QString &key,
                                  WriteEnd &end)
{
    auto reading = effectNow(effectShows);
    const bool shows = co_await std::move(reading);
    if (!page || !ledger)
        co_return true;
    if (!shows)
        co_return false;
    ledger->lost.remove(key);
    end = WriteEnd::confirmed;
    co_return true;
}

} // namespace detail

} // namespace vuv
