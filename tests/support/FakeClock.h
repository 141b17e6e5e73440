#pragma once

#include "platform/clock/Clock.h"

#include <QList>

namespace vuv::test {

class FakeTimer;

// A clock that stands still until the test moves it. advance() fires every
// timer that falls due on the way, in order of due time (timers due at the
// same moment in the order they were started), with now() set to each one's
// due time while it fires; a repeating timer fires once per period passed.
//
//   FakeClock clock;
//   ScopedClock use(clock);                 // Clock::instance() is `clock` in this scope
//   editor.type("a"); clock.advance(200); editor.type("b"); clock.advance(700);
class FakeClock final : public Clock
{
    Q_OBJECT
public:
    // Starts at 14 March 2025, 09:00 local time unless told otherwise.
    explicit FakeClock(QDateTime start = {}, QObject *parent = nullptr);
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    qint64 monotonicMicros() const override { return m_elapsedMs * 1000; }
    ClockTimer *createTimer(QObject *parent) override;

    // Moves time forward by `ms`, firing due timers.
    void advance(qint64 ms);
    // Jumps the wall clock (e.g. to another day) without firing timers.
    void setNow(const QDateTime &now) { m_now = now; }
    // Timers that are running now.
    int activeTimerCount() const;
    // Milliseconds until the next timer is due; -1 when none runs.
    qint64 msUntilNextTimer() const;

private:
    friend class FakeTimer;
    QDateTime m_now;
    qint64 m_elapsedMs = 0;
    quint64 m_startCounter = 0;
    QList<FakeTimer *> m_timers;
};

// Installs a clock as Clock::instance() for the lifetime of this object.
class ScopedClock
{
public:
    explicit ScopedClock(Clock &clock) : m_previous(&Clock::instance()) { Clock::setInstance(&clock); }
    ~ScopedClock() { Clock::setInstance(m_previous); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *m_previous;
};

} // namespace vuv::test
