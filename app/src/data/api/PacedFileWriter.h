#pragma once

#include "data/api/HttpExchange.h"
#include "platform/async/PieceWorker.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QSaveFile>

#include <functional>
#include <memory>

namespace vuv {

// Writes a download into its file on a thread of its own, as a paced sink
// takes it: a write on the interface thread waits for the disk, and a busy
// disk (another program writing out gigabytes) held the window for a second
// and more at a piece. When the disk falls behind, the transfer waits for it.
class PacedFileWriter
{
public:
    explicit PacedFileWriter(std::shared_ptr<QSaveFile> file);
    // Stops the thread; pieces not yet written are dropped.
    ~PacedFileWriter();
    PacedFileWriter(const PacedFileWriter &) = delete;
    PacedFileWriter &operator=(const PacedFileWriter &) = delete;

    // Whether a piece is taken now. Without room, `resume` is kept and
    // called (from the writing thread) once the queue has drained enough.
    bool hasRoom(const std::function<void()> &resume);
    // Queues a copy of the piece; false once a write has failed.
    bool write(QByteArrayView piece);
    // hasRoom() and write() in one, as a PacedSink.
    SinkTake offer(QByteArrayView piece, const std::function<void()> &resume);
    // Whether a write failed: the file's error() says why (read it once
    // finish() has returned).
    bool failed() const;

    // Off the awaiting thread: writes what is queued (drops it unless
    // `commit`), ends the thread and, with `commit`, commits the file (which
    // waits until the disk holds it). True when every write, and the commit
    // asked for, succeeded. The file is the caller's again afterwards.
    static QCoro::Task<bool> finish(std::shared_ptr<PacedFileWriter> writer, bool commit);

private:
    std::shared_ptr<QSaveFile> m_file;
    PieceWorker m_worker;
};

} // namespace vuv
