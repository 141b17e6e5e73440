#include "widgets/LateWrite.h"

#include "data/api/ApiError.h"
#include "data/api/CallFailure.h"

#include <QCoreApplication>

#include <array>
#include <coroutine>
#include <memory>

namespace vuv {

QString writeCheckingText()
{
    return QStringLiteral("No answer yet. Checking whether it was saved…");
}

QString deleteCheckingText()
{
    return QStringLiteral("No answer yet. Checking whether it was deleted…");
}

QString writeWaitingText()
{
    return QStringLiteral("Saving after the earlier save of this ends…");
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

bool writeAnswerLate(const std::exception_ptr &loss)
{
    const CallFailure failure = callFailure(loss);
    return failure.kind == CallFailureKind::answerLost && failure.late;
}

bool writeRunning(QObject *page, const QString &key)
{
    const WriteLedger *ledger = WriteLedger::of(page);
    return ledger && ledger->running(key);
}

namespace {
WriteCheckCounts g_checkCounts;
}

WriteCheckCounts writeCheckCounts()
{
    return g_checkCounts;
}

namespace detail {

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

QCoro::Task<bool> settledByEffect(std::shared_ptr<WriteRun> run, QPointer<WriteLedger> ledger,
                                  std::function<QCoro::Task<bool>()> effectShows)
{
    auto reading = effectNow(effectShows);
    const bool shows = co_await std::move(reading);
    if (!run->alive() || !ledger)
        co_return true;
    if (!shows)
        co_return false;
    ledger->finish(run, WriteEnd::confirmed);
    co_return true;
}

QCoro::Task<void> keepChecking(std::shared_ptr<WriteRun> run, QPointer<WriteLedger> ledger,
                               std::function<QCoro::Task<bool>()> effectShows, std::exception_ptr loss)
{
    for (const int wait : kWriteCheckWaits) {
        auto pausing = pauseOn(run->scope, wait);
        if (!co_await std::move(pausing) || !ledger || !run->alive())
            co_return;
        auto checking = settledByEffect(run, ledger, effectShows);
        if (co_await std::move(checking))
            co_return;
    }
    if (ledger)
        ledger->finish(run, WriteEnd::unconfirmed, loss);
}

QCoro::Task<void> untilOver(std::shared_ptr<WriteRun> run, QPointer<QObject> page)
{
    // Resumed once: straight from the run's end (so that a stepping clock
    // sees the page take the outcome inside advance()), or from the event
    // loop when the page or the run's scope goes first.
    struct Wait
    {
        WriteRun *run;
        QObject *page;
        bool await_ready() const noexcept { return run->over || !run->alive() || !page; }
        void await_suspend(std::coroutine_handle<> h)
        {
            auto resumed = std::make_shared<bool>(false);
            auto watches = std::make_shared<std::array<QMetaObject::Connection, 2>>();
            run->waiters.push_back([h, resumed, watches] {
                for (const auto &watch : *watches)
                    QObject::disconnect(watch);
                if (*resumed)
                    return;
                *resumed = true;
                h.resume();
            });
            const auto later = [h, resumed, watches] {
                for (const auto &watch : *watches)
                    QObject::disconnect(watch);
                if (*resumed)
                    return;
                *resumed = true;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
            };
            (*watches)[0] = QObject::connect(page, &QObject::destroyed, QCoreApplication::instance(), later);
            (*watches)[1] =
                QObject::connect(run->scope.data(), &QObject::destroyed, QCoreApplication::instance(), later);
        }
        void await_resume() const noexcept {}
    };
    // Named, not a temporary: GCC 12 destroys a temporary awaiter twice.
    Wait wait{run.get(), page.data()};
    co_await wait;
}

QCoro::Task<std::shared_ptr<WriteRun>> beginAfterEarlier(QPointer<WriteLedger> ledger, QString key, QVariant held,
                                                         WriteInFlight record)
{
    while (ledger) {
        const std::shared_ptr<WriteRun> earlier = ledger->runOf(key);
        if (!earlier)
            co_return ledger->begin(key, held, record);
        // The ledger lives as long as the session: the page going does not
        // stop the wait.
        auto waiting = untilOver(earlier, QPointer<QObject>(ledger.data()));
        co_await std::move(waiting);
        // Ended by the session, not over: nothing of it is sent any more.
        if (!earlier->over)
            co_return std::shared_ptr<WriteRun>();
    }
    co_return std::shared_ptr<WriteRun>();
}

} // namespace detail

} // namespace vuv
