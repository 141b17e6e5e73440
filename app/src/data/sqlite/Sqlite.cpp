/*
 * Turns SQLite result codes into exceptions and ties connections, statements and transactions to
 * the life of C++ objects. A Database opens the handle and prepares Statements; a Statement is
 * bound, stepped and then read by column name, with the row's values copied into Qt types.
 * Statements hold the raw connection handle, not the Database object, so they stay usable when the
 * Database is moved. Connections are opened without SQLite's own mutex, so two threads must not
 * use one at the same time.
 */
#include "data/sqlite/Sqlite.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vuv::sqlite {

namespace {

[[noreturn]] void fail(sqlite3 *db, int code)
{
    const char *text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 517 & 0xff = 5,
    // SQLITE_BUSY.
    throw SqliteError(QString::fromUtf8(text), code & 0xff);
}

void check(sqlite3 *db, int code)
{
    if (code != SQLITE_OK)
        fail(db, code);
}

sqlite3 *openHandle(const QByteArray &name, const QString &shownName)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 hands back a handle even on failure; its message is the useful one.
        QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        if (!shownName.isEmpty())
            message += QStringLiteral(" (") + shownName + u')';
        // The message belongs to the handle, so it is copied into the QString before this close.
        sqlite3_close_v2(db);
        throw SqliteError(message, rc & 0xff);
    }
    return db;
}

[[noreturn]] void sqliteFailOnFile(const char *what, const QString &path)
{
    throw StateError(QString::fromLatin1(what) + u' ' + path + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(errno)));
}

// SQLite creates a new database with 0644 less the umask, and gives its -wal
// and -shm files the database's mode. Creating the file 0600 first (and
// tightening files left by an older run) keeps all three owner-only whatever
// the umask.
void sqliteMakeOwnerOnly(const QString &dbPath)
{
    const QByteArray path = QFile::encodeName(dbPath);
    // Without O_TRUNC an existing database keeps its contents. The 0600 here applies only to a
    // file that this call creates; the fchmod below covers one that was already there.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A file that is there but may not be written is no file to create.
    const int refused = fd < 0 ? errno : 0;
    if ((refused == EACCES || refused == EPERM || refused == EROFS) && QFile::exists(dbPath))
        throw StateError(QStringLiteral("Cannot write to ") + dbPath +
                         (refused == EROFS ? QStringLiteral(": the disk it is on is read-only.")
                                           : QStringLiteral(": the file is read-only.")));
    // QFile::exists may have changed errno, and sqliteFailOnFile reads it for its message.
    errno = refused;
    if (fd < 0)
        sqliteFailOnFile("Cannot create", dbPath);
    const int rc = ::fchmod(fd, 0600);
    ::close(fd);
    if (rc != 0)
        sqliteFailOnFile("Cannot protect", dbPath);
    for (const char *suffix : {"-wal", "-shm"}) {
        const QByteArray side = path + suffix;
        // ENOENT is the ordinary case of a side file that does not exist.
        if (::chmod(side.constData(), 0600) != 0 && errno != ENOENT)
            sqliteFailOnFile("Cannot protect", QFile::decodeName(side));
    }
}

} // namespace

// ---- Database ----------------------------------------------------------

Database Database::open(const QString &path)
{
    return Database(openHandle(path.toUtf8(), path));
}

Database Database::openOwnerOnly(const QString &path)
{
    sqliteMakeOwnerOnly(path);
    return open(path);
}

void Database::setCheckpointOnClose(bool on)
{
    // The SQLite option is the negative one ("no checkpoint on close"), hence the inverted value.
    check(m_db, sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr));
}

Database Database::openInMemory()
{
    return Database(openHandle(QByteArrayLiteral(":memory:"), {}));
}

// The source is left with a null handle, on which its destructor's sqlite3_close_v2 does nothing.
Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_kept(std::exchange(other.m_kept, {}))
{}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        m_kept.clear();
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_kept = std::exchange(other.m_kept, {});
    }
    return *this;
}

Database::~Database()
{
    m_kept.clear();
    // close_v2 defers the close until every statement of this connection is finalised.
    sqlite3_close_v2(m_db);
}

// Looked up by the exact SQL text, so calls with the same text share one Statement, and each use
// must reset it for the next. The shared_ptr is there because QHash copies its values and
// Statement can only be moved. If prepare throws, nothing is stored.
Statement &Database::kept(const QString &sql)
{
    auto it = m_kept.find(sql);
    if (it == m_kept.end())
        it = m_kept.insert(sql, std::make_shared<Statement>(prepare(sql)));
    return **it;
}

