#include "state/OutboxController.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/local/LocalStore.h"
#include "data/sqlite/Sqlite.h"
#include "dates/Dates.h"
#include "platform/async/RunDetached.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "state/SessionController.h"
#include "widgets/WriteLedger.h"

#include <QCoroSignal>
#include <QMetaObject>

namespace vuv {

struct OutboxDayClaim::Token
{
    QPointer<OutboxController> owner;
    QString day;
    ~Token()
    {
        if (owner)
            owner->releaseClaim(day);
    }
};

OutboxDayClaim::OutboxDayClaim(OutboxController *owner, const QString &day) : m_token(std::make_shared<Token>())
{
    // Filled in place: a temporary Token would release the claim when it died.
    m_token->owner = owner;
    m_token->day = day;
}

namespace {

enum class SendOutcome {
    Sent,
    Refused,  // the server will not take this report as it is: park it with the message
    StopPass, // try again later: offline, signed out, server trouble, an answer we cannot read
};

SendOutcome classify(std::exception_ptr failure, QString &message)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        const bool unreadable = e.error() == ApiError::unexpectedResponse(e.status()).error();
        if (e.status() == 401 || e.status() >= 500 || unreadable)
            return SendOutcome::StopPass;
        message = e.error();
        return SendOutcome::Refused;
    } catch (const NetworkError &) {
        return SendOutcome::StopPass;
    } catch (const JsonTypeError &) {
        // Accepted with an answer we cannot read: sending again is harmless
        // (the same day is replaced), losing the report is not.
        return SendOutcome::StopPass;
    } catch (const FormatError &) {
        return SendOutcome::StopPass;
    }
    // Anything else (the local store, a programming error) is rethrown above
    // and ends the pass with the failure; never reached.
    return SendOutcome::StopPass;
}

std::optional<OutboxItem> storedItem(const QList<OutboxItem> &items, const QString &day)
{
    for (const OutboxItem &item : items)
        if (item.input.reportDate == day)
            return item;
    return std::nullopt;
}

// What the server's copy of the day says about sending the queued one.
enum class BeforeSending {
    Send,            // the server holds no copy, or still the one the report was queued over
    AlreadyFiled,    // it shows the report filed: an earlier send whose answer never came was stored
    ChangedMeanwhile // it holds another copy than the one the report was queued over
};

BeforeSending beforeSending(const OutboxItem &item, const std::optional<DprReport> &onServer)
{
    if (!onServer)
        return BeforeSending::Send;
    // Queued by an earlier version over a copy nobody noted: written over
    // what the server holds now, unless that shows it filed already.
    const bool fromBefore = item.serverCopy == kServerCopyReadAtFirstSend;
    const std::optional<QString> writtenOver = fromBefore ? std::nullopt : item.serverCopy;
    // The text alone proves nothing when it was there before: a sent-back
    // report queued unchanged is still to be resubmitted.
    if (showsFiling(*onServer, item.input, writtenOver))
        return BeforeSending::AlreadyFiled;
    if (fromBefore || (writtenOver && *writtenOver == serverCopyMark(*onServer)))
        return BeforeSending::Send;
    return BeforeSending::ChangedMeanwhile;
}

// The server's copy of the day; none when it holds no report.
QCoro::Task<std::optional<DprReport>> readDay(std::shared_ptr<const ApiClient> api, QString day)
{
    try {
        const ReportWithEditState held = co_await api->myReport(day);
        co_return held.report;
    } catch (const ApiError &e) {
        if (e.status() != 404)
            throw;
    }
    co_return std::nullopt;
}

bool hasSendable(const QList<OutboxItem> &items)
{
    return std::any_of(items.begin(), items.end(), [](const OutboxItem &i) { return !i.lastError.has_value(); });
}

} // namespace

std::optional<LocalAccount> OutboxController::accountId() const
{
    const AsyncValue<SessionState> session = ref().read(sessionProvider);
    const SessionState *value = session.hasError() ? nullptr : session.valueOrNull();
    if (!value || !value->signedIn() || !value->server || value->account->role != Role::employee)
        return std::nullopt;
    return LocalAccount{value->server->toString(), value->account->id};
}

QList<OutboxItem> OutboxController::load(const LocalAccount &account)
{
    return waiting(account, ref().read(localStoreProvider)->outbox(account));
}

QList<OutboxItem> OutboxController::waiting(const LocalAccount &account, QList<OutboxItem> stored)
{
    if (m_filedFor != account) {
        m_filed.clear();
        m_filedFor = account;
    }
    // A row removed since, or queued again with another text, is no longer the filed one.
    QHash<QString, OutboxItem> stillStored;
    stored.removeIf([&](const OutboxItem &item) {
        const auto filed = m_filed.constFind(item.input.reportDate);
        if (filed == m_filed.cend() || *filed != item)
            return false;
        stillStored.insert(filed.key(), item);
        return true;
    });
    m_filed = stillStored;
    return stored;
}

