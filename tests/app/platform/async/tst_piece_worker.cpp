#include "platform/async/PieceWorker.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace vuv;

namespace {

// A bound on a wait that only a fault makes long.
constexpr int kFaultBound = 60000;

// What the work took, in order, held apart from the worker's thread.
struct Taken
{
    std::mutex mutex;
    QByteArray bytes;

    void add(QByteArrayView piece)
    {
        std::lock_guard lock(mutex);
        bytes += piece;
    }
    QByteArray all()
    {
        std::lock_guard lock(mutex);
        return bytes;
    }
};

} // namespace

class tst_PieceWorker : public QObject
{
    Q_OBJECT

private slots:
    void drainsInOrderOrDrops();
    void fullQueueWaitsForTheWork();
    void failureEndsTheWork();
};

// Ended with drain, every queued piece is worked, in the order it came;
// ended without, what the work has not reached is dropped.
void tst_PieceWorker::drainsInOrderOrDrops()
{
    Taken taken;
    {
        PieceWorker worker([&taken](QByteArrayView piece) { taken.add(piece); });
        for (const char *piece : {"one,", "two,", "three"})
            QVERIFY(worker.put(piece));
        worker.end(true);
        QVERIFY(!worker.put("late"));
        QVERIFY(!worker.failure());
    }
    QCOMPARE(taken.all(), QByteArray("one,two,three"));

    QSemaphore entered;
    QSemaphore release;
    Taken dropped;
    PieceWorker held([&](QByteArrayView piece) {
        if (piece == "first") {
            entered.release();
            (void)release.tryAcquire(1, kFaultBound);
        }
        dropped.add(piece);
    });
    QVERIFY(held.put("first"));
    QVERIFY(entered.tryAcquire(1, kFaultBound));
    QVERIFY(held.put("second"));
    // Ended while the work is inside its first piece: once put() is refused
    // the worker has been told to drop, and only then may the piece finish.
    std::thread ending([&held] { held.end(false); });
    while (held.put("probe"))
        QThread::yieldCurrentThread();
    release.release();
    ending.join();
    QCOMPARE(dropped.all(), QByteArray("first"));
}

// A queue of a few megabytes refuses the next piece while the work is
// behind, and calls the refused transfer's resume once it has drained.
void tst_PieceWorker::fullQueueWaitsForTheWork()
{
    QSemaphore gate;
    std::atomic<qsizetype> worked = 0;
    PieceWorker worker([&](QByteArrayView piece) {
        (void)gate.tryAcquire(1, kFaultBound);
        worked += piece.size();
    });
    const QByteArray piece(1024 * 1024, 'x');
    QSemaphore resumed;
    const std::function<void()> resume = [&resumed] { resumed.release(); };
    int put = 0;
    while (worker.hasRoom(resume)) {
        QVERIFY(worker.put(piece));
        QVERIFY2(++put <= 16, "the queue never filled");
    }
    QVERIFY(put >= 2);
    QCOMPARE(resumed.available(), 0);
    gate.release(put);
    QVERIFY(resumed.tryAcquire(1, kFaultBound));
    QVERIFY(worker.hasRoom(resume));
    worker.end(true);
    QCOMPARE(worked.load(), put * piece.size());
}

// A piece whose work throws ends the work: the failure is kept for the one
// who ends it, later pieces are refused, and a transfer waiting for room is
// resumed to learn of it.
void tst_PieceWorker::failureEndsTheWork()
{
    QSemaphore gate;
    Taken taken;
    PieceWorker worker([&](QByteArrayView piece) {
        (void)gate.tryAcquire(1, kFaultBound);
        if (piece.startsWith("bad"))
            throw std::runtime_error("disk full");
        taken.add(piece);
    });
    const QByteArray big(1024 * 1024, 'x');
    QVERIFY(worker.put("good,"));
    QVERIFY(worker.put("bad"));
    QSemaphore resumed;
    const std::function<void()> resume = [&resumed] { resumed.release(); };
    while (worker.hasRoom(resume))
        QVERIFY(worker.put(big));
    gate.release(2);
    QVERIFY(resumed.tryAcquire(1, kFaultBound));
    QVERIFY(worker.hasRoom(resume));
    QVERIFY(!worker.put("after"));
    worker.end(true);
    QCOMPARE(taken.all(), QByteArray("good,"));
    const std::exception_ptr failure = worker.failure();
    QVERIFY(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::runtime_error &error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("disk full"));
    }
}

QTEST_GUILESS_MAIN(tst_PieceWorker)
#include "tst_piece_worker.moc"
