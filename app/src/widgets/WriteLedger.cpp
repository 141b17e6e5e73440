/*
 * Keeps the state of writes by key, apart from the pages that send them. begin() opens a run,
 * markLost() moves it to checking when its answer is lost, and finish() records the outcome, wakes
 * the waiters and decides who tells it. Waits are kept separately under tokens. Runs and waits
 * that carry a record are mirrored in m_inFlight, so dropping one here must remove it there too.
 * changed(key) goes out after the maps are updated, so a slot reads the new state.
 */
#include "widgets/WriteLedger.h"

#include "widgets/LateWrite.h"
#include "widgets/Screen.h"

#include <algorithm>

namespace vuv {

WriteLedger::WriteLedger(QObject *parent) : QObject(parent), m_inFlight(new WritesInFlight(this)) {}

WriteLedger::~WriteLedger()
{
    // The runs' scopes are children and go with it: whatever waits on them
    // ends as gone.
    for (const auto &run : std::as_const(m_running))
        run->waiters.clear();
}

// With a container, its pages share the provider's ledger. Without one the page gets a ledger as
// its direct child, which the next call for that page finds again.
WriteLedger *WriteLedger::of(QObject *page)
{
    if (!page)
        return nullptr;
    if (ProviderContainer *c = Screen::containerOf(page))
        return c->read(writeLedgerProvider).get();
    if (auto *own = page->findChild<WriteLedger *>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new WriteLedger(page);
}

bool WriteLedger::running(const QString &key) const
{
    return m_running.contains(key);
}

// Stays true through a retry: begin() leaves the key in m_lost, and only endAll() or a finish()
// with an end other than unconfirmed takes it out.
bool WriteLedger::lost(const QString &key) const
{
    return m_lost.contains(key);
}

QVariant WriteLedger::held(const QString &key) const
{
    return m_held.value(key);
}

std::optional<WriteEnd> WriteLedger::lastEnd(const QString &key) const
{
    if (m_running.contains(key) || !m_ended.contains(key))
        return std::nullopt;
    return m_ended.value(key);
}

std::exception_ptr WriteLedger::lastError(const QString &key) const
{
    return m_running.contains(key) ? std::exception_ptr() : m_errors.value(key);
}

std::exception_ptr WriteLedger::lastLoss(const QString &key) const
{
    return m_running.contains(key) ? std::exception_ptr() : m_losses.value(key);
}

// Only a running key takes followers, and finish() takes the list away, so a page must sign up
// again for the key's next run.
void WriteLedger::heardBy(const QString &key, QObject *page)
{
    if (!page || !m_running.contains(key))
        return;
    QList<QPointer<QObject>> &followers = m_followers[key];
    if (!followers.contains(page))
        followers.append(page);
}

void WriteLedger::notHeardBy(const QString &key, QObject *page)
{
    const std::shared_ptr<detail::WriteRun> run = m_running.value(key);
    if (!page || !run)
        return;
    if (run->page == page)
        run->page = nullptr;
    const auto it = m_followers.find(key);
    if (it != m_followers.end())
        it->removeAll(page);
}

void WriteLedger::follow(const QString &account)
{
    if (account == m_account)
        return;
    endAll();
    m_account = account;
}

void WriteLedger::endAll()
{
    // Copied before the maps are emptied: the ledger is already blank when changed() goes out, and
    // the set tells a key once even if it was both lost and held.
    const auto runs = m_running;
    QSet<QString> keys = m_lost;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        keys.insert(it.key());
    for (auto it = m_ended.cbegin(); it != m_ended.cend(); ++it)
        keys.insert(it.key());
    m_running.clear();
    m_lost.clear();
    m_held.clear();
    m_ended.clear();
    m_errors.clear();
    m_losses.clear();
    m_followers.clear();
    for (const Waiting &w : std::as_const(m_waiting)) {
        keys.insert(w.key);
        m_inFlight->remove(w.inFlightId);
    }
    m_waiting.clear();
    for (const auto &run : runs) {
        keys.insert(run->key);
        m_inFlight->remove(run->inFlightId);
        // Its waits resume from the event loop, find it ended and stop. The
        // scope goes later: this may run inside one of its timers.
        run->waiters.clear();
        run->ended = true;
        if (run->scope)
            run->scope->deleteLater();
    }
    for (const QString &key : std::as_const(keys))
        emit changed(key);
}

// At most one run per key: a second call gets null and changes nothing. An invalid `held` leaves
// the value of an earlier unconfirmed try in place.
std::shared_ptr<detail::WriteRun> WriteLedger::begin(const QString &key, const QVariant &held,
                                                     const WriteInFlight &record)
{
    if (m_running.contains(key))
        return nullptr;
    auto run = std::make_shared<detail::WriteRun>();
    run->key = key;
    if (!record.record.isEmpty()) {
        WriteInFlight sending = record;
        sending.state = InFlightState::sending;
        sending.held = held;
        run->inFlightId = m_inFlight->add(sending);
    }
    run->scope = new QObject(this);
    // An earlier try lost its answer and was never confirmed: that loss is
    // this write's until its own answer says otherwise.
    if (m_lost.contains(key))
        run->loss = m_losses.value(key);
    m_running.insert(key, run);
    m_ended.remove(key);
    m_errors.remove(key);
    m_losses.remove(key);
    if (held.isValid())
        m_held.insert(key, held);
    emit changed(key);
    return run;
}

void WriteLedger::markLost(const std::shared_ptr<detail::WriteRun> &run, std::exception_ptr loss)
{
    // A run can outlive its place: after endAll() the same key may be begun anew, and a late
    // answer to the old run must not mark the new one.
    if (!run->alive() || m_running.value(run->key) != run)
        return;
    if (loss)
        run->loss = loss;
    m_lost.insert(run->key);
    run->checking = true;
    m_inFlight->setState(run->inFlightId, InFlightState::checking);
    const auto told = std::move(run->onChecking);
    run->onChecking.clear();
    emit changed(run->key);
    for (const auto &tell : told)
        if (tell)
            tell();
}

void WriteLedger::finish(const std::shared_ptr<detail::WriteRun> &run, WriteEnd end, std::exception_ptr error)
{
    if (!run->alive() || m_running.value(run->key) != run)
        return;
    // Taken out first, so that a slot on changed() or a woken waiter can begin() the same key
    // again.
    m_running.remove(run->key);
    m_inFlight->remove(run->inFlightId);
    // The page that sent it, or one that followed it since, says the outcome;
    // with none of them left, it is said where the person is.
    const QList<QPointer<QObject>> followers = m_followers.take(run->key);
    const bool heard =
        run->page || std::any_of(followers.begin(), followers.end(), [](const auto &p) { return !p.isNull(); });
    std::function<void(WriteEnd, std::exception_ptr)> untold;
    if (!heard)
        untold = std::move(run->untold);
    run->untold = nullptr;
    // An unconfirmed end keeps the key lost and its held value for a retry; any other end settles
    // both. A run marked lost that then ends otherwise leaves lost() false and held() invalid,
    // while lastLoss() still gives the loss.
    if (end == WriteEnd::unconfirmed) {
        m_lost.insert(run->key);
    } else {
        m_lost.remove(run->key);
        m_held.remove(run->key);
    }
    m_ended.insert(run->key, end);
    m_errors.insert(run->key, error);
    m_losses.insert(run->key, run->loss);
    run->over = true;
    run->end = end;
    run->error = error;
    const auto waiters = std::move(run->waiters);
    run->waiters.clear();
    // Held weakly: a slot or waiter may delete the ledger, and the scope, its child, with it.
    // Nothing after the signal touches a member.
    QPointer<QObject> scope = run->scope;
    run->ended = true;
    emit changed(run->key);
    for (const auto &wake : waiters)
        wake();
    if (untold)
        untold(end, error);
    // Later: this runs inside the check's last timer, a child of the scope.
    if (scope)
        scope->deleteLater();
}

bool WriteLedger::waiting(const QString &key) const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&key](const Waiting &w) { return w.key == key; });
}

