#include "data/local/LocalStore.h"

#include "Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuv {

namespace {

// Version 1 keys every row by server as well; an empty server marks a row
// carried over from version 0 whose server is not known yet. Version 2 notes
// with a queued report what the server held for its day when it was queued
// (NULL: not known; rows of earlier versions: kServerCopyReadAtFirstSend).
constexpr int kSchemaVersion = 2;

const QString kSchema =
    QStringLiteral("CREATE TABLE IF NOT EXISTS drafts("
                   "server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, payload TEXT NOT NULL, "
                   "updated_at TEXT NOT NULL, "
                   "PRIMARY KEY(server, account_id, report_date));"
                   "CREATE TABLE IF NOT EXISTS outbox("
                   "server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, payload TEXT NOT NULL, "
                   "queued_at TEXT NOT NULL, last_error TEXT, server_copy TEXT, "
                   "PRIMARY KEY(server, account_id, report_date));");

const QString kFromVersion0 =
    QStringLiteral("ALTER TABLE drafts RENAME TO drafts_v0;"
                   "ALTER TABLE outbox RENAME TO outbox_v0;") +
    kSchema +
    QStringLiteral("INSERT INTO drafts SELECT '', account_id, report_date, payload, updated_at FROM drafts_v0;"
                   "INSERT INTO outbox(server, account_id, report_date, payload, queued_at, last_error, server_copy) "
                   "SELECT '', account_id, report_date, payload, queued_at, last_error, '") +
    kServerCopyReadAtFirstSend +
    QStringLiteral("' FROM outbox_v0;"
                   "DROP TABLE drafts_v0;"
                   "DROP TABLE outbox_v0;");

const QString kFromVersion1 = QStringLiteral("ALTER TABLE outbox ADD COLUMN server_copy TEXT;"
                                             "UPDATE outbox SET server_copy = '") +
                              kServerCopyReadAtFirstSend + QStringLiteral("';");

int userVersion(sqlite::Database &db)
{
    return db.queryText(QStringLiteral("PRAGMA user_version")).value_or(QString()).toInt();
}

// Refuses, before anything is written to it, a file this program cannot keep:
// one a newer version wrote (rows this one cannot know the meaning of would
// be sent, changed and deleted) and one with a damaged page (its drafts and
// queued reports would fail or go missing one read at a time). Both stay as
// they are, for the person to take to the newer version or to recover.
void refuseWhatCannotBeKept(sqlite::Database &db)
{
    if (userVersion(db) > kSchemaVersion)
        throw StateError(QStringLiteral("This file was written by a newer version of Vozivida. Install that version "
                                        "again, or move the file away to start fresh."));
    // The quick check reads every page once but skips the indexes'
    // agreement with their tables: a store of drafts and queued reports is
    // checked in a few milliseconds (bench/local_store_open).
    std::optional<QString> verdict;
    try {
        verdict = db.queryText(QStringLiteral("PRAGMA quick_check(1)"));
    } catch (const SqliteError &error) {
        if (error.code() != SQLITE_CORRUPT)
            throw;
    }
    if (verdict != u"ok")
        throw SqliteError(QStringLiteral("This file is damaged. Move it away to start fresh, and keep it: the drafts "
                                         "and unsent reports in it may still be recovered."),
                          SQLITE_CORRUPT);
}

void migrate(sqlite::Database &db)
{
    const int version = userVersion(db);
    if (version >= kSchemaVersion)
        return;
    const bool hasTables =
        db.queryText(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'outbox'")).value_or(QString()) !=
        u"0";
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (!hasTables)
            db.exec(kSchema);
        else if (version == 0)
            db.exec(kFromVersion0);
        else
            db.exec(kFromVersion1);
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Makes `path` (or throws) durable on disk: a file's content, or a folder's entries.
void syncToDisk(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw StateError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(error)));
}

// A new store is made whole under another name and then put in its place.
// Made where it stays, its switch to WAL and its tables took seven syncs
// (the rollback journal's, the folder's, the file's, the WAL's), which a
// first start waited for before its first page on a busy disk; this way it
// takes two, and a power cut midway leaves no file or a whole one, never a
// torn one.
void createStore(const QString &directory, const QString &path)
{
    const QString making = path + QStringLiteral(".new");
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(making + suffix);
    {
        sqlite::Database db = sqlite::Database::openOwnerOnly(making);
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db.queryText(QStringLiteral("PRAGMA journal_mode=WAL"));
        migrate(db);
        // Closing moves what the WAL holds into the file and removes it.
    }
    syncToDisk(making, O_RDONLY);
    if (::rename(QFile::encodeName(making).constData(), QFile::encodeName(path).constData()) != 0)
        throw StateError(QStringLiteral("Cannot create ") + path + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
    syncToDisk(directory, O_RDONLY | O_DIRECTORY);
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

DprInput readPayload(const QString &payload)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw FormatError(QStringLiteral("A saved report could not be read."));
    return DprInput::fromJson(doc.object());
}

} // namespace

QString LocalStore::applicationSupportDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        throw StateError(QStringLiteral("No application data directory is available."));
    return dir;
}

