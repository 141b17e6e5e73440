#pragma once

// The one source of "now" and of timers for anything whose behaviour depends
// on time (debounces, the outbox's periodic pass, countdowns, delayed
// reveals, time-outs). Tests swap in a stepping clock and move time forward
// instead of sleeping.
//
// HOW TO REACH IT: Clock::instance(), everywhere (widgets, services, provider
// bodies). Tests install their FakeClock for a scope with ScopedClock (see
// tests/support/FakeClock.h); `clockProvider` (ServiceProviders.h) returns the
// same instance for code that prefers its ref, and can be overridden per
// container.
//
//   // a debounce: every edit restarts the timer; it fires once, 700 ms after the last edit
//   m_saveTimer = Clock::instance().createTimer(this);
//   m_saveTimer->setSingleShot(true);
//   connect(m_saveTimer, &ClockTimer::timeout, this, &Editor::saveDraft);
//   ... on each edit: m_saveTimer->start(700);
//
//   Clock::instance().singleShot(900, this, [this] { offerBiometrics(); });
//   co_await Clock::instance().delay(300);
//
// A timer is bound to the clock that created it; create timers after the test
// clock is installed.

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

namespace vuv {

class ClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // (Re)starts: a running timer starts over from zero.
    virtual void start(int intervalMs) = 0;
    void start() { start(m_interval); }
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }

signals:
    void timeout();

protected:
    int m_interval = 0;
    bool m_singleShot = false;
};

class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The wall-clock time in the machine's zone.
    virtual QDateTime now() const = 0;
    // The local calendar day of now().
    QDate today() const { return now().date(); }
    // A monotonic reading in microseconds, for measuring durations.
    virtual qint64 monotonicMicros() const = 0;

    // A stopped, repeating timer owned by `parent`.
    virtual ClockTimer *createTimer(QObject *parent) = 0;

    // Calls `fn` once after `ms`, unless `context` is destroyed first. The
    // returned timer (owned by context) can be stopped to cancel; it deletes
    // itself once it has fired, so keep it in a QPointer<ClockTimer>.
    ClockTimer *singleShot(int ms, QObject *context, std::function<void()> fn);
    // Calls `fn` every `ms` until `context` is destroyed or the timer is stopped.
    ClockTimer *repeating(int ms, QObject *context, std::function<void()> fn);
    // Completes after `ms`.
    QCoro::Task<void> delay(int ms);

    // The process-wide clock: the system clock unless a test installed another.
    static Clock &instance();
    // Installs `clock` (not owned) as the process-wide clock; null restores the system clock.
    static void setInstance(Clock *clock);
};

// The real clock: QDateTime::currentDateTime() and QTimer.
class SystemClock final : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;
    QDateTime now() const override;
    qint64 monotonicMicros() const override;
    ClockTimer *createTimer(QObject *parent) override;
};

} // namespace vuv