void OutboxController::removeFiled(LocalStore *store, const LocalAccount &account, const OutboxItem &item)
{
    const QString day = item.input.reportDate;
    try {
        store->dequeue(account, day);
        m_filed.remove(day);
    } catch (const SqliteError &) {
        // The report is filed all the same: what stays on this computer is
        // only the note that it waited, which must neither say it still waits
        // nor send it again.
        if (m_filedFor != account) {
            m_filed.clear();
            m_filedFor = account;
        }
        m_filed.insert(day, item);
        logError(std::current_exception(), "outbox: removing a filed report");
    }
}

QList<OutboxItem> OutboxController::build()
{
    const Ref r = ref();
    r.watch(sessionProvider);
    r.onDispose([self = QPointer<OutboxController>(this)] {
        if (self)
            self->cancelTimer();
    });
    const std::optional<LocalAccount> account = accountId();
    const QList<OutboxItem> items = account ? load(*account) : QList<OutboxItem>{};
    if (!account) {
        m_filed.clear();
        m_filedFor.reset();
    }
    schedule(items);
    if (hasSendable(items))
        QMetaObject::invokeMethod(this, &OutboxController::startPass, Qt::QueuedConnection);
    return items;
}

void OutboxController::startPass()
{
    runDetached(this, flush(), [](std::exception_ptr e) { logError(e, "outbox pass"); });
}

void OutboxController::cancelTimer()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_timer = nullptr;
}

void OutboxController::schedule(const QList<OutboxItem> &items)
{
    cancelTimer();
    if (hasSendable(items))
        m_timer = Clock::instance().repeating(kRetryIntervalMs, this, [this] { startPass(); });
}

void OutboxController::reload()
{
    const std::optional<LocalAccount> account = accountId();
    const QList<OutboxItem> items = account ? load(*account) : QList<OutboxItem>{};
    setState(items);
    schedule(items);
}

bool OutboxController::enqueue(const DprInput &input, const std::optional<QString> &forAccount,
                               const std::optional<QString> &serverCopy)
{
    const std::optional<LocalAccount> account = accountId();
    if (!account || (forAccount && *forAccount != account->id))
        return false;
    ref().read(localStoreProvider)->enqueue(*account, input, serverCopy);
    // The report is stored; a failure to re-read the list must not make the
    // caller believe otherwise (it would keep a draft it no longer needs, at worst).
    runGuarded([this] { reload(); }, [](std::exception_ptr e) { logError(e, "outbox reload"); });
    return true;
}

void OutboxController::discard(const QString &day)
{
    const std::optional<LocalAccount> account = accountId();
    if (!account)
        return;
    LocalStore *store = ref().read(localStoreProvider);
    if (const std::optional<OutboxItem> item = storedItem(store->outbox(*account), day))
        removeFiled(store, *account, *item);
    reload();
}

QCoro::Task<OutboxDayClaim> OutboxController::claimDay(QString day)
{
    ++m_claims[day];
    OutboxDayClaim claim(this, day);
    QPointer<OutboxController> self(this);
    while (self && self->m_sending == day) {
        claim.m_waited = true;
        co_await qCoro(self.data(), &OutboxController::sendSettled);
    }
    co_return claim;
}

void OutboxController::releaseClaim(const QString &day)
{
    auto it = m_claims.find(day);
    if (it != m_claims.end() && --it.value() <= 0)
        m_claims.erase(it);
}

