#include "platform/clock/Clock.h"

#include "platform/async/RunDetached.h"

#include <QElapsedTimer>
#include <QTimer>
#include <qcorosignal.h>

namespace vuv {

namespace {

class SystemTimer final : public ClockTimer
{
public:
    explicit SystemTimer(QObject *parent) : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_singleShot)
                m_timer.stop();
            emit timeout();
        });
    }
    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

QPointer<Clock> g_installed;

} // namespace

ClockTimer *Clock::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    ClockTimer *timer = createTimer(context);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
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
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(ms);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

Clock &Clock::instance()
{
    if (g_installed)
        return *g_installed;
    static SystemClock *system = new SystemClock; // lives for the whole process
    return *system;
}

void Clock::setInstance(Clock *clock)
{
    g_installed = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMicros() const
{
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
