/*
 * Hands byte pieces from a producer to one worker thread, in order, through a queue guarded by a
 * mutex. The producer asks hasRoom() before put(), and when refused is called back on the worker
 * thread once the queue has shrunk.
 */
#include "platform/async/PieceWorker.h"

#include <utility>

namespace vuv {

PieceWorker::PieceWorker(std::function<void(QByteArrayView)> work) : m_work(std::move(work))
{
    m_thread = std::thread([this] { run(); });
}

PieceWorker::~PieceWorker()
{
    end(false);
}

bool PieceWorker::hasRoom(const std::function<void()> &resume)
{
    std::lock_guard lock(m_mutex);
    // After a failure the answer is yes, so the producer goes on to put(), which refuses the
    // piece, instead of waiting for a callback.
    if (m_failure || m_queued < kQueueBound)
        return true;
    m_resume = resume;
    return false;
}

bool PieceWorker::put(QByteArrayView piece)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_failure || m_closed)
            return false;
        m_queued += piece.size();
        m_pieces.emplace_back(piece.toByteArray());
    }
    m_wake.notify_one();
    return true;
}

std::exception_ptr PieceWorker::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void PieceWorker::run()
{
    for (;;) {
        QByteArray piece;
        std::function<void()> resume;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_dropped || m_closed || !m_pieces.empty(); });
            // When closed without dropping, the loop goes on until the queue is empty.
            if (m_dropped || m_pieces.empty())
                return;
            piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_queued -= piece.size();
            // Taken under the lock but called after it is released, so the callback may itself
            // call hasRoom() or put().
            if (m_resume && m_queued < kResumeBelow)
                resume = std::exchange(m_resume, nullptr);
        }
        if (resume)
            resume();
        // This thread's own boundary: what a piece's work throws is kept for
        // the one who ends the work, never let out of the thread.
        try {
            m_work(piece);
        } catch (...) {
            {
                std::lock_guard lock(m_mutex);
                m_failure = std::current_exception();
                m_pieces.clear();
                m_queued = 0;
                resume = std::exchange(m_resume, nullptr);
            }
            if (resume)
                resume();
            return;
        }
    }
}

void PieceWorker::end(bool drain)
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Once dropped, a later draining end() cannot undo it. The join still waits for the piece
        // in progress.
        m_dropped = m_dropped || !drain;
        if (!drain)
            m_resume = nullptr;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vuv
