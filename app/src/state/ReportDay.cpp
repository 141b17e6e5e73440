/*
 * Merges the write ledger's running keys and the outbox's passDays() into one map from day to run,
 * then sets that map beside the server's copy and the outbox list. ReportFilings rebuilds the
 * whole map whenever either source signals a change. reportDayOf() only gathers the inputs; the
 * ReportDay methods decide between them when asked.
 */
#include "state/ReportDay.h"

#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "widgets/WriteLedger.h"

namespace vuv {

namespace {

QString filingPrefix()
{
    return reportFilingKey(QString());
}

} // namespace

QMap<QString, FilingRun> ReportFilings::build()
{
    const std::shared_ptr<WriteLedger> ledger = ref().read(writeLedgerProvider);
    if (ledger && m_ledger != ledger.get()) {
        // Connected once per ledger: build() can run again, and a second connection would handle
        // each change twice.
        if (m_ledger)
            disconnect(m_ledger, nullptr, this, nullptr);
        m_ledger = ledger.get();
        connect(m_ledger, &WriteLedger::changed, this, [this](const QString &key) {
            if (!key.startsWith(filingPrefix()))
                return;
            // The mark goes when its run ends, before the scan, so a later check of the same day
            // shows again.
            if (m_ledger && !m_ledger->running(key))
                m_queuedBehind.remove(key.mid(filingPrefix().size()));
            setState(scan());
        });
    }
    OutboxController *outbox = &ref().notifier(outboxProvider);
    if (m_outbox != outbox) {
        if (m_outbox)
            disconnect(m_outbox, nullptr, this, nullptr);
        m_outbox = outbox;
        connect(m_outbox, &OutboxController::passDaysChanged, this, [this] { setState(scan()); });
    }
    return scan();
}

QMap<QString, FilingRun> ReportFilings::scan() const
{
    QMap<QString, FilingRun> runs;
    if (m_outbox)
        for (const QString &day : m_outbox->passDays())
            runs.insert(day, FilingRun::sending);
    if (!m_ledger)
        return runs;
    // Ledger entries go in after the outbox's and replace them: a day in both, checking in the
    // ledger, reads checking.
    const QString prefix = filingPrefix();
    for (const QString &key : m_ledger->runningKeys()) {
        if (!key.startsWith(prefix))
            continue;
        const std::shared_ptr<detail::WriteRun> run = m_ledger->runOf(key);
        // Skips only the ledger's entry; a send the outbox reported for that day stays in the map.
        if (run && run->checking && m_queuedBehind.contains(key.mid(prefix.size())))
            continue;
        runs.insert(key.mid(prefix.size()), run && run->checking ? FilingRun::checking : FilingRun::sending);
    }
    return runs;
}

void ReportFilings::queuedBehindCheck(const QString &day)
{
    m_queuedBehind.insert(day);
    setState(scan());
}

const NotifierProvider<ReportFilings> reportFilingsProvider{Lifetime::KeepAlive};

ReportDay::Stage ReportDay::stage() const
{
    // A run outranks a waiting copy, which outranks the server's: filed, with an edit queued and
    // now being sent, gives sending.
    if (run)
        return *run == FilingRun::checking ? Stage::checking : Stage::sending;
    if (waiting)
        return waiting->lastError ? Stage::refused : Stage::queued;
    if (onServer)
        return onServer->status == DprStatus::sentBack ? Stage::sentBack : Stage::filed;
    return Stage::none;
}

bool ReportDay::hasQueuedWords() const
{
    if (!waiting || waiting->lastError)
        return false;
    if (!onServer)
        return true;
    const std::optional<QString> &over = waiting->serverCopy;
    if (over && *over == kServerCopyReadAtFirstSend)
        return true;
    // Queued over mark A while the server now stands at B gives false, as does an unknown mark.
    return over && *over == serverCopyMark(*onServer);
}

QList<DprTask> ReportDay::tasks() const
{
    if (hasQueuedWords())
        return waiting->input.tasks;
    return onServer ? onServer->tasks : QList<DprTask>{};
}

std::optional<DprReport> ReportDay::shown() const
{
    // Stays empty without a server copy, even when one waits; status is always the server's.
    if (!onServer || !hasQueuedWords())
        return onServer;
    DprReport report = *onServer;
    report.tasks = waiting->input.tasks;
    report.roadblocks = waiting->input.roadblocks;
    report.planTomorrow = waiting->input.planTomorrow;
    return report;
}

ReportDay reportDayOf(const QString &day, const std::optional<DprReport> &onServer, const QList<OutboxItem> &outbox,
                      const QMap<QString, FilingRun> &filings)
{
    ReportDay state;
    state.day = day;
    state.onServer = onServer;
    for (const OutboxItem &item : outbox) {
        if (item.input.reportDate == day) {
            state.waiting = item;
            break;
        }
    }
    if (const auto it = filings.constFind(day); it != filings.cend())
        state.run = *it;
    return state;
}

} // namespace vuv