QCoro::Task<void> OutboxController::flush()
{
    if (m_busy)
        co_return;
    m_lastPass = {};
    const std::optional<LocalAccount> account = accountId();
    const std::shared_ptr<const ApiClient> api = ref().read(apiProvider);
    if (!account || !api)
        co_return;
    LocalStore *store = ref().read(localStoreProvider);

    QPointer<OutboxController> self(this);
    m_busy = true;
    QStringList delivered;
    QStringList sent; // also holds a day whose copy the server took while a newer one was queued
    QList<QPair<QString, DprStatus>> keptAsDraft;
    std::exception_ptr failure;
    // Only what this pass reads from the store itself counts as filed: the
    // rows of another account are none of its business.
    const auto isFiled = [&](const OutboxItem &item) {
        const auto filed = self->m_filed.constFind(item.input.reportDate);
        return self->m_filedFor == account && filed != self->m_filed.cend() && *filed == item;
    };
    try {
        QStringList days;
        for (const OutboxItem &item : store->outbox(*account)) {
            if (isFiled(item)) {
                // Filed earlier, its row left by a store that had no room: removed once there is.
                try {
                    store->dequeue(*account, item.input.reportDate);
                    m_filed.remove(item.input.reportDate);
                } catch (const SqliteError &) {
                }
                continue;
            }
            if (!item.lastError)
                days << item.input.reportDate;
        }

        for (const QString &day : days) {
            if (self->accountId() != account)
                break; // signed out or another account: its token is not ours to use
            if (self->m_claims.contains(day)) {
                self->m_lastPass.held << day; // the editor is sending this day itself
                continue;
            }
            // Its filing is still being checked, also when the editor that
            // sent it has closed: sent now, it could reach the server twice.
            if (self->ref().read(writeLedgerProvider)->running(reportFilingKey(day))) {
                self->m_lastPass.held << day;
                continue;
            }
            // The freshest copy of the day, in case it was queued again since the pass began.
            const std::optional<OutboxItem> item = storedItem(store->outbox(*account), day);
            if (!item || item->lastError || isFiled(*item))
                continue;
            if (!parseDay(item->input.reportDate)) {
                store->markFailed(*account, day, QStringLiteral("This report has no valid date."));
                continue;
            }

            // A send whose answer never came may have been stored, and HR may
            // have acted on the day since: the day is read before anything is
            // sent, and nothing is sent over a copy that changed meanwhile.
            self->m_sending = day;
            std::exception_ptr readFailure;
            std::optional<DprReport> onServer;
            try {
                auto reading = readDay(api, day);
                onServer = co_await std::move(reading);
            } catch (...) {
                readFailure = std::current_exception();
            }
            if (!self)
                co_return;
            if (readFailure) {
                self->m_sending.clear();
                emit self->sendSettled(day);
                QString ignored;
                classify(readFailure, ignored); // rethrows what is neither the server's nor the network's
                self->m_lastPass.stopped = readFailure;
                break;
            }
            const BeforeSending before = beforeSending(*item, onServer);
            if (before == BeforeSending::Send && item->serverCopy == kServerCopyReadAtFirstSend)
                // From now on it is sent only over this copy, like any other.
                store->noteServerCopyRead(*account, day, onServer ? serverCopyMark(*onServer) : QString());
            if (before != BeforeSending::Send) {
                // Only the copy that was read against is settled here; one
                // queued again meanwhile waits for the next pass.
                const std::optional<OutboxItem> now = storedItem(store->outbox(*account), day);
                const bool unchanged =
                    now && now->input == item->input && !now->lastError && now->serverCopy == item->serverCopy;
                if (unchanged && before == BeforeSending::AlreadyFiled) {
                    sent << day;
                    delivered << day;
                    self->removeFiled(store, *account, *now);
                } else if (unchanged) {
                    // A draft written after the report was queued is the newer text.
                    if (!store->draft(*account, day))
                        store->saveDraft(*account, item->input);
                    store->dequeue(*account, day);
                    sent << day;
                    keptAsDraft << qMakePair(day, onServer->status);
                }
                self->m_sending.clear();
                emit self->sendSettled(day);
                continue;
            }

            // On its way from here (the read says the server answers): the
            // pages no longer tell it queued.
            self->m_passDays << day;
            emit self->passDaysChanged();
            std::exception_ptr sendFailure;
            try {
                co_await api->saveMyReport(item->input);
            } catch (...) {
                sendFailure = std::current_exception();
            }
            if (!self)
                co_return;
            self->m_sending.clear();
            emit self->sendSettled(day);

            QString message;
            const SendOutcome outcome = sendFailure ? classify(sendFailure, message) : SendOutcome::Sent;
            if (outcome == SendOutcome::StopPass) {
                self->m_lastPass.stopped = sendFailure;
                break;
            }
            // Only the copy that was sent may be removed or marked: a newer one
            // queued while this one was on its way must survive to be sent too.
            const std::optional<OutboxItem> now = storedItem(store->outbox(*account), day);
            const bool unchanged = now && now->input == item->input && !now->lastError;
            if (outcome == SendOutcome::Sent) {
                sent << day;
                if (unchanged) {
                    delivered << day;
                    self->removeFiled(store, *account, *now);
                }
            } else if (unchanged) {
                self->m_lastPass.refused << day;
                store->markFailed(*account, day, message);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    self->m_busy = false;
    self->m_sending.clear();
    try {
        self->reload();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!sent.isEmpty())
        self->ref().invalidate(myReportsProvider);
    // A report page open on a sent day shows the server's copy, not the one before the edit.
    for (const QString &day : std::as_const(sent))
        self->ref().invalidate(myReportProvider(day));
    if (!self->m_passDays.isEmpty()) {
        self->m_passDays.clear();
        emit self->passDaysChanged();
    }
    self->m_lastPass.delivered = delivered;
    for (const auto &kept : std::as_const(keptAsDraft))
        self->m_lastPass.keptAsDraft << kept.first;
    self->m_lastPass.failure = failure;
    if (!delivered.isEmpty())
        emit self->delivered(delivered);
    for (const auto &[day, status] : std::as_const(keptAsDraft)) {
        if (!self)
            break;
        emit self->keptAsDraft(day, status);
    }
    if (self)
        emit self->passEnded();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vuv

namespace vuv {

const NotifierProvider<OutboxController> outboxProvider{Lifetime::KeepAlive};

} // namespace vuv
