#pragma once

// Local databases as a person may bring them to a start: one a newer version
// wrote, one with a damaged table page, one that is not a database at all.
// Each is written as this program writes its store (drafts and an outbox
// item in it) and then changed from outside; the tests that link the data
// layer use them for the store and for the page shown at start.

#include "data/local/LocalStore.h"
#include "data/sqlite/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vuv::test {

enum class StoreFile { newerVersion, damagedTablePage, notADatabase };

inline QString storePath(const QString &directory)
{
    return QDir(directory).filePath(LocalStore::kFileName);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the store into `directory` and turns it into `kind`. The file is
// left in rollback mode, so that even a switch to WAL shows in its bytes.
// With `pendingWal` it is left in WAL mode instead, a -wal beside it holding
// an unsent report not yet written into the file (as a crash or a power cut
// leaves it).
inline void writeStoreFile(const QString &directory, StoreFile kind, bool pendingWal = false)
{
    const LocalAccount account{QStringLiteral("http://192.168.1.20:8080"), QStringLiteral("e1")};
    const auto fill = [&account](const QString &into) {
        LocalStore store = LocalStore::open(into);
        for (int day = 1; day <= 20; ++day) {
            const QString key = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
            store.saveDraft(account, DprInput{key,
                                              {DprTask{QStringLiteral("Shuttering"), QStringLiteral("Level 2 columns"),
                                                       TaskStatus::completed}},
                                              QString(),
                                              QStringLiteral("Pour the slab")});
        }
        store.enqueue(account,
                      DprInput{QStringLiteral("2026-03-21"),
                               {DprTask{QStringLiteral("Rebar"), QStringLiteral("Grid B"), TaskStatus::inProgress}},
                               QString(),
                               QStringLiteral("Cure")});
    };
    // The WAL is copied away while its connection still holds it: closing
    // would write it into the file.
    QTemporaryDir origin;
    const QString path = storePath(directory);
    fill(pendingWal ? origin.path() : directory);
    qint64 damagedAt = -1;
    qint64 pageSize = 0;
    {
        sqlite::Database db = sqlite::Database::open(pendingWal ? storePath(origin.path()) : path);
        if (!pendingWal)
            db.queryText(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (kind == StoreFile::newerVersion)
            db.exec(QStringLiteral("PRAGMA user_version = 99"));
        pageSize = db.queryText(QStringLiteral("PRAGMA page_size")).value_or(QString()).toLongLong();
        const qint64 root = db.queryText(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'drafts'"))
                                .value_or(QString())
                                .toLongLong();
        damagedAt = (root - 1) * pageSize;
        if (pendingWal) {
            db.run(QStringLiteral("INSERT INTO outbox(server, account_id, report_date, payload, queued_at) "
                                  "VALUES(?,?,?,?,?)"),
                   account.server, account.id, QStringLiteral("2026-03-22"),
                   QStringLiteral(R"({"reportDate":"2026-03-22","tasks":[],"planTomorrow":"Unsent"})"),
                   QStringLiteral("2026-03-22T18:00:00.000Z"));
            for (const QString &suffix : {QString(), QStringLiteral("-wal")})
                QFile::copy(storePath(origin.path()) + suffix, path + suffix);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    if (kind == StoreFile::damagedTablePage) {
        // The file's header and its schema stay whole; the drafts table's
        // page is overwritten as a failing disk sector leaves it.
        file.seek(damagedAt);
        file.write(QByteArray(pageSize, char(0xA5)));
    } else if (kind == StoreFile::notADatabase) {
        file.write(QByteArray(16, char(0x5A)));
    }
}

} // namespace vuv::test
