/*
 * Passes pieces of a download to a PieceWorker that writes them to a QSaveFile, and reports a
 * failed write back through the worker's stored failure.
 */
#include "data/api/PacedFileWriter.h"

#include "platform/async/OffThread.h"

#include <utility>

namespace vuv {

namespace {

// A piece the disk did not take; the file's error() says why.
struct PieceNotWritten
{};

} // namespace

PacedFileWriter::PacedFileWriter(std::shared_ptr<QSaveFile> file)
    : m_file(std::move(file)), m_worker([file = m_file.get()](QByteArrayView piece) {
          // The raw pointer stays valid because m_file is declared before m_worker and so is
          // destroyed after it.
          if (file->write(piece.constData(), piece.size()) != piece.size())
              throw PieceNotWritten{};
      })
{}

PacedFileWriter::~PacedFileWriter() = default;

bool PacedFileWriter::hasRoom(const std::function<void()> &resume)
{
    return m_worker.hasRoom(resume);
}

bool PacedFileWriter::write(QByteArrayView piece)
{
    return m_worker.put(piece);
}

SinkTake PacedFileWriter::offer(QByteArrayView piece, const std::function<void()> &resume)
{
    if (!hasRoom(resume))
        return SinkTake::full;
    return write(piece) ? SinkTake::taken : SinkTake::failed;
}

bool PacedFileWriter::failed() const
{
    return bool(m_worker.failure());
}

QCoro::Task<bool> PacedFileWriter::finish(std::shared_ptr<PacedFileWriter> writer, bool commit)
{
    // The lambda holds its own reference, keeping the writer alive until the other thread is done
    // with it.
    auto finishing = offThread([writer, commit] {
        writer->m_worker.end(commit);
        if (writer->failed())
            return false;
        // Reached only after end() and the failure check, so a partly written file is never
        // committed.
        return !commit || writer->m_file->commit();
    });
    co_return co_await std::move(finishing);
}

} // namespace vuv
