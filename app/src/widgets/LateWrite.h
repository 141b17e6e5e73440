#pragma once

// Writes whose answer may never come. A request that went out and then timed
// out, or whose connection went, may still be done by the server a moment
// later; a 409 that follows such a loss may be the server saying our own
// earlier write is already done. Reading at the moment the client gives up
// proves nothing, and sending again may do the write twice. So every write a
// page makes goes through writeChecked(): it states how its effect shows in
// what the page reads, and after a lost answer the page checks at growing
// intervals (kWriteCheckWaits, on the Clock service) until it sees the effect
// or the bound passes. Both areas use it.
//
//   CheckedWrite<DprReport> w;
//   w.key = u"send back "_s + report.id;              // one write of this page
//   w.send = [api, id, note] { return api->sendBackReport(id, note); };
//   w.effectShows = [container, id, note]() -> QCoro::Task<bool> {
//       container->invalidate(reportDetailProvider(id));  // the page follows what is read
//       auto read = container->future(reportDetailProvider(id));
//       const DprReport r = co_await std::move(read);
//       co_return r.status == ReportStatus::sentBack && hasNoteOfMine(r, note);
//   };
//   w.onChecking = [dialog] { if (dialog) dialog->showNote(writeCheckingText()); };
//   auto writing = writeChecked(QPointer<QObject>(this), std::move(w));
//   const auto outcome = co_await std::move(writing);
//   if (outcome.end == WriteEnd::gone || !self) co_return;
//   if (outcome.done()) ... the success message, the next step ...
//   else if (outcome.end == WriteEnd::unconfirmed) ... writeUnconfirmedText(), offer the action again ...
//   else if (outcome.end == WriteEnd::refused) ... the refusal's text (staffErrorText(outcome.error)) ...
//   // WriteEnd::busy: the same write runs or is being checked; nothing was sent.

#include "platform/clock/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <optional>