// Statements run in order up to the first failure; outside a transaction, those before it stay in
// effect.
void Database::exec(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteError(message, rc & 0xff);
    }
}

Statement Database::prepare(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    check(m_db, sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail));
    // SQLite reports success with a null statement for text that is blank or only a comment.
    if (!stmt)
        throw SqliteError(QStringLiteral("Empty SQL statement"), SQLITE_MISUSE);
    // Owned from here on, so the throw below still finalises it.
    Statement st(m_db, stmt);
    // A second statement after the first would be silently ignored by prepare.
    if (tail && QByteArray(tail).trimmed() != "" && QByteArray(tail).trimmed() != ";")
        throw SqliteError(QStringLiteral("More than one SQL statement given to prepare"), SQLITE_MISUSE);
    return st;
}

std::optional<QString> Database::queryText(const QString &sql)
{
    Statement st = prepare(sql);
    if (!st.step())
        return std::nullopt;
    // The text is fetched before its length, because the fetch may convert the value to UTF-8 and
    // the byte count must be that of the converted form. An SQL NULL gives none, just as a missing
    // row does.
    const unsigned char *text = sqlite3_column_text(st.m_stmt, 0);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_column_bytes(st.m_stmt, 0));
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

// ---- Statement ---------------------------------------------------------

Statement::Statement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt)
{
    const int count = sqlite3_column_count(stmt);
    // Result columns count from 0, unlike parameters. When two columns share a name the later
    // wins: `SELECT 1 AS n, 2 AS n` maps n to index 1.
    for (int i = 0; i < count; ++i)
        m_columns.insert(QString::fromUtf8(sqlite3_column_name(stmt, i)), i);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_columns(std::move(other.m_columns))
{}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_columns = std::move(other.m_columns);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since `utf8` is gone when this returns. A
    // null QString is stored as empty text, not as NULL; NULL needs nullptr or an empty optional.
    check(m_db, sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, qint64 value)
{
    check(m_db, sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, const QByteArray &blob)
{
    check(m_db, sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, Utf8 text)
{
    // A default-constructed view has a null data pointer, which SQLite binds as NULL.
    check(m_db, sqlite3_bind_text(m_stmt, index, text.bytes.data(), int(text.bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, std::nullptr_t)
{
    check(m_db, sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Every code other than a row or the end throws, a busy database included.
    fail(m_db, rc);
}

void Statement::runToEnd()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // The result is ignored because it only repeats the error of the last step, which step() has
    // already thrown. This also lets runKept call it from a destructor.
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bindings; without this, a parameter left unbound in the next run
    // would reuse the old value.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::column(const QString &name) const
{
    const auto it = m_columns.constFind(name);
    if (it == m_columns.cend())
        throw StateError(QStringLiteral("No column named ") + name);
    return *it;
}

bool Statement::isNull(const QString &name) const
{
    return sqlite3_column_type(m_stmt, column(name)) == SQLITE_NULL;
}

QString Statement::text(const QString &name) const
{
    const int i = column(name);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)) : QString();
}

std::optional<QString> Statement::optText(const QString &name) const
{
    // Asked before text() reads the column, since SQLite leaves the type undefined once a value
    // has been converted.
    if (isNull(name))
        return std::nullopt;
    return text(name);
}

qint64 Statement::integer(const QString &name) const
{
    // An SQL NULL reads as 0; isNull tells the two apart.
    return sqlite3_column_int64(m_stmt, column(name));
}

QByteArray Statement::blob(const QString &name) const
{
    const int i = column(name);
    const void *data = sqlite3_column_blob(m_stmt, i);
    // SQLite returns a null pointer for a zero-length blob too, so NULL and an empty blob both
    // come back as an empty array.
    return data ? QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, i)) : QByteArray();
}

// ---- Transaction -------------------------------------------------------

Transaction::Transaction(Database &db) : m_db(db)
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not midway
    // through the work. Transactions do not nest: a second BEGIN on the connection fails. If this
    // throws, the destructor does not run and nothing is rolled back.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    // Calls SQLite directly because Database::exec could throw out of a destructor, perhaps while
    // another exception is under way.
    if (!m_done)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    // Set only once COMMIT has succeeded, so a commit that throws is still rolled back by the
    // destructor.
    m_done = true;
}

} // namespace vuv::sqlite
