#pragma once

#include "data/local/OutboxItem.h"
#include "models/DprReport.h"
#include "platform/providers/Providers.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

namespace vuv {

class OutboxController;
class WriteLedger;

// A filing of one day's report that the session runs now.
enum class FilingRun {
    sending,  // on its way to the server
    checking, // its answer was lost: the server's copy is being read until it shows
};

// The filings on their way, by day: the session's own (the editor's checked
// writes) and the outbox's sends of queued reports. Today, the report list,
// the report view and the editor read them from here, so that none of them
// shows a day unfiled, or still queued, while its filing is on its way or
// being checked.
class ReportFilings : public Notifier<QMap<QString, FilingRun>>
{
    Q_OBJECT
public:
    QMap<QString, FilingRun> build() override;
    // The day's filing lost its answer and the server answers not even a
    // read: its copy waits in the outbox, and the pages say it is queued
    // while the check goes on behind them, until it ends.
    void queuedBehindCheck(const QString &day);

private:
    QMap<QString, FilingRun> scan() const;
    QSet<QString> m_queuedBehind;
    QPointer<WriteLedger> m_ledger;
    QPointer<OutboxController> m_outbox;
};

extern const NotifierProvider<ReportFilings> reportFilingsProvider;

// One day's report of the signed-in employee as every page tells it: the
// server's copy, the copy waiting on this computer (newer words, or refused
// by the server), and the filing the session runs for it.
struct ReportDay
{
    enum class Stage {
        none,     // nothing filed, nothing waits
        filed,    // the server holds it
        sentBack, // the server holds it, sent back by HR: it waits for a fix
        queued,   // a copy waits on this computer (first filing or an edit)
        refused,  // a copy waits on this computer, refused by the server
        sending,  // its filing is on its way
        checking, // its filing lost its answer and is being checked
    };

    QString day;
    std::optional<DprReport> onServer;
    std::optional<OutboxItem> waiting;
    std::optional<FilingRun> run;

    Stage stage() const;
    // A copy waits to be sent over the server's copy as it stands (not
    // refused, and written over that copy or over none): its words are the
    // report now. One written over a copy that changed since (reviewed, sent
    // back meanwhile) is not sent; the outbox keeps it as a draft, and the
    // server's copy stands.
    bool hasQueuedWords() const;
    // The tasks the pages show: the waiting copy's when there is one.
    QList<DprTask> tasks() const;
    // The server's copy with the waiting copy's words in place of its own.
    std::optional<DprReport> shown() const;
};

ReportDay reportDayOf(const QString &day, const std::optional<DprReport> &onServer, const QList<OutboxItem> &outbox,
                      const QMap<QString, FilingRun> &filings);

} // namespace vuv
