#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vuv {

// Hands the pieces of a transfer, as they arrive, to work done on a thread of
// its own (writing them to a busy disk, parsing them), so the window never
// waits for that work. The queue is bounded: when the work falls behind, the
// transfer waits for it (the server with it), never the window, and no more
// than a few megabytes are ever held. A piece's work that throws ends the
// work: what is still queued is dropped and a transfer waiting for room is
// resumed, to learn of it at its next piece.
class PieceWorker
{
public:
    explicit PieceWorker(std::function<void(QByteArrayView)> work);
    // Drops what is still queued and ends the thread.
    ~PieceWorker();
    PieceWorker(const PieceWorker &) = delete;
    PieceWorker &operator=(const PieceWorker &) = delete;

    // Whether a piece is taken now. Without room, `resume` is kept and called
    // (from the worker's thread) once the queue has drained enough, or the
    // work has failed. True once the work has failed: put() then refuses.
    bool hasRoom(const std::function<void()> &resume);
    // Queues a copy of the piece; false once the work has failed or ended.
    bool put(QByteArrayView piece);
    // Blocks until the thread has ended: with `drain` after the work has
    // taken every queued piece, otherwise dropping them. Called off the
    // window's thread.
    void end(bool drain);
    // What a piece's work threw, if it did.
    std::exception_ptr failure() const;

private:
    void run();

    // The most bytes waiting for the work before a piece is refused, and what
    // the queue drains to before the refused transfer goes on.
    static constexpr qsizetype kQueueBound = 4 * 1024 * 1024;
    static constexpr qsizetype kResumeBelow = kQueueBound / 2;

    std::function<void(QByteArrayView)> m_work;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_pieces;
    // The resume of a piece refused for room, until it is called.
    std::function<void()> m_resume;
    qsizetype m_queued = 0;
    bool m_closed = false;
    bool m_dropped = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace vuv
