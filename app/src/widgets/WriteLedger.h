#pragma once

// Which writes of the session run, are being checked after a lost answer, or
// lost their answer and were never confirmed (widgets/LateWrite.h). It belongs
// to the session, not to the page that started a write: a page built again
// (another day and back, a narrow push, another section and back) finds the
// write still running and holds its action, and a send of the same write
// after an unconfirmed loss reads first. The session ends it all when it ends
// (signing out): nothing more is read or said for the account that was.
//
// A page that shows a write watches its key:
//
//   if (WriteLedger *ledger = WriteLedger::of(this)) {
//       connect(ledger, &WriteLedger::changed, this, [this](const QString &key) { if (key == myKey()) refresh(); });
//       m_checking = ledger->running(myKey());          // busy control, pending text
//       m_text = ledger->held(myKey()).toString();      // what it sends
//   }

#include "platform/providers/Providers.h"
#include "widgets/WritesInFlight.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vuv {

enum class WriteEnd;

namespace detail {

// One write of a ledger, from its send until its outcome is known.
struct WriteRun
{
    QString key;
    // Lives while the run may go on: ended with the session (or the ledger),
    // which stops its waits at once.
    QPointer<QObject> scope;
    // The page that started it, while it is there.
    QPointer<QObject> page;
    // The answer was lost: it is being checked.
    bool checking = false;
    // Called once when its answer is lost (pages that joined it say they check).
    std::vector<std::function<void()>> onChecking;
    bool over = false;
    WriteEnd end{};
    std::exception_ptr error;
    // The failure that lost its answer (this run's, or an earlier try's
    // never confirmed); kept with every end, a confirmed one too.
    std::exception_ptr loss;
    // Called once when the run is over.
    std::vector<std::function<void()>> waiters;
    // Says the outcome where the person is when no page is there to hear it.
    std::function<void(WriteEnd, std::exception_ptr)> untold;
    // Ended by the session, or over: nothing more is done for it.
    bool ended = false;
    // Its entry in the session's WritesInFlight; 0 without a record.
    int inFlightId = 0;
    bool alive() const { return !ended && !scope.isNull(); }
};

} // namespace detail

class WriteLedger final : public QObject
{
    Q_OBJECT
public:
    explicit WriteLedger(QObject *parent = nullptr);
    ~WriteLedger() override;

    // The session's ledger for `page`: the one of the provider container the
    // page works with. A page outside any container gets one of its own, and
    // its writes end with it.
    static WriteLedger *of(QObject *page);

    // A write of `key` runs or is being checked.
    bool running(const QString &key) const;
    // The keys of the writes that run or are being checked.
    QStringList runningKeys() const { return m_running.keys(); }
    // Any write runs or is being checked: its outcome is not known yet.
    bool anyRunning() const { return !m_running.isEmpty(); }
    // The last write of `key` lost its answer and was not seen done (also
    // while it is being checked).
    bool lost(const QString &key) const;
    // What the write of `key` sends, as its page shows it (CheckedWrite::held),
    // while it runs and after an unconfirmed loss; invalid otherwise.
    QVariant held(const QString &key) const;
    // A write of `key` waits for the one running to end before it is sent
    // (it sends other figures to the same record).
    bool waiting(const QString &key) const;
    // Such a waiting write's page went: nobody there hears its outcome.
    bool waitingUnheard(const QString &key) const;
    // Every write of the session on its way, by the record it writes to.
    WritesInFlight *inFlight() const { return m_inFlight; }
    // How the last write of `key` ended, while no write of it runs.
    std::optional<WriteEnd> lastEnd(const QString &key) const;
    // The refusal the last write of `key` ended with (or its loss, when unconfirmed).
    std::exception_ptr lastError(const QString &key) const;
    // How the last write of `key` lost its answer (writeAnswerLate tells a
    // late answer from a cut connection), also when it was then seen done;
    // null when its answer came.
    std::exception_ptr lastLoss(const QString &key) const;

    // `page` follows the write of `key` that runs (a page built again while
    // it is checked) and says its outcome itself: nothing else tells it.
    void heardBy(const QString &key, QObject *page);
    // `page` no longer shows the write of `key` (its route moved it to
    // another record): it neither says the outcome nor keeps it from being
    // said where the person is, whether it sent the write or followed it.
    void notHeardBy(const QString &key, QObject *page);

    // The account whose writes these are (its server and id; empty when
    // nobody is signed in). Another one ends every write at once.
    void follow(const QString &account);
    // Ends every write at once: their checks read nothing more, the pages
    // waiting on them hear `gone`, and nothing is kept.
    void endAll();

    // Internal, for writeChecked(): null when a write of `key` runs already.
    std::shared_ptr<detail::WriteRun> begin(const QString &key, const QVariant &held, const WriteInFlight &record = {});
    // Internal: a write of `key` from `page` waits behind the running one
    // (the token names the wait), and no longer does.
    int wait(const QString &key, const WriteInFlight &record, QObject *page);
    void stopWaiting(int token);
    // The write of `key` that runs, or null.
    std::shared_ptr<detail::WriteRun> runOf(const QString &key) const { return m_running.value(key); }
    void markLost(const std::shared_ptr<detail::WriteRun> &run, std::exception_ptr loss = {});
    void finish(const std::shared_ptr<detail::WriteRun> &run, WriteEnd end, std::exception_ptr error = {});

signals:
    // A write of `key` started or ended (running(), lost(), held() changed).
    void changed(const QString &key);

private:
    QString m_account;
    QHash<QString, std::shared_ptr<detail::WriteRun>> m_running;
    QSet<QString> m_lost;
    QHash<QString, QVariant> m_held;
    QHash<QString, WriteEnd> m_ended;
    QHash<QString, std::exception_ptr> m_errors;
    QHash<QString, std::exception_ptr> m_losses;
    QHash<QString, QList<QPointer<QObject>>> m_followers;
    struct Waiting
    {
        QString key;
        int inFlightId = 0;
        QPointer<QObject> page;
    };
    QHash<int, Waiting> m_waiting;
    int m_nextWait = 1;
    WritesInFlight *m_inFlight;
};

// The session's ledger, for the whole run of the container.
extern const Provider<std::shared_ptr<WriteLedger>> writeLedgerProvider;

} // namespace vuv
