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
//
// An edit of a record (`queues`) pressed while an earlier write of it with
// other figures runs or is checked is never merged into that one: it waits
// (onWaiting; WritesInFlight shows it waiting), is sent once the earlier
// outcome is known, is checked on its own, and its page hears its own outcome.

#include "platform/clock/Clock.h"
#include "widgets/WriteLedger.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vuv {

// The waits between the reads after a lost answer: about 90 s in all with the
// read times, so a slow server that finishes well after the client's limit is
// still seen to have done it.
inline constexpr std::array<int, 5> kWriteCheckWaits{2000, 5000, 10000, 20000, 40000};

// "No answer yet. Checking whether it was saved…"
QString writeCheckingText();
// The same for a deletion: "…Checking whether it was deleted…"
QString deleteCheckingText();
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
// Of a lost answer: it did not come in time (the server was slow), rather
// than the connection being cut (closed, reset) before any answer.
bool writeAnswerLate(const std::exception_ptr &loss);

enum class WriteEnd {
    answered,    // the server said it is done
    confirmed,   // the answer was lost (or a 409 followed a loss) and a read showed the effect
    refused,     // the server refused, or the call failed before anything went out: `error`
    unconfirmed, // the answer was lost and no read within the bound showed the effect
    busy,        // the same write runs or is being checked from this page: nothing was sent (from
                 // another page, the press waits for that write's outcome instead)
    gone,        // the page went away (the check goes on for the session), or the session ended
                 // it: nothing more is said here
};

template<typename T>
struct WriteOutcome
{
    WriteEnd end = WriteEnd::gone;
    std::optional<T> value;   // with `answered`
    std::exception_ptr error; // with `refused`; with `unconfirmed` the loss itself
    // How the answer was lost (writeAnswerLate), with `confirmed` and `unconfirmed`.
    std::exception_ptr loss;
    bool done() const { return end == WriteEnd::answered || end == WriteEnd::confirmed; }
};

template<typename T>
struct CheckedWrite
{
    // Names the write in the session (with what it writes to: "finalise
    // 2026-12"). A write of the same key while one runs sends nothing, from
    // whatever page; after a loss that was never confirmed, the next one
    // reads before it sends.
    QString key;
    std::function<QCoro::Task<T>()> send;
    // Reads what the page reads (the page follows it) and tells whether the
    // write's effect shows there. A failed read counts as "not yet". None
    // when no read can show it: a lost answer is then said unconfirmed at
    // once, with nothing read for a minute and a half that proves nothing.
    std::function<QCoro::Task<bool>()> effectShows;
    // Called once when the page starts checking: it says writeCheckingText()
    // and keeps its action from sending (a press meanwhile gets `busy`).
    std::function<void()> onChecking = {};
    // onChecking is called also when the page went before the answer was
    // lost: it says the check where the person is (with `untold`).
    bool checkingAway = false;
    // What the write sends as its page shows it (a reply's text): a page built
    // again while it runs, or after a loss never confirmed, shows it
    // (WriteLedger::held).
    QVariant held = {};
    // Says the outcome where the person is when it comes after the page went
    // and no page that follows the write (WriteLedger::heardBy) is there to
    // say it: once, and never after a sign-out.
    std::function<void(WriteEnd, std::exception_ptr)> untold = {};
    // The record it writes to and whose it is, as "the adjustment for
    // <label>" reads (WritesInFlight): pages and exports that show or write
    // the record see it on its way. None for a write nobody else asks about.
    QString record = {};
    QString label = {};
    // Pressed while a write of the same key sending another `held` runs, it
    // waits for that one's outcome and is then sent on its own, instead of
    // joining it (an edit with new figures is not the earlier save).
    bool queues = false;
    // Called when it starts waiting so; the page says it will be sent next.
    std::function<void()> onWaiting = {};
};

// "Saving after the earlier save of this ends…"
QString writeWaitingText();

// How many reads of a write's effect began and ended in this process: a test
// that moves the fake clock through the checks waits for each read it set off.
struct WriteCheckCounts
{
    quint64 begun = 0;
    quint64 ended = 0;
};
WriteCheckCounts writeCheckCounts();

