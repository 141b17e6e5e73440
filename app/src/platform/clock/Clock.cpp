/*
 * Provides the system clock and the timer helpers that work on any clock. singleShot, repeating
 * and delay get their timers from the virtual createTimer, so an installed clock drives them too.
 * instance() picks the installed clock while it exists and the system clock otherwise.
 */
#include "platform/clock/Clock.h"

#include "platform/async/RunDetached.h"

#include <QElapsedTimer>
#include <QTimer>

namespace vuv {

namespace {

class SystemTimer final : public ClockTimer
{
public:
    explicit SystemTimer(QObject *parent) : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // QTimer itself keeps repeating, so a single shot is stopped here. Stopping before the
            // signal lets a handler see the timer inactive and start it again without that start
            // being undone.
            if (m_singleShot)
                m_timer.stop();
            emit timeout();
        });
    }
    void start(int intervalMs) override
    {
        // Kept so that a later start() without an argument repeats the same interval.
        m_interval = intervalMs;
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// A QPointer, so an installed clock that is destroyed gives way to the system clock instead of
// dangling.
QPointer<Clock> g_installedClock;

} // namespace

ClockTimer *Clock::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    ClockTimer *timer = createTimer(context);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // runGuarded catches what fn throws, so the deletion below is still reached.
        runGuarded(fn);
        timer->deleteLater();
    });
    timer->start(ms);
    return timer;
}

ClockTimer *Clock::repeating(int ms, QObject *context, std::function<void()> fn)
{
    ClockTimer *timer = createTimer(context);
    connect(timer, &ClockTimer::timeout, timer, [fn = std::move(fn)] { runGuarded(fn); });
    timer->start(ms);
    return timer;
}

QCoro::Task<void> Clock::delay(int ms)
{
    // Resumed straight from the timer's signal, so that a stepping clock
    // completes the delay inside advance(); deleted later because the resumed
    // coroutine runs inside that signal.
    struct Later
    {
        void operator()(ClockTimer *t) const { t->deleteLater(); }
    };
    std::unique_ptr<ClockTimer, Later> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    struct Fired
    {
        ClockTimer *timer;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h)
        {
            // Connected before the timer starts, so the timeout cannot be missed even if a clock
            // were to fire at once.
            QObject::connect(
                timer, &ClockTimer::timeout, timer, [h] { h.resume(); }, Qt::SingleShotConnection);
            timer->start();
        }
        void await_resume() const noexcept {}
    };
    timer->setInterval(ms);
    co_await Fired{timer.get()};
}

Clock &Clock::instance()
{
    if (g_installedClock)
        return *g_installedClock;
    static SystemClock *system = new SystemClock; // lives for the whole process
    return *system;
}

void Clock::setInstance(Clock *clock)
{
    g_installedClock = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMicros() const
{
    // Started by the first call, so readings count from then and only their differences mean
    // anything. Nanoseconds are cut to whole microseconds: 2,500,900 ns reads as 2500.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed() / 1000;
}

ClockTimer *SystemClock::createTimer(QObject *parent)
{
    return new SystemTimer(parent);
}

} // namespace vuv
