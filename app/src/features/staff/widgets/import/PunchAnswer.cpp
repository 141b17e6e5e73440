/*
 * Reads the JSON answer of a punch import piece by piece, without first gathering it in one
 * buffer. The transfer's callback hands each piece to offer(), which queues it for a worker; the
 * worker runs the scanner, which parses the elements of "rows" one at a time and keeps the other
 * bytes as a small outer document. After the transfer, finish() ends the worker and only then lets
 * the scanner put the answer together. sendPunchImport() runs these steps in order and looks up
 * the employees that refused rows refer to.
 */
#include "features/staff/widgets/import/PunchAnswer.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "platform/async/OffThread.h"
#include "widgets/Attempt.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace vuv::staff {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Turns the bytes gathered for one element into a row, at a comma between elements or at the
// closing bracket. Each parsed row is counted and tallied, but only the first m_keepFirst are
// stored: with a limit of 50, row 51 raises rowCount to 51 and is not kept.
void PunchAnswerScanner::row()
{
    qsizetype from = 0;
    qsizetype to = m_element.size();
    while (from < to && isBlank(m_element[from]))
        ++from;
    while (to > from && isBlank(m_element[to - 1]))
        --to;
    // An empty list arrives here with nothing gathered and must not count as a row.
    if (from == to) {
        m_element.clear();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArrayView(m_element).sliced(from, to - from).toByteArray());
    m_element.clear();
    if (!doc.isObject())
        throw JsonTypeError(QStringLiteral("A row of the punch import's answer is not an object."));
    PunchRowResult r = PunchRowResult::fromJson(doc.object());
    // Both tallies need the row before it may be moved into the kept list.
    m_skipped.add(r);
    m_answer.skips.add(r);
    if (m_answer.rowCount < m_keepFirst)
        m_answer.result.rows.append(std::move(r));
    ++m_answer.rowCount;
}

// The state lives in members, so a piece may end anywhere, even between a backslash and the
// character it escapes. Going byte by byte works for UTF-8, where no byte of a multi-byte
// character equals a quote, comma or bracket.
void PunchAnswerScanner::take(QByteArrayView piece)
{
    for (const char c : piece) {
        if (m_inRows) {
            // Inside "rows": each element's bytes are gathered and read alone.
            if (m_inString) {
                m_element += c;
                if (m_escaped)
                    m_escaped = false;
                else if (c == '\\')
                    m_escaped = true;
                else if (c == '"')
                    m_inString = false;
                continue;
            }
            if (c == '"') {
                m_inString = true;
            } else if (c == '{' || c == '[') {
                ++m_depth;
            } else if (c == '}' || c == ']') {
                // The list itself is depth 2. In [{"a":[1,2]},{}] the inner comma is met at depth
                // 4 and stays in the element, while the one after the first row is met at 2 and
                // ends it.
                if (m_depth == 2) {
                    if (c != ']')
                        throw JsonTypeError(QStringLiteral("The punch import's answer has an unclosed row."));
                    row();
                    m_inRows = false;
                    m_depth = 1;
                    // The opening bracket is already in m_outer, so the outer document reads
                    // "rows":[] and still parses.
                    m_outer += ']';
                    continue;
                }
                --m_depth;
            } else if (c == ',' && m_depth == 2) {
                row();
                continue;
            }
            m_element += c;
            continue;
        }
        // Outside "rows": the bytes are kept, and the keys of the outer object
        // watched for "rows".
        m_outer += c;
        if (m_inString) {
            if (m_escaped) {
                m_escaped = false;
                if (m_keyString)
                    m_key += c;
            } else if (c == '\\') {
                m_escaped = true;
                if (m_keyString)
                    m_key += c;
            } else if (c == '"') {
                m_inString = false;
                m_keyString = false;
            } else if (m_keyString) {
                m_key += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            m_inString = true;
            // A string value at depth 1 is not a key, so it leaves m_key naming the member it
            // belongs to.
            m_keyString = m_depth == 1 && m_expectKey;
            if (m_keyString)
                m_key.clear();
            break;
        case '{':
        case '[':
            if (c == '[' && m_depth == 1 && !m_expectKey && m_key == "rows") {
                m_inRows = true;
                m_depth = 2;
                m_element.clear();
                break;
            }
            ++m_depth;
            // Inside a nested value no key is expected, so a deeper "rows" is not taken for the
            // list.
            m_expectKey = m_depth == 1 && c == '{';
            break;
        case '}':
        case ']':
            --m_depth;
            break;
        case ',':
            if (m_depth == 1)
                m_expectKey = true;
            break;
        case ':':
            if (m_depth == 1)
                m_expectKey = false;
            break;
        default:
            break;
        }
    }
}

PunchAnswer PunchAnswerScanner::end(int status)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(m_outer, &error);
    // Still being inside the list means that the answer broke off before its closing bracket.
    if (m_inRows || error.error != QJsonParseError::NoError || !doc.isObject())
        throw ApiError::unexpectedResponse(status);
    PunchAnswer answer = std::move(m_answer);
    // The outer document holds an empty list, so the kept rows are set aside and put back after it
    // is parsed.
    QList<PunchRowResult> rows = std::move(answer.result.rows);
    answer.result = PunchImportResult::fromJson(doc.object());
    answer.result.rows = std::move(rows);
    answer.skippedRows = std::exchange(m_skipped, {});
    return answer;
}