namespace detail {

// Waits `ms` on the Clock service; false (at once, from the event loop) when
// `page` goes first.
QCoro::Task<bool> pauseOn(QPointer<QObject> page, int ms);
// Awaits the effect's read; false when it failed.
QCoro::Task<bool> effectNow(const std::function<QCoro::Task<bool>()> &effectShows);
// Reads whether the effect shows now; true when that settles the run: the
// session ended it meanwhile (it is left as it is), or the effect shows (it
// ends confirmed).
QCoro::Task<bool> settledByEffect(std::shared_ptr<WriteRun> run, QPointer<WriteLedger> ledger,
                                  std::function<QCoro::Task<bool>()> effectShows);
// Reads on the schedule until the effect shows (the run ends confirmed), the
// bound passes (unconfirmed, with `loss`) or the session ends the run. It
// goes on whatever becomes of the page that started the write.
QCoro::Task<void> keepChecking(std::shared_ptr<WriteRun> run, QPointer<WriteLedger> ledger,
                               std::function<QCoro::Task<bool>()> effectShows, std::exception_ptr loss);
// Completes when the run is over, or (from the event loop) when `page` goes
// or the session ends the run first.
QCoro::Task<void> untilOver(std::shared_ptr<WriteRun> run, QPointer<QObject> page);
// Waits (for the session, whatever becomes of the page) until no write of
// `key` runs and begins this one; null when the session ended first.
QCoro::Task<std::shared_ptr<WriteRun>> beginAfterEarlier(QPointer<WriteLedger> ledger, QString key, QVariant held,
                                                         WriteInFlight record);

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

// What the page hears of a run: its end while the page is there, else gone.
template<typename T>
WriteOutcome<T> outcomeOf(const WriteRun &run, const QPointer<QObject> &page)
{
    WriteOutcome<T> outcome;
    if (run.over && page) {
        outcome.end = run.end;
        outcome.error = run.error;
        outcome.loss = run.loss;
    }
    return outcome;
}

} // namespace detail

// Whether a write of `key` is running or being checked in the session of `page`.
bool writeRunning(QObject *page, const QString &key);

// Sends `write` once, and after a lost answer finds out whether it was done.
// The check goes on for the session when the page goes (the page then hears
// `gone` at once); signing out ends it. Never throws; see WriteEnd.
template<typename T>
QCoro::Task<WriteOutcome<T>> writeChecked(QPointer<QObject> page, CheckedWrite<T> write)
{
    WriteOutcome<T> outcome;
    if (!page)
        co_return outcome;
    QPointer<WriteLedger> ledger = WriteLedger::of(page);
    WriteInFlight record;
    record.record = write.record;
    record.label = write.label;
    std::shared_ptr<detail::WriteRun> run = ledger->begin(write.key, write.held, record);
    if (!run && write.queues && write.held.isValid() && ledger->held(write.key) != write.held) {
        // Sent after the earlier write's outcome, even when the page goes meanwhile.
        const int waitId = ledger->wait(write.key, record, page);
        if (write.onWaiting)
            write.onWaiting();
        auto queued = detail::beginAfterEarlier(ledger, write.key, write.held, record);
        run = co_await std::move(queued);
        if (ledger)
            ledger->stopWaiting(waitId);
        if (!run || !ledger)
            co_return outcome;
    }
    if (!run) {
        const std::shared_ptr<detail::WriteRun> running = ledger->runOf(write.key);
        if (!running || running->page == page) {
            outcome.end = WriteEnd::busy;
            co_return outcome;
        }
        // Started from a page that went (or another one): this page sends
        // nothing, holds its action while the write runs or is checked, and
        // ends with its outcome (seen done, here: the answer went to the other).
        ledger->heardBy(write.key, page);
        if (running->checking) {
            if (write.onChecking)
                write.onChecking();
        } else {
            running->onChecking.push_back([page, tell = write.onChecking] {
                if (page && tell)
                    tell();
            });
        }
        auto joining = detail::untilOver(running, page);
        co_await std::move(joining);
        outcome = detail::outcomeOf<T>(*running, page);
        if (outcome.end == WriteEnd::answered)
            outcome.end = WriteEnd::confirmed;
        co_return outcome;
    }
    run->page = page;
    run->untold = write.untold;

    // An earlier try lost its answer and was never confirmed: the server may
    // hold it by now.
    const bool lostBefore = ledger->lost(write.key);
    if (lostBefore) {
        auto checking = detail::settledByEffect(run, ledger, write.effectShows);
        if (co_await std::move(checking))
            co_return detail::outcomeOf<T>(*run, page);
    }

    std::exception_ptr error;
    auto sending = detail::sendCaught<T>(write.send, &error);
    std::optional<T> value = co_await std::move(sending);
    if (!run->alive() || !ledger)
        co_return outcome;
    if (!error) {
        ledger->finish(run, WriteEnd::answered);
        if (!page)
            co_return outcome;
        outcome.end = WriteEnd::answered;
        outcome.value = std::move(value);
        co_return outcome;
    }
    if (!writeAnswerLost(error)) {
        // A conflict after our own lost write may be that write, done: the
        // server's present state says so at once.
        if (lostBefore && writeConflicted(error)) {
            auto checking = detail::settledByEffect(run, ledger, write.effectShows);
            if (co_await std::move(checking))
                co_return detail::outcomeOf<T>(*run, page);
        }
        ledger->finish(run, WriteEnd::refused, error);
        co_return detail::outcomeOf<T>(*run, page);
    }

    ledger->markLost(run, error);
    if (!write.effectShows) {
        ledger->finish(run, WriteEnd::unconfirmed, error);
        co_return detail::outcomeOf<T>(*run, page);
    }
    if ((page || write.checkingAway) && write.onChecking)
        write.onChecking();
    detail::keepChecking(run, ledger, write.effectShows, error);
    auto waiting = detail::untilOver(run, page);
    co_await std::move(waiting);
    co_return detail::outcomeOf<T>(*run, page);
}

} // namespace vuv
