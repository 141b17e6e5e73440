/*
 * Keeps each account's garden preferences as key and value text rows in a SQLite table. Both
 * open() overloads lead to onFile() and, when that fails with a VuvError, to inMemory(); either
 * way the table exists before the store is handed out. save() gets its rows from
 * GardenPrefs::toMap() and load() gives them back to fromMap(), so the store itself knows none of
 * the keys.
 */
#include "features/employee/garden/GardenPrefsStore.h"

#include "data/local/LocalStore.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QDir>
#include <QtDebug>

namespace vuv::employee {

namespace {

// Run on each open, hence IF NOT EXISTS. The primary key allows one value per account and key.
const QString kSchema = QStringLiteral("CREATE TABLE IF NOT EXISTS garden_prefs("
                                       "account_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                                       "PRIMARY KEY(account_id, key))");

} // namespace

GardenPrefsStore GardenPrefsStore::open()
{
    // Without a data directory open() below falls back to memory and says so.
    const Attempt<QString> directory = attemptNow([] { return LocalStore::applicationSupportDirectory(); });
    // A StateError is let through as an empty path for the overload below to deal with; other
    // errors go to the caller.
    if (directory.error && !errorAs<StateError>(directory.error))
        std::rethrow_exception(directory.error);
    return open(directory.value.value_or(QString()));
}

GardenPrefsStore GardenPrefsStore::open(const QString &directory)
{
    Attempt<GardenPrefsStore> onDisk = attemptNow([&directory] { return onFile(directory); });
    if (!onDisk.error)
        return std::move(*onDisk.value);
    const std::optional<VuvError> failure = errorAs<VuvError>(onDisk.error);
    if (!failure)
        std::rethrow_exception(onDisk.error);
    qWarning().noquote() << "Garden preferences are kept in memory for this run:" << failure->message();
    return inMemory();
}

GardenPrefsStore GardenPrefsStore::onFile(const QString &directory)
{
    // An empty path is refused first, because QDir takes it as the current directory and the file
    // would land there.
    if (directory.isEmpty() || !QDir().mkpath(directory))
        throw StateError(QStringLiteral("Cannot create the folder ") + directory);
    sqlite::Database db = sqlite::Database::openOwnerOnly(QDir(directory).filePath(kFileName));
    db.exec(kSchema);
    return GardenPrefsStore(std::move(db), false);
}

GardenPrefsStore GardenPrefsStore::inMemory()
{
    sqlite::Database db = sqlite::Database::openInMemory();
    db.exec(kSchema);
    return GardenPrefsStore(std::move(db), true);
}

void GardenPrefsStore::save(const QString &accountId, const GardenPrefs &prefs)
{
    // One transaction: a half-run save would read back as the defaults
    // (reminders on again, the pet's name and the opened packets gone).
    sqlite::Transaction transaction(m_db);
    // The old rows go first: toMap() leaves out a cap or reminder that was taken off, and its
    // earlier row would otherwise survive. It also keeps the plain INSERT clear of the primary
    // key.
    m_db.run(QStringLiteral("DELETE FROM garden_prefs WHERE account_id = ?"), accountId);
    sqlite::Statement insert = m_db.prepare(QStringLiteral("INSERT INTO garden_prefs VALUES(?,?,?)"));
    for (const auto &[key, value] : prefs.toMap()) {
        insert.bindAll(accountId, key, value);
        insert.runToEnd();
        // SQLite takes no new values on a statement that has run until it is reset.
        insert.reset();
    }
    transaction.commit();
}

GardenPrefs GardenPrefsStore::load(const QString &accountId)
{
    sqlite::Statement select = m_db.prepare(QStringLiteral("SELECT key, value FROM garden_prefs WHERE account_id = ?"));
    select.bindAll(accountId);
    QHash<QString, QString> map;
    while (select.step())
        map.insert(select.text(QStringLiteral("key")), select.text(QStringLiteral("value")));
    return GardenPrefs::fromMap(map);
}

} // namespace vuv::employee
