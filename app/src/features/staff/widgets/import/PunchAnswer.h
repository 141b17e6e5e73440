#pragma once

// The punch import's answer read as it arrives. The server answers one row per
// record sent: a year's punches of a large company make an answer of a
// hundred megabytes, which held whole, and then as a JSON tree, would cost the
// window its memory. The reader keeps the counts and only the rows the wizard
// shows or writes out, and does its parsing on a thread of its own.

#include "data/api/AttendanceRecords.h"
#include "data/api/HttpExchange.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "features/staff/widgets/import/PunchReasons.h"
#include "platform/async/PieceWorker.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace vuv {
class ApiClient;
}

namespace vuv::staff {

// The rows of an answer the preview lays out.
inline constexpr qsizetype kPreviewLimit = 50;

// What the wizard keeps of an answer: its counts and first `keepFirst` rows,
// the file of its skipped rows, and how many rows the answer held in all.
struct PunchAnswer
{
    PunchImportResult result;
    SkippedRowsFile skippedRows;
    qsizetype rowCount = 0;
    // What the rows not taken are, over all of them, and the directory's
    // records of the employees rows were refused for (none when it could not
    // be read).
    PunchSkips skips;
    PunchPeople people;
};

// Splits an answer's bytes, given in pieces of any size, into the object
// around "rows" and the rows one by one. Not thread-safe; used by the reader.
class PunchAnswerScanner
{
public:
    explicit PunchAnswerScanner(qsizetype keepFirst) : m_keepFirst(keepFirst) {}
    // Throws JsonTypeError for a row that is not a punch row.
    void take(QByteArrayView piece);
    // Throws ApiError::unexpectedResponse(status) when the bytes were not one
    // JSON object, JsonTypeError when it lacks what the result needs.
    PunchAnswer end(int status);

private:
    void row();

    qsizetype m_keepFirst;
    PunchAnswer m_answer;
    SkippedRowsFile m_skipped;
    QByteArray m_outer;
    QByteArray m_element;
    QByteArray m_key;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_expectKey = false;
    bool m_keyString = false;
    bool m_inRows = false;
};

// The scanner behind a bounded queue, parsing on a thread of the reader's
// own: offer() copies a piece and returns at once; with the queue full it
// takes nothing and says so, and calls the `resume` it was handed once the
// parser has made room. The caller never waits for the parser. Gone before
// finish(), it stops its thread.
class PunchAnswerReader
{
public:
    explicit PunchAnswerReader(qsizetype keepFirst);
    ~PunchAnswerReader();
    PunchAnswerReader(const PunchAnswerReader &) = delete;
    PunchAnswerReader &operator=(const PunchAnswerReader &) = delete;

    // `full` when the queue has no room; a piece offered after the scanner
    // failed is taken and dropped (finish() throws the failure).
    SinkTake offer(QByteArrayView piece, const std::function<void()> &resume);
    // Waits, off the awaiting thread, for every piece to be parsed; gives the
    // answer or throws what the scanner threw.
    static QCoro::Task<PunchAnswer> finish(std::shared_ptr<PunchAnswerReader> reader, int status);

private:
    PunchAnswerScanner m_scanner;
    PieceWorker m_worker;
};

// Sends a body that punchImportBody wrote, holding `records` records, and
// reads the answer as it arrives, keeping its first `keepFirst` rows. When
// rows were refused for an employee an ID matched, the directory is read for
// why (a leaver's ID given to a joiner). The
// call ends, and lets go of all it holds, once `scope` (the page that asked)
// is gone: NetworkError "The call was cancelled.".
QCoro::Task<PunchAnswer> sendPunchImport(std::shared_ptr<const ApiClient> api, QByteArray body, qsizetype records,
                                         qsizetype keepFirst, QPointer<QObject> scope);

} // namespace vuv::staff