namespace vuv {

// The waits between the reads after a lost answer: about 90 s in all with the
// read times, so a slow server that finishes well after the client's limit is
// still seen to have done it.
inline constexpr std::array<int, 5> kWriteCheckWaits{2000, 5000, 10000, 20000, 40000};

// "No answer yet. Checking whether it was saved…"
QString writeCheckingText();
// What a page says when the bound passed without the effect showing.
QString writeUnconfirmedText();

// Whether a write whose call failed may still have been done: the request
// went out and then the call timed out or the connection went. A failed
// secure connection, or a request that never left (RequestNotSentError: no
// connection, no name), sent nothing.
bool writeAnswerLost(const std::exception_ptr &error);
// Whether the server refused with 409 (a conflict with what it holds now).
bool writeConflicted(const std::exception_ptr &error);
// Either: what the page shows may no longer be what the server holds.
bool writeLeftStateUnknown(const std::exception_ptr &error);

enum class WriteEnd {
    answered,    // the server said it is done
    confirmed,   // the answer was lost (or a 409 followed a loss) and a read showed the effect
    refused,     // the server refused, or the call failed before anything went out: `error`
    unconfirmed, // the answer was lost and no read within the bound showed the effect
    busy,        // the same write runs or is being checked on this page: nothing was sent
    gone,        // the page went away: nothing more is done or said
};

template<typename T>
struct WriteOutcome
{
    WriteEnd end = WriteEnd::gone;
    std::optional<T> value;   // with `answered`
    std::exception_ptr error; // with `refused`; with `unconfirmed` the loss itself
    bool done() const { return end == WriteEnd::answered || end == WriteEnd::confirmed; }
};

template<typename T>
struct CheckedWrite
{
    // Names the write on its page (with what it writes to: "finalise 2026-12").
    // A write of the same key while one runs sends nothing; after a loss that
    // was never confirmed, the next one reads before it sends.
    QString key;
    std::function<QCoro::Task<T>()> send;
    // Reads what the page reads (the page follows it) and tells whether the
    // write's effect shows there. A failed read counts as "not yet".
    std::function<QCoro::Task<bool>()> effectShows;
    // Called once when the page starts checking: it says writeCheckingText()
    // and keeps its action from sending (a press meanwhile gets `busy`).
    std::function<void()> onChecking = {};
};

// How many reads of a write's effect began and ended in this process: a test
// that moves the fake clock through the checks waits for each read it set off.
struct WriteCheckCounts
{
    quint64 begun = 0;
    quint64 ended = 0;
};
WriteCheckCounts writeCheckCounts();

namespace detail {

// Which writes of a page run or lost their answer; a child of the page.
class WriteLedger final : public QObject
{
    Q_OBJECT
public:
    static WriteLedger *of(QObject *page);
    QSet<QString> running;
    QSet<QString> lost;

private:
    using QObject::QObject;
};

// Waits `ms` on the Clock service; false (at once, from the event loop) when
// `page` goes first.
QCoro::Task<bool> pauseOn(QPointer<QObject> page, int ms);
// Awaits the effect's read; false when it failed.
QCoro::Task<bool> effectNow(const std::function<QCoro::Task<bool>()> &effectShows);
// Reads whether the effect shows now; true when that settles the write:
// `page` or `ledger` went meanwhile (`end` is left as it is), or the effect
// shows (`key` is no longer lost and `end` is confirmed).
QCoro::Task<bool> settledByEffect(const QPointer<QObject> &page, const QPointer<WriteLedger> &ledger,
                                  const std::function<QCoro::Task<bool>()> &effectShows, const QString &key,
                                  WriteEnd &end);

template<typename T>
QCoro::Task<std::optional<T>> sendCaught(std::function<QCoro::Task<T>()> send, std::exception_ptr *error)
{
    try {
        auto call = send();
        co_return co_await std::move(call);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace detail

// Whether a write of `key` is running or being checked on `page`.
bool writeRunning(QObject *page, const QString &key);

// Sends `write` once, and after a lost answer finds out whether it was done.
// Never throws; see WriteEnd.
template<typename T>
QCoro::Task<WriteOutcome<T>> writeChecked(QPointer<QObject> page, CheckedWrite<T> write)
{
    WriteOutcome<T> outcome;
    if (!page)
        co_return outcome;
    QPointer<detail::WriteLedger> ledger = detail::WriteLedger::of(page);
    if (ledger->running.contains(write.key)) {
        outcome.end = WriteEnd::busy;
        co_return outcome;
    }
    ledger->running.insert(write.key);
    struct Release
    {
        QPointer<detail::WriteLedger> ledger;
        QString key;
        ~Release()
        {
            if (ledger)
                ledger->running.remove(key);
        }
    } release{ledger, write.key};

    // An earlier try lost its answer and was never confirmed: the server may
    // hold it by now.
    const bool lostBefore = ledger->lost.contains(write.key);
    if (lostBefore) {
        auto checking = detail::settledByEffect(page, ledger, write.effectShows, write.key, outcome.end);
        if (co_await std::move(checking))
            co_return outcome;
    }

    std::exception_ptr error;
    auto sending = detail::sendCaught<T>(write.send, &error);
    std::optional<T> value = co_await std::move(sending);
    if (!page || !ledger)
        co_return outcome;
    if (!error) {
        ledger->lost.remove(write.key);
        outcome.end = WriteEnd::answered;
        outcome.value = std::move(value);
        co_return outcome;
    }
    if (!writeAnswerLost(error)) {
        // A conflict after our own lost write may be that write, done: the
        // server's present state says so at once.
        if (lostBefore && writeConflicted(error)) {
            auto checking = detail::settledByEffect(page, ledger, write.effectShows, write.key, outcome.end);
            if (co_await std::move(checking))
                co_return outcome;
        }
        ledger->lost.remove(write.key);
        outcome.end = WriteEnd::refused;
        outcome.error = error;
        co_return outcome;
    }

    ledger->lost.insert(write.key);
    if (write.onChecking)
        write.onChecking();
    for (const int wait : kWriteCheckWaits) {
        auto pausing = detail::pauseOn(page, wait);
        if (!co_await std::move(pausing) || !ledger)
            co_return outcome;
        auto checking = detail::settledByEffect(page, ledger, write.effectShows, write.key, outcome.end);
        if (co_await std::move(checking))
            co_return outcome;
    }
    outcome.end = WriteEnd::unconfirmed;
    outcome.error = error;
    co_return outcome;
}

} // namespace vuv