LocalStore LocalStore::open(const QString &directory)
{
    // The folders above it are the user's like any others (they follow the
    // umask); the data folder itself holds the company's reports and is made
    // owner-only (0700) whatever the umask, from the moment it exists.
    const QString parent = QFileInfo(QDir::cleanPath(directory)).absolutePath();
    if (!QDir().mkpath(parent) || (::mkdir(QFile::encodeName(directory).constData(), 0700) != 0 && errno != EEXIST))
        throw StateError(QStringLiteral("Cannot create the folder ") + directory);
    if (::chmod(QFile::encodeName(directory).constData(), 0700) != 0)
        throw StateError(QStringLiteral("Cannot protect ") + directory + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
    const QString path = QDir(directory).filePath(kFileName);
    if (!QFileInfo::exists(path))
        createStore(directory, path);
    sqlite::Database db = sqlite::Database::openOwnerOnly(path);
    // Until the file is known to be one this program keeps, closing it must
    // not write a pending -wal into it: a damaged file's -wal may hold the
    // unsent reports its recovery needs, and a newer version's its own.
    db.setCheckpointOnClose(false);
    refuseWhatCannotBeKept(db);
    db.setCheckpointOnClose(true);
    // WAL with a sync on every commit: a write that returned is on disk, and a
    // crash mid-write rolls back to the last commit instead of corrupting it.
    db.queryText(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    migrate(db);
    return LocalStore(std::move(db));
}

std::optional<DprInput> LocalStore::draft(const LocalAccount &account, const QString &dayKey)
{
    sqlite::Statement st = m_db.prepare(
        QStringLiteral("SELECT payload FROM drafts WHERE server = ? AND account_id = ? AND report_date = ?"));
    st.bindAll(account.server, account.id, dayKey);
    if (!st.step())
        return std::nullopt;
    return readPayload(st.text(QStringLiteral("payload")));
}

void LocalStore::saveDraft(const LocalAccount &account, const DprInput &input)
{
    const QByteArray payload = input.toJsonText();
    m_db.runKept(QStringLiteral("INSERT OR REPLACE INTO drafts VALUES(?,?,?,?,?)"), account.server, account.id,
                 input.reportDate, sqlite::Utf8{payload}, now());
}

void LocalStore::deleteDraft(const LocalAccount &account, const QString &dayKey)
{
    m_db.run(QStringLiteral("DELETE FROM drafts WHERE server = ? AND account_id = ? AND report_date = ?"),
             account.server, account.id, dayKey);
}

QList<OutboxItem> LocalStore::outbox(const LocalAccount &account)
{
    sqlite::Statement st =
        m_db.prepare(QStringLiteral("SELECT * FROM outbox WHERE server = ? AND account_id = ? ORDER BY report_date"));
    st.bindAll(account.server, account.id);
    QList<OutboxItem> items;
    while (st.step()) {
        try {
            items.append(OutboxItem{readPayload(st.text(QStringLiteral("payload"))),
                                    st.optText(QStringLiteral("last_error")),
                                    st.optText(QStringLiteral("server_copy"))});
        } catch (const FormatError &) {
        } catch (const JsonTypeError &) {
        }
    }
    return items;
}

void LocalStore::enqueue(const LocalAccount &account, const DprInput &input, const std::optional<QString> &serverCopy)
{
    const QByteArray payload = input.toJsonText();
    m_db.runKept(QStringLiteral("INSERT OR REPLACE INTO outbox(server, account_id, report_date, payload, queued_at, "
                                "last_error, server_copy) VALUES(?,?,?,?,?,NULL,?)"),
                 account.server, account.id, input.reportDate, sqlite::Utf8{payload}, now(), serverCopy);
}

void LocalStore::noteServerCopyRead(const LocalAccount &account, const QString &dayKey, const QString &serverCopy)
{
    m_db.run(QStringLiteral("UPDATE outbox SET server_copy = ? WHERE server = ? AND account_id = ? AND report_date = ? "
                            "AND server_copy = ?"),
             serverCopy, account.server, account.id, dayKey, kServerCopyReadAtFirstSend);
}

void LocalStore::dequeue(const LocalAccount &account, const QString &dayKey)
{
    m_db.run(QStringLiteral("DELETE FROM outbox WHERE server = ? AND account_id = ? AND report_date = ?"),
             account.server, account.id, dayKey);
}

void LocalStore::markFailed(const LocalAccount &account, const QString &dayKey, const QString &message)
{
    m_db.run(QStringLiteral("UPDATE outbox SET last_error = ? WHERE server = ? AND account_id = ? AND report_date = ?"),
             message, account.server, account.id, dayKey);
}

void LocalStore::adoptUnkeyedRows(const QString &server)
{
    if (server.isEmpty())
        return;
    // A row the server already has for that day was written since, so it is
    // the newer one: the old copy is dropped rather than left for another
    // server to adopt.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const char *table : {"drafts", "outbox"}) {
            m_db.run(QStringLiteral("UPDATE OR IGNORE %1 SET server = ? WHERE server = ''").arg(QLatin1String(table)),
                     server);
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE server = ''").arg(QLatin1String(table)));
        }
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        m_db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace vuv
