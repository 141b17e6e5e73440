/*
 * Tests the clock abstraction with two implementations: a FakeClock that moves when told to, and
 * the SystemClock that instance() returns when nothing else is installed. Most cases start timers
 * or a delay, step the fake time and compare what fired with the exact millisecond it was due.
 * ScopedClock makes a fake clock the one behind Clock::instance() for the length of a scope. The
 * last case does the same for animations, which follow a driver of their own.
 */
#include "Errors.h"
#include "platform/clock/Clock.h"

#include "AsyncTest.h"
#include "FakeClock.h"
#include "ManualAnimationDriver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace vuv;
using vuv::test::FakeClock;
using vuv::test::ScopedClock;

class tst_Clock : public QObject
{
    Q_OBJECT

private slots:
    // A draft is saved 700 ms after the last edit: three quick edits give one save.
    void debounceFiresOnceAfterTheLastRestart()
    {
        FakeClock clock;
        ScopedClock use(clock);
        QObject owner;
        ClockTimer *debounce = Clock::instance().createTimer(&owner);
        debounce->setSingleShot(true);
        QList<QTime> fired;
        connect(debounce, &ClockTimer::timeout, &owner, [&] { fired << Clock::instance().now().time(); });

        QElapsedTimer real;
        real.start();
        for (int i = 0; i < 3; ++i) {
            debounce->start(700);
            // Each 300 ms step is shorter than the 700 ms interval, so the next start replaces a
            // deadline not yet reached. The last start is at 600 ms and is due at 1300 ms. The
            // loop ends at 900, 399 more make 1299, and the final 1 fires the timer at
            // 9:00:01.300.
            clock.advance(300);
        }
        QVERIFY(fired.isEmpty());
        clock.advance(399);
        QVERIFY(fired.isEmpty());
        clock.advance(1);
        QCOMPARE(fired, QList<QTime>({QTime(9, 0, 1, 300)}));
        clock.advance(5000);
        QCOMPARE(fired.size(), 1);
        QVERIFY(!debounce->isActive());
        // About 6.3 s of fake time have passed by now, so this shows that stepping does not wait
        // for real time.
        QVERIFY(real.elapsed() < 500);
    }

    void advanceFiresDueTimersInOrder()
    {
        FakeClock clock;
        QObject owner;
        QStringList log;
        // The time is read inside the callback, so the log also shows that a callback sees its own
        // due time and not the end of the step: "b" must see 250, not 320.
        auto stamp = [&](const QString &name) {
            log << QStringLiteral("%1@%2").arg(name).arg(clock.monotonicMicros() / 1000);
        };
        clock.singleShot(250, &owner, [&] { stamp("b"); });
        clock.repeating(100, &owner, [&] { stamp("tick"); });
        clock.singleShot(100, &owner, [&] { stamp("a"); }); // due with the first tick, started later
        clock.advance(320);
        QCOMPARE(log, QStringList({"tick@100", "a@100", "tick@200", "b@250", "tick@300"}));
        QCOMPARE(clock.now(), QDateTime(QDate(2025, 3, 14), QTime(9, 0, 0, 320)));
        QCOMPARE(clock.today(), QDate(2025, 3, 14));
        // The repeating timer last fired at 300 ms and is due again at 400, which is 80 ms after
        // 320.
        QCOMPARE(clock.msUntilNextTimer(), 80);
    }

    void timersDieWithTheirContext()
    {
        FakeClock clock;
        int calls = 0;
        auto owner = std::make_unique<QObject>();
        clock.singleShot(100, owner.get(), [&] { ++calls; });
        clock.repeating(50, owner.get(), [&] { ++calls; });
        owner.reset();
        clock.advance(1000);
        QCOMPARE(calls, 0);
        // Destroying the context has to take both timers off the clock, not just silence their
        // callbacks.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // A timer callback may stop or restart timers, including its own.
    void callbacksMayRescheduleTimers()
    {
        FakeClock clock;
        QObject owner;
        ClockTimer *countdown = clock.createTimer(&owner);
        int left = 3;
        connect(countdown, &ClockTimer::timeout, &owner, [&] {
            // The stop happens inside the timer's own third timeout, at 3000 ms. If the timer kept
            // running, ten timeouts would bring left to -7.
            if (--left == 0)
                countdown->stop();
        });
        countdown->start(1000);
        clock.advance(10000);
        QCOMPARE(left, 0);
        // The clock goes on to the end of the requested step even when no timer is left to fire.
        QCOMPARE(clock.monotonicMicros(), 10'000'000);
    }

    void throwingCallbackStaysInsideTheTimer()
    {
        FakeClock clock;
        QObject owner;
        int after = 0;
        clock.singleShot(10, &owner, [] { throw StateError(QStringLiteral("boom")); });
        clock.singleShot(20, &owner, [&] { ++after; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("boom"));
        // The exception at 10 ms becomes a warning, and the same advance must still reach the
        // timer due at 20 ms.
        clock.advance(30);
        QCOMPARE(after, 1);
    }

    void delayCompletesWhenTimeIsStepped()
    {
        FakeClock clock;
        ScopedClock use(clock);
        bool done = false;
        // The flag is a parameter because a coroutine lambda's captures live in the closure
        // object, while its parameters are kept in the coroutine frame.
        auto wait = [](bool &done) -> QCoro::Task<void> {
            co_await Clock::instance().delay(60'000);
            done = true;
        };
        // A QCoro task starts running at the call, so the delay is already registered when the
        // clock moves.
        auto running = wait(done);
        clock.advance(59'999);
        QVERIFY(!done);
        clock.advance(1);
        QVERIFY(done);
    }

    void systemClockRunsRealTimers()
    {
        QCOMPARE(&Clock::instance(), &Clock::instance());
        QVERIFY(qobject_cast<SystemClock *>(&Clock::instance()));
        QVERIFY(qAbs(Clock::instance().now().secsTo(QDateTime::currentDateTime())) <= 1);
        QObject owner;
        bool fired = false;
        Clock::instance().singleShot(5, &owner, [&] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
        test::await(Clock::instance().delay(5));
    }

    void installedClocksNest()
    {
        FakeClock outer;
        FakeClock inner;
        {
            ScopedClock useOuter(outer);
            {
                ScopedClock useInner(inner);
                QCOMPARE(&Clock::instance(), &inner);
            }
            QCOMPARE(&Clock::instance(), &outer);
        }
        // Leaving a scope brings back the clock installed before it: first outer, then the system
        // clock.
        QVERIFY(qobject_cast<SystemClock *>(&Clock::instance()));
    }

    void animationsAdvanceOnlyWhenDriven()
    {
        test::ManualAnimationDriver driver;
        QVariantAnimation animation;
        animation.setStartValue(0.0);
        animation.setEndValue(100.0);
        animation.setDuration(200);
        QSignalSpy finished(&animation, &QVariantAnimation::finished);
        animation.start();
        QTest::qWait(50); // real time does not move it
        // A step of 0 lets the animation update without moving its time, so the value is still the
        // start value after 50 ms of real waiting.
        driver.advance(0);
        QCOMPARE(animation.currentValue().toDouble(), 0.0);
        // 100 of 200 ms with the default linear easing is half of the way from 0 to 100.
        driver.advance(100);
        QCOMPARE(animation.currentValue().toDouble(), 50.0);
        driver.advance(100);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(animation.currentValue().toDouble(), 100.0);
    }
};

QTEST_GUILESS_MAIN(tst_Clock)
#include "tst_clock.moc"
