#pragma once

#include "data/local/OutboxItem.h"
#include "enums/DprStatus.h"
#include "models/DprInput.h"
#include "platform/clock/Clock.h"
#include "platform/providers/Providers.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace vuv {

class LocalStore;

class OutboxController;

// What the last sending pass did, for a caller that must say so ("Retry").
struct OutboxPass
{
    QStringList delivered;   // filed on the server (also one whose row the store could not remove)
    QStringList keptAsDraft; // the server's copy changed meanwhile
    QStringList refused;     // the server would not take it; it stays with the server's message
    // Left alone: its filing is being sent or checked by the editor.
    QStringList held;
    // What ended the pass before every report was sent: the network or the
    // server (the reports stay queued), or the local store.
    std::exception_ptr stopped;
    std::exception_ptr failure;
};

// Keeps the outbox's passes off one day while its holder sends that day's
// report itself (the report editor during a submit), so that an older queued
// copy can never reach the server after the newer one. Copies share the
// claim; it ends when the last copy goes or release() is called.
class OutboxDayClaim
{
public:
    OutboxDayClaim() = default;
    void release() { m_token.reset(); }
    bool isHeld() const { return m_token != nullptr; }
    // A pass was sending the day when it was claimed, and the claim waited
    // for it: the server's copy may have changed since the holder read it.
    bool waitedForASend() const { return m_waited; }

private:
    friend class OutboxController;
    struct Token;
    OutboxDayClaim(OutboxController *owner, const QString &day);
    std::shared_ptr<Token> m_token;
    bool m_waited = false;
};

// The queued reports of the signed-in employee, earliest report date first
// (empty for staff and when nobody is signed in), and the passes that send
// them: when it is built with something to send (start-up, sign-in), every
// 60 s while a report without an error waits, and whenever flush() is called
// (foreground, pull-to-refresh, "Retry").
class OutboxController : public Notifier<QList<OutboxItem>>
{
    Q_OBJECT
public:
    static constexpr int kRetryIntervalMs = 60000;

    QList<OutboxItem> build() override;

    // One sending pass; returns at once when one is already running or nobody
    // who may send is signed in. Each report's day is read first: when the
    // server's copy shows it filed (showsFiling(): its text, and a change
    // since the copy it was queued over; an earlier send whose answer never
    // came was stored) it leaves the outbox as delivered; when the server's copy
    // changed since it was queued (sent back, approved, filed elsewhere) it
    // leaves the outbox as a draft and is not sent (keptAsDraft). Otherwise it
    // is sent: one the server accepts leaves the outbox, one it refuses (4xx)
    // stays with the server's message and is not sent again until it is
    // queued anew. A network failure, a 401, a server error (5xx) or an
    // unreadable answer, of the read or the send, ends the pass with the
    // report still queued and unmarked. Failures of the local store reach the
    // caller.
    QCoro::Task<void> flush();

    // Queues the report for the signed-in employee, replacing a queued copy of
    // the same day and its error. `serverCopy` is the server's copy the
    // report was written over (OutboxItem::serverCopy; serverCopyMark(), empty
    // for none, none when not known). Answers whether it was stored: false
    // when no employee is signed in, or when `accountId` is given and is not
    // the signed-in account (a report is never filed under someone else). A
    // caller removes its draft only after true. Failures of the local store
    // throw.
    bool enqueue(const DprInput &input, const std::optional<QString> &accountId = std::nullopt,
                 const std::optional<QString> &serverCopy = std::nullopt);
    // Removes the signed-in employee's queued report of that day, which the
    // server holds now. A store that cannot remove its row (a full disk)
    // leaves it filed: no longer waiting, never sent, removed by a later pass.
    void discard(const QString &day);

    // The pass that ended last (empty before the first).
    const OutboxPass &lastPass() const { return m_lastPass; }

    // Claims `day` for the caller (see OutboxDayClaim). Completes once a send
    // of that day that a pass had already started has ended.
    QCoro::Task<OutboxDayClaim> claimDay(QString day);

    bool isBusy() const { return m_busy; }
    // The days the running pass has sent or is sending. Pages tell them on
    // their way until the pass ends: its outcome is told at once, with the
    // list that follows it.
    QStringList passDays() const { return m_passDays; }
    // Whether the 60 s retry timer runs.
    bool isRetryScheduled() const { return m_timer && m_timer->isActive(); }

signals:
    // The days whose reports a pass delivered and removed from the outbox, in
    // the order they were sent; emitted once per pass that delivered any. An
    // outbox emptied by a sign-out or a change of account announces nothing.
    void delivered(const QStringList &days);
    // A queued report was not sent because the server's copy of its day had
    // changed since it was queued; it is now the day's draft. `status` is
    // where the server's copy stands.
    void keptAsDraft(const QString &day, vuv::DprStatus status);
    // Internal: a pass finished sending one day.
    void sendSettled(const QString &day);
    // passDays() changed.
    void passDaysChanged();
    // A pass ended; lastPass() says what it did.
    void passEnded();

private:
    friend struct OutboxDayClaim::Token;
    std::optional<LocalAccount> accountId() const;
    QList<OutboxItem> load(const LocalAccount &account);
    // The stored rows less those whose report is filed already.
    QList<OutboxItem> waiting(const LocalAccount &account, QList<OutboxItem> stored);
    // Removes a filed report's row; when the store cannot (a full disk), the
    // row is noted as filed, so that nothing says it still waits and it is
    // never sent again, and removed by a later pass.
    void removeFiled(LocalStore *store, const LocalAccount &account, const OutboxItem &item);
    // The list of whoever is signed in now, and the timer set for it.
    void reload();
    void schedule(const QList<OutboxItem> &items);
    void cancelTimer();
    void startPass();
    void releaseClaim(const QString &day);

    QPointer<ClockTimer> m_timer;
    bool m_busy = false;
    QString m_sending;
    QStringList m_passDays;
    QHash<QString, int> m_claims;
    // Rows of filed reports the store could not remove, by day, and whose.
    QHash<QString, OutboxItem> m_filed;
    std::optional<LocalAccount> m_filedFor;
    OutboxPass m_lastPass;
};

extern const NotifierProvider<OutboxController> outboxProvider;

} // namespace vuv