PunchAnswerReader::PunchAnswerReader(qsizetype keepFirst)
    : m_scanner(keepFirst), m_worker([this](QByteArrayView piece) { m_scanner.take(piece); })
{}

PunchAnswerReader::~PunchAnswerReader() = default;

SinkTake PunchAnswerReader::offer(QByteArrayView piece, const std::function<void()> &resume)
{
    // The network may bring the answer faster than it is parsed: past a few
    // megabytes queued the transfer waits for the parser (the server with
    // it), never the caller, and the queue never grows into a second copy of
    // the answer.
    if (!m_worker.hasRoom(resume))
        return SinkTake::full;
    // After the scanner failed the transfer goes on to its end, its pieces
    // dropped unread; finish() throws the failure.
    m_worker.put(piece);
    return SinkTake::taken;
}

// The task on the other thread shares ownership of the reader, which therefore outlives the
// caller's copy.
QCoro::Task<PunchAnswer> PunchAnswerReader::finish(std::shared_ptr<PunchAnswerReader> reader, int status)
{
    auto ending = offThread([reader, status] {
        reader->m_worker.end(true);
        if (const std::exception_ptr failure = reader->m_worker.failure())
            std::rethrow_exception(failure);
        return reader->m_scanner.end(status);
    });
    co_return co_await std::move(ending);
}

QCoro::Task<PunchAnswer> sendPunchImport(std::shared_ptr<const ApiClient> api, QByteArray body, qsizetype records,
                                         qsizetype keepFirst, QPointer<QObject> scope)
{
    auto reader = std::make_shared<PunchAnswerReader>(keepFirst);
    auto sending = api->importPunchesEncoded(
        std::move(body), records,
        [reader](QByteArrayView piece, const std::function<void()> &resume) { return reader->offer(piece, resume); },
        std::move(scope));
    const int status = co_await std::move(sending);
    auto reading = PunchAnswerReader::finish(std::move(reader), status);
    PunchAnswer answer = co_await std::move(reading);
    if (answer.skips.refused.isEmpty())
        co_return answer;
    // Only a reason hangs on it: the preview stands without.
    auto directory = attempt([api] { return api->employees(); });
    // A failed lookup counts as an empty list, leaving people empty and the answer otherwise
    // whole.
    const Attempt<QList<Employee>> read = co_await std::move(directory);
    for (const Employee &e : read.value.value_or(QList<Employee>{}))
        if (answer.skips.refused.contains(e.id))
            answer.people.insert(e.id, e);
    co_return answer;
}

} // namespace vuv::staff
