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
inline void writeStoreFile(const QString &directory, StoreFile kind)
{
    const LocalAccount account{QStringLiteral("http://192.168.1.20:8080"), QStringLiteral("e1")};
    {
        LocalStore store = LocalStore::open(directory);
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
    }
    const QString path = storePath(directory);
    qint64 damagedAt = -1;
    qint64 pageSize = 0;
    {
        sqlite::Database db = sqlite::Database::open(path);
        db.queryText(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (kind == StoreFile::newerVersion)
            db.exec(QStringLiteral("PRAGMA user_version = 99"));
        pageSize = db.queryText(QStringLiteral("PRAGMA page_size")).value_or(QString()).toLongLong();
        const qint64 root = db.queryText(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'drafts'"))
                                .value_or(QString())
                                .toLongLong();
        damagedAt = (root - 1) * pageSize;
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
