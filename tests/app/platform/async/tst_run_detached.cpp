/*
 * Checks where the outcome of a detached coroutine ends up: in the value handler, in the error
 * handler, in the log when no handler was given, or nowhere once the context object is gone. The
 * coroutines wait on a FakeClock, so none of them finishes until the test advances it, which
 * leaves room to destroy the context in between. Handlers receive failures as exception pointers,
 * and describeError turns these into the text that the cases compare.
 */
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"

#include "Errors.h"
#include "FakeClock.h"

#include <QTest>

using namespace vuv;
using vuv::test::FakeClock;

namespace {

QCoro::Task<int> afterDelay(Clock &clock, int ms, int value, bool fail)
{
    co_await clock.delay(ms);
    if (fail)
        throw StateError(QStringLiteral("Not connected to a server"));
    co_return value;
}

// Lets the failure pass through the co_await, so the void form of runDetached meets the same
// StateError after the same delay. The value 0 is dropped.
QCoro::Task<void> voidAfterDelay(Clock &clock, int ms, bool fail)
{
    co_await afterDelay(clock, ms, 0, fail);
}

} // namespace

class tst_RunDetached : public QObject
{
    Q_OBJECT

private slots:
    void outcomeReachesTheRightHandler_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("contextGone");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("value") << false << false << "value 7";
        QTest::newRow("failure") << true << false << "error Not connected to a server";
        QTest::newRow("value after context died") << false << true << "";
        QTest::newRow("failure after context died") << true << true << "";
    }
    void outcomeReachesTheRightHandler()
    {
        QFETCH(bool, fail);
        QFETCH(bool, contextGone);
        QFETCH(QString, outcome);
        FakeClock clock;
        // Each row runs twice: through the int form with a value handler, then through the void
        // form with an error handler alone.
        for (bool withValue : {true, false}) {
            auto context = std::make_unique<QObject>();
            QString got;
            auto onError = [&got](std::exception_ptr e) { got = "error " + describeError(e); };
            if (withValue)
                runDetached<int>(
                    context.get(), afterDelay(clock, 100, 7, fail),
                    [&got](int v) { got = QStringLiteral("value %1").arg(v); }, onError);
            else
                runDetached(context.get(), voidAfterDelay(clock, 100, fail), onError);
            // The coroutine is still waiting on the clock here, so the context dies between start
            // and outcome. The advance then completes it, and got must stay empty.
            if (contextGone)
                context.reset();
            clock.advance(100);
            // The void form has no value to report, so "value 7" becomes an empty text in the
            // second pass, while an "error ..." text is expected in both.
            const QString expected = !withValue && outcome.startsWith("value") ? QString() : outcome;
            QCOMPARE(got, expected);
        }
    }

    void failureWithoutHandlerIsLogged()
    {
        FakeClock clock;
        // This is the assertion of the case: QTest fails it if the announced warning never
        // arrives. It has to be set up before the clock moves.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not connected to a server"));
        runDetached(nullptr, voidAfterDelay(clock, 10, true));
        clock.advance(10);
    }

    void throwingHandlersAndCallbacksStayContained()
    {
        FakeClock clock;
        QObject context;
        bool errorSeen = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("handler"));
        runDetached(&context, voidAfterDelay(clock, 10, true),
                    [](std::exception_ptr) { throw std::runtime_error("again"); });
        // Here the value handler throws, and its exception goes to the error handler of the same
        // run. Both runs are due at 10 ms, so one advance completes them.
        runDetached<int>(
            &context, afterDelay(clock, 10, 1, false), [](int) { throw FormatError(QStringLiteral("bad")); },
            [&](std::exception_ptr e) { errorSeen = describeError(e) == "bad"; });
        clock.advance(10);
        QVERIFY(errorSeen);
    }

    void runGuardedCatchesSynchronousFailures()
    {
        QString got;
        runGuarded([] { throw JsonTypeError(QStringLiteral("name is missing")); },
                   [&](std::exception_ptr e) { got = describeError(e); });
        QCOMPARE(got, QStringLiteral("name is missing"));
    }

    void describesFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("our own") << 0 << "Enter the server address.";
        QTest::newRow("standard") << 1 << "bad_alloc-ish";
        QTest::newRow("anything else") << 2 << "Something went wrong.";
        QTest::newRow("none") << 3 << "Something went wrong.";
    }
    void describesFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // Kind 3 takes no branch and leaves the pointer null, which must give the same text as the
        // int 42, a type outside std::exception.
        std::exception_ptr e;
        if (kind == 0)
            e = std::make_exception_ptr(FormatError(QStringLiteral("Enter the server address.")));
        else if (kind == 1)
            e = std::make_exception_ptr(std::runtime_error("bad_alloc-ish"));
        else if (kind == 2)
            e = std::make_exception_ptr(42);
        QCOMPARE(vuv::describeError(e), text);
    }
};

QTEST_GUILESS_MAIN(tst_RunDetached)
#include "tst_run_detached.moc"