bool WriteLedger::waitingUnheard(const QString &key) const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [&key](const Waiting &w) { return w.key == key && w.page.isNull(); });
}

int WriteLedger::wait(const QString &key, const WriteInFlight &record, QObject *page)
{
    Waiting w{key, 0, page};
    if (!record.record.isEmpty()) {
        WriteInFlight waiting = record;
        waiting.state = InFlightState::waiting;
        w.inFlightId = m_inFlight->add(waiting);
    }
    // Tokens tell apart several waits on one key. endAll() does not reset the counter, so a token
    // from before it does not match a later wait.
    const int token = m_nextWait++;
    m_waiting.insert(token, w);
    emit changed(key);
    return token;
}

void WriteLedger::stopWaiting(int token)
{
    // Gone with the session already.
    const auto it = m_waiting.find(token);
    if (it == m_waiting.end())
        return;
    const Waiting w = *it;
    m_waiting.erase(it);
    m_inFlight->remove(w.inFlightId);
    emit changed(w.key);
}

// Made without a parent, as the shared_ptr owns the ledger; a QObject parent would delete it as
// well.
const Provider<std::shared_ptr<WriteLedger>> writeLedgerProvider{[](Ref) { return std::make_shared<WriteLedger>(); },
                                                                 Lifetime::KeepAlive};

} // namespace vuv
