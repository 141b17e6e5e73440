#pragma once

#include "data/sqlite/Sqlite.h"
#include "features/employee/garden/GardenPrefs.h"

#include <QString>

namespace vuv::employee {

// The garden preferences of every account that signs in on this machine, one
// row per account and key, in "vuv_garden.sqlite3". When the file cannot be
// used the store keeps them in memory for the rest of the run instead: the
// garden is a nicety and never keeps anyone from working. The connection
// stays open for the life of the store.
class GardenPrefsStore
{
public:
    static inline const QString kFileName = QStringLiteral("vuv_garden.sqlite3");

    // The store in the application data directory; never fails.
    static GardenPrefsStore open();
    // The store in `directory` (created with its parents when missing, the
    // file owner-only), or an in-memory store when any step fails.
    static GardenPrefsStore open(const QString &directory);
    static GardenPrefsStore inMemory();

    GardenPrefsStore(GardenPrefsStore &&) noexcept = default;
    GardenPrefsStore &operator=(GardenPrefsStore &&) noexcept = default;

    // Replaces the account's rows in one transaction: a failure leaves the
    // rows it had and reaches the caller as SqliteError.
    void save(const QString &accountId, const GardenPrefs &prefs);
    // The account's preferences; the defaults when it has none. Read
    // failures reach the caller as SqliteError.
    GardenPrefs load(const QString &accountId);

    bool isInMemory() const { return m_inMemory; }
    // The connection itself, for diagnostics and tests.
    sqlite::Database &database() { return m_db; }

private:
    GardenPrefsStore(sqlite::Database db, bool inMemory) : m_db(std::move(db)), m_inMemory(inMemory) {}
    static GardenPrefsStore onFile(const QString &directory);

    sqlite::Database m_db;
    bool m_inMemory = false;
};

} // namespace vuv::employee
