#pragma once

// A small RAII layer over SQLite's C API: one owner per connection and per
// statement, parameters always bound, columns read by name, failures thrown as
// SqliteError with SQLite's own message. Used by every local database.

#include "Errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace vuv {

// A failed SQLite call: SQLite's message, its primary result code kept for
// callers that tell "busy" or "corrupt" apart.
class SqliteError : public VuvError
{
public:
    SqliteError(QString message, int code) : VuvError(std::move(message)), m_code(code) {}
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

namespace sqlite {

class Statement;

// Text already in UTF-8, bound as text (a QByteArray binds as a blob).
struct Utf8
{
    QByteArrayView bytes;
};

class Database
{
public:
    // Opens (creating when absent) the database file at `path` for reading and writing.
    static Database open(const QString &path);
    // Like open(), for a file only its owner may read: the file (and any -wal
    // and -shm files an older run left) is made 0600 before SQLite opens it.
    static Database openOwnerOnly(const QString &path);
    // A private database that lives as long as the connection.
    static Database openInMemory();

    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements that take no parameters (schema, pragmas).
    void exec(const QString &sql);
    Statement prepare(const QString &sql);

    // Prepares one statement, binds `args` in order and steps it to its end.
    template<typename... Args>
    void run(const QString &sql, const Args &...args);
    // The same with a statement prepared on its first run and kept for the
    // connection's life: for the writes made over and over (a draft on every
    // pause in typing), where parsing the statement again costs about as
    // much as the write.
    template<typename... Args>
    void runKept(const QString &sql, const Args &...args);

    // The first column of the first row of a parameterless query ("PRAGMA x"); none without a row.
    std::optional<QString> queryText(const QString &sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    // Whether closing the connection writes a pending -wal into the file
    // and removes it (SQLite's default). Off, a file that is only looked at
    // is left, -wal and all, as it was found.
    void setCheckpointOnClose(bool on);

private:
    explicit Database(sqlite3 *db) : m_db(db) {}
    Statement &kept(const QString &sql);
    sqlite3 *m_db = nullptr;
    // Finalised before the connection closes (close_v2 would wait for them).
    QHash<QString, std::shared_ptr<Statement>> m_kept;
};

class Statement
{
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in SQLite.
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const char16_t *value) { return bind(index, QString::fromUtf16(value)); }
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement &bind(int index, const QByteArray &blob);
    Statement &bind(int index, Utf8 text);
    Statement &bind(int index, std::nullptr_t);
    template<typename T>
    Statement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    template<typename... Args>
    Statement &bindAll(const Args &...args)
    {
        [[maybe_unused]] int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // Advances to the next row: true when a row is there, false when the statement is done.
    bool step();
    // Steps to the end, for statements that return no rows.
    void runToEnd();
    // Makes the statement ready to run again with new parameters.
    void reset();

    // Columns of the current row, by name; an unknown name throws StateError.
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;
    std::optional<QString> optText(const QString &column) const;
    qint64 integer(const QString &column) const;
    QByteArray blob(const QString &column) const;

private:
    friend class Database;
    Statement(sqlite3 *db, sqlite3_stmt *stmt);
    int column(const QString &name) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QHash<QString, int> m_columns;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() ran,
// so an exception between the two leaves the database as it was.
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

template<typename... Args>
void Database::run(const QString &sql, const Args &...args)
{
    Statement st = prepare(sql);
    st.bindAll(args...);
    st.runToEnd();
}

template<typename... Args>
void Database::runKept(const QString &sql, const Args &...args)
{
    Statement &st = kept(sql);
    // Reset whatever happens, so that a failed run holds no transaction open.
    struct Reset
    {
        Statement &st;
        ~Reset() { st.reset(); }
    } reset{st};
    st.bindAll(args...);
    st.runToEnd();
}

} // namespace sqlite
} // namespace vuv
