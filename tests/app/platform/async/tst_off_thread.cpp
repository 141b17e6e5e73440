#include "platform/async/OffThread.h"

#include "AsyncTest.h"
#include "Errors.h"

#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

class tst_OffThread : public QObject
{
    Q_OBJECT

private slots:
    void workRunsElsewhereWhileTheLoopTurns();
    void failureReachesTheAwaiter();
    void abandonedWorkEndsCleanly();
    void resultIsMovedNotCopied();
    void voidWorkAndItsFailure();
};

void tst_OffThread::workRunsElsewhereWhileTheLoopTurns()
{
    // The work holds until the interface thread has turned its event loop:
    // done inline, it would wait for ever.
    auto gate = std::make_shared<QSemaphore>();
    QThread *ranOn = nullptr;
    QTimer::singleShot(0, [gate] { gate->release(); });
    auto task = offThread([gate, &ranOn] {
        ranOn = QThread::currentThread();
        if (!gate->tryAcquire(1, 5000))
            return QString();
        return u"parsed"_s;
    });
    QCOMPARE(await(std::move(task)), u"parsed"_s);
    QVERIFY(ranOn && ranOn != QThread::currentThread());
}

void tst_OffThread::failureReachesTheAwaiter()
{
    auto task = offThread([]() -> int { throw FormatError(u"Not a backup"_s); });
    try {
        await(std::move(task));
        QFAIL("no failure arrived");
    } catch (const FormatError &e) {
        QCOMPARE(e.message(), u"Not a backup"_s);
    }
}

void tst_OffThread::abandonedWorkEndsCleanly()
{
    // The awaiting frame goes first; the work finishes on its own and its
    // thread is cleaned up (the sanitizer build sees any leak or late touch).
    auto gate = std::make_shared<QSemaphore>();
    {
        auto task = offThread([gate] {
            gate->tryAcquire(1, 5000);
            return 1;
        });
        Q_UNUSED(task);
    }
    gate->release();
    QTest::qWait(100);
}

void tst_OffThread::resultIsMovedNotCopied()
{
    // A request body or a file's text of many megabytes, copied on the
    // interface thread on its way out, froze it for as long as the copy took.
    struct Counted
    {
        std::shared_ptr<int> copies = std::make_shared<int>(0);
        QByteArray bytes;
        Counted() = default;
        Counted(const Counted &other) : copies(other.copies), bytes(other.bytes) { ++*copies; }
        Counted(Counted &&) = default;
        Counted &operator=(const Counted &other)
        {
            copies = other.copies;
            bytes = other.bytes;
            ++*copies;
            return *this;
        }
        Counted &operator=(Counted &&) = default;
    };
    auto task = offThread([] {
        Counted c;
        c.bytes = QByteArray(1024, 'x');
        return c;
    });
    const Counted got = await(std::move(task));
    QCOMPARE(got.bytes.size(), 1024);
    QCOMPARE(*got.copies, 0);
}

void tst_OffThread::voidWorkAndItsFailure()
{
    bool ran = false;
    await(offThread([&ran] { ran = true; }));
    QVERIFY(ran);
    QVERIFY_THROWS_EXCEPTION(FormatError, await(offThread([] { throw FormatError(u"No room"_s); })));
}

QTEST_MAIN(tst_OffThread)
#include "tst_off_thread.moc"
