/*
 * Simulates timers without waiting. Each timer registers itself with its clock, and starting it
 * stores a due time on the clock's elapsed milliseconds plus a start number for ties. Advancing
 * picks the earliest due timer, moves both times to it and emits its timeout, until none is due by
 * the target.
 */
#include "FakeClock.h"

#include <algorithm>
#include <limits>

namespace vuv::test {

class FakeTimer final : public ClockTimer
{
public:
    FakeTimer(FakeClock *clock, QObject *parent) : ClockTimer(parent), m_clock(clock)
    {
        m_clock->m_timers.append(this);
    }
    ~FakeTimer() override
    {
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }
    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_active = true;
        // A negative interval counts as zero, so the timer is due at the next advance, even
        // advance(0).
        m_due = m_clock ? m_clock->m_elapsedMs + std::max(0, intervalMs) : 0;
        m_order = m_clock ? ++m_clock->m_startCounter : 0;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    QPointer<FakeClock> m_clock;
    bool m_active = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
};

FakeClock::FakeClock(QDateTime start, QObject *parent)
    : Clock(parent), m_now(start.isValid() ? start : QDateTime(QDate(2025, 3, 14), QTime(9, 0)))
{}

FakeClock::~FakeClock()
{
    // Timers may outlive the clock; clearing their pointer here keeps their destructors off the
    // list once it is gone.
    for (FakeTimer *t : std::as_const(m_timers))
        t->m_clock = nullptr;
}

ClockTimer *FakeClock::createTimer(QObject *parent)
{
    return new FakeTimer(this, parent);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_elapsedMs + std::max<qint64>(0, ms);
    // Searches afresh each round, since a handler may start, stop or delete timers: in
    // advance(700), one fired at 500 that starts a 100 ms timer sees it fire at 600.
    for (;;) {
        FakeTimer *next = nullptr;
        for (FakeTimer *t : std::as_const(m_timers)) {
            if (!t->m_active || t->m_due > target)
                continue;
            if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_order < next->m_order))
                next = t;
        }
        if (!next)
            break;
        m_now = m_now.addMSecs(next->m_due - m_elapsedMs);
        m_elapsedMs = next->m_due;
        // Updated before the emit, so a handler can restart or delete this timer.
        if (next->isSingleShot()) {
            next->m_active = false;
        } else {
            // A zero period would fire forever within one step.
            next->m_due += std::max(1, next->interval());
            next->m_order = ++m_startCounter;
        }
        emit next->timeout();
    }
    m_now = m_now.addMSecs(target - m_elapsedMs);
    m_elapsedMs = target;
}

int FakeClock::activeTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](FakeTimer *t) { return t->m_active; }));
}

qint64 FakeClock::msUntilNextTimer() const
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (FakeTimer *t : m_timers)
        if (t->m_active)
            best = std::min(best, t->m_due - m_elapsedMs);
    return best == std::numeric_limits<qint64>::max() ? -1 : best;
}

} // namespace vuv::test
