#pragma once

#include "data/local/OutboxItem.h"
#include "data/sqlite/Sqlite.h"
#include "models/DprInput.h"

#include <QList>
#include <QString>

#include <optional>

namespace vuv {

// The machine's copy of what must survive a lost connection or a restart:
// report drafts and the outbox of reports that wait to be sent, one of each
// per account (on its server) and day. Every call runs one small statement synchronously;
// database failures reach the caller as SqliteError.
class LocalStore
{
public:
    static inline const QString kFileName = QStringLiteral("vuv_local.sqlite3");

    // Where the store lives when the caller does not say: the application's
    // data directory. Throws StateError when the platform names none.
    static QString applicationSupportDirectory();

    // Opens (creating when absent) the store in `directory`, creating the
    // directory and its parents when missing. The files are owner-only, and a
    // write is on disk when its call returns. A file a newer version wrote
    // (StateError) or one with a damaged page (SqliteError, SQLITE_CORRUPT)
    // is refused before anything is written to it, with a message that says
    // what to do.
    static LocalStore open(const QString &directory);
    static LocalStore open() { return open(applicationSupportDirectory()); }

    LocalStore(LocalStore &&) noexcept = default;
    LocalStore &operator=(LocalStore &&) noexcept = default;

    std::optional<DprInput> draft(const LocalAccount &account, const QString &dayKey);
    void saveDraft(const LocalAccount &account, const DprInput &input);
    void deleteDraft(const LocalAccount &account, const QString &dayKey);

    // The account's queued reports, earliest report date first. A row whose
    // payload cannot be read is left in place and skipped, so one bad row
    // never keeps the others from being sent.
    QList<OutboxItem> outbox(const LocalAccount &account);
    // Queues the report, replacing a queued copy of that day and its error;
    // `serverCopy` is what the server held for the day then (OutboxItem).
    void enqueue(const LocalAccount &account, const DprInput &input,
                 const std::optional<QString> &serverCopy = std::nullopt);
    // Notes, for a report queued by an earlier version (its server copy
    // kServerCopyReadAtFirstSend), the copy the server holds now as the one it
    // was written over; other rows are left as they are.
    void noteServerCopyRead(const LocalAccount &account, const QString &dayKey, const QString &serverCopy);
    void dequeue(const LocalAccount &account, const QString &dayKey);
    void markFailed(const LocalAccount &account, const QString &dayKey, const QString &message);

    // Rows from before rows were keyed by server belong to the server the
    // saved session names (the one they were written under); they are given
    // to it here. Until then they are nobody's: never shown, sent or deleted.
    void adoptUnkeyedRows(const QString &server);

    // The connection itself, for diagnostics and tests.
    sqlite::Database &database() { return m_db; }

private:
    explicit LocalStore(sqlite::Database db) : m_db(std::move(db)) {}
    sqlite::Database m_db;
};

} // namespace vuv
