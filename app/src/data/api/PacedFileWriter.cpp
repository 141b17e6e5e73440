#include "data/api/PacedFileWriter.h"

#include "platform/async/OffThread.h"

#include <utility>

namespace vuv {

PacedFileWriter::PacedFileWriter(std::shared_ptr<QSaveFile> file) : m_file(std::move(file))
{
    m_thread = std::thread([this] { run(); });
}

PacedFileWriter::~PacedFileWriter()
{
    stop(false);
}

bool PacedFileWriter::hasRoom(const std::function<void()> &resume)
{
    std::lock_guard lock(m_mutex);
    if (m_failed || m_queued < kQueueBound)
        return true;
    m_resume = resume;
    return false;
}

bool PacedFileWriter::write(QByteArrayView piece)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_failed || m_closed)
            return false;
        m_queued += piece.size();
        m_pieces.emplace_back(piece.toByteArray());
    }
    m_wake.notify_one();
    return true;
}

SinkTake PacedFileWriter::offer(QByteArrayView piece, const std::function<void()> &resume)
{
    if (!hasRoom(resume))
        return SinkTake::full;
    return write(piece) ? SinkTake::taken : SinkTake::failed;
}

bool PacedFileWriter::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void PacedFileWriter::run()
{
    for (;;) {
        QByteArray piece;
        std::function<void()> resume;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_dropped || m_closed || !m_pieces.empty(); });
            if (m_dropped || m_pieces.empty())
                return;
            piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_queued -= piece.size();
            if (m_resume && m_queued < kResumeBelow)
                resume = std::exchange(m_resume, nullptr);
        }
        if (resume)
            resume();
        const bool written = m_file->write(piece.constData(), piece.size()) == piece.size();
        if (!written) {
            std::function<void()> waiting;
            {
                std::lock_guard lock(m_mutex);
                m_failed = true;
                m_pieces.clear();
                m_queued = 0;
                waiting = std::exchange(m_resume, nullptr);
            }
            // A transfer waiting for room hears of the failure at its next offer.
            if (waiting)
                waiting();
            return;
        }
    }
}

void PacedFileWriter::stop(bool drain)
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_dropped = m_dropped || !drain;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

QCoro::Task<bool> PacedFileWriter::finish(std::shared_ptr<PacedFileWriter> writer, bool commit)
{
    auto finishing = offThread([writer, commit] {
        writer->stop(commit);
        if (writer->failed())
            return false;
        return !commit || writer->m_file->commit();
    });
    co_return co_await std::move(finishing);
}

} // namespace vuv
