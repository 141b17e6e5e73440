/*
 * Exercises the SQLite wrapper on real databases, in memory where possible and in a temporary
 * directory where the file itself matters. A Database runs SQL directly or prepares a Statement,
 * whose columns are read by name once step has reached a row. SQLite's failures arrive as
 * SqliteError with code and message, while an unknown column name gives StateError. A Transaction
 * undoes its work at the end of its scope unless it was committed.
 */
#include "data/sqlite/Sqlite.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace vuv;
using namespace vuv::sqlite;

class tst_Sqlite : public QObject
{
    Q_OBJECT

private slots:
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void failuresCarrySqliteMessage_data();
    void failuresCarrySqliteMessage();
    void unknownColumnIsRefused();
    void transactionRollsBackUnlessCommitted();
    void fileSurvivesReopen();
    void openFailsInMissingDirectory();
};

void tst_Sqlite::boundValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("hello");
    QTest::newRow("empty") << QString(u""_qs);
    // Text that would break a statement built by concatenation.
    QTest::newRow("quote and comment") << QStringLiteral("x'); DROP TABLE t; --");
    QTest::newRow("non-ascii") << QStringLiteral("₹ 12,34,567 — नमस्ते 🌱");
    // The length is given because a search for the terminator would stop after "a"; the row shows
    // that text is bound and read by length.
    QTest::newRow("embedded nul") << QString::fromUtf16(u"a\u0000b", 3);
}

void tst_Sqlite::boundValuesRoundTrip()
{
    QFETCH(QString, value);
    Database db = Database::openInMemory();
    db.exec(QStringLiteral("CREATE TABLE t(s TEXT, n INTEGER, z TEXT, b BLOB)"));
    // The explicit length keeps the leading zero byte from ending the array at once.
    const QByteArray blob("\x00\x01\xff", 3);
    // 1 << 40 is 1099511627776, too large for 32 bits, so a narrowing bind or read would show. The
    // nullptr is stored as NULL.
    db.run(QStringLiteral("INSERT INTO t VALUES(?,?,?,?)"), value, qint64(1) << 40, nullptr, blob);

    Statement st = db.prepare(QStringLiteral("SELECT * FROM t"));
    QVERIFY(st.step());
    QCOMPARE(st.text(QStringLiteral("s")), value);
    // The optional tells stored text from NULL: s gives a value, z below gives nullopt.
    QCOMPARE(st.optText(QStringLiteral("s")), std::optional<QString>(value));
    QCOMPARE(st.integer(QStringLiteral("n")), qint64(1) << 40);
    QVERIFY(st.isNull(QStringLiteral("z")));
    QCOMPARE(st.optText(QStringLiteral("z")), std::nullopt);
    QCOMPARE(st.blob(QStringLiteral("b")), blob);
    QVERIFY(!st.step());
    QCOMPARE(db.queryText(QStringLiteral("SELECT count(*) FROM t")), std::optional<QString>(u"1"_qs));
}

void tst_Sqlite::failuresCarrySqliteMessage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("syntax") << QStringLiteral("SELEC 1") << SQLITE_ERROR << QStringLiteral("syntax error");
    QTest::newRow("no table") << QStringLiteral("SELECT * FROM missing") << SQLITE_ERROR
                              << QStringLiteral("no such table");
    QTest::newRow("constraint") << QStringLiteral("INSERT INTO t VALUES('k')") << SQLITE_CONSTRAINT
                                << QStringLiteral("UNIQUE constraint failed");
    QTest::newRow("not null") << QStringLiteral("INSERT INTO t VALUES(NULL)") << SQLITE_CONSTRAINT
                              << QStringLiteral("NOT NULL constraint failed");
    // prepare would otherwise run the first statement and silently drop the rest.
    QTest::newRow("two statements") << QStringLiteral("DELETE FROM t; DELETE FROM t") << SQLITE_MISUSE
                                    << QStringLiteral("More than one SQL statement");
}

void tst_Sqlite::failuresCarrySqliteMessage()
{
    QFETCH(QString, sql);
    QFETCH(int, code);
    QFETCH(QString, messagePart);
    Database db = Database::openInMemory();
    // NOT NULL is spelled out because SQLite otherwise accepts NULL in a text primary key. Unlike
    // run, exec takes several statements in one string.
    db.exec(QStringLiteral("CREATE TABLE t(k TEXT NOT NULL PRIMARY KEY); INSERT INTO t VALUES('k');"));
    try {
        db.run(sql);
        QFAIL("no error thrown");
    } catch (const SqliteError &e) {
        // The duplicate key and the NULL share SQLITE_CONSTRAINT; only the message tells them
        // apart.
        QCOMPARE(e.code(), code);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
    // The one row must survive each failure. For the two-statement text this shows that not even
    // the first DELETE ran, which would have left 0.
    QCOMPARE(db.queryText(QStringLiteral("SELECT count(*) FROM t")), std::optional<QString>(u"1"_qs));
}

void tst_Sqlite::unknownColumnIsRefused()
{
    Database db = Database::openInMemory();
    Statement st = db.prepare(QStringLiteral("SELECT 1 AS one"));
    QVERIFY(st.step());
    QCOMPARE(st.integer(QStringLiteral("one")), 1);
    // The statement stands on a valid row, so the name alone causes the error.
    QVERIFY_THROWS_EXCEPTION(StateError, st.text(QStringLiteral("two")));
}

void tst_Sqlite::transactionRollsBackUnlessCommitted()
{
    Database db = Database::openInMemory();
    db.exec(QStringLiteral("CREATE TABLE t(k TEXT PRIMARY KEY)"));
    try {
        // The second insert throws past commit, so tx is destroyed during unwinding, before the
        // catch is entered, and the first insert is undone too: the count is 0, not 1.
        Transaction tx(db);
        db.run(QStringLiteral("INSERT INTO t VALUES(?)"), QStringLiteral("a"));
        db.run(QStringLiteral("INSERT INTO t VALUES(?)"), QStringLiteral("a")); // fails: duplicate
        tx.commit();
        QFAIL("duplicate key accepted");
    } catch (const SqliteError &) {
    }
    QCOMPARE(db.queryText(QStringLiteral("SELECT count(*) FROM t")), std::optional<QString>(u"0"_qs));

    {
        Transaction tx(db);
        db.run(QStringLiteral("INSERT INTO t VALUES(?)"), QStringLiteral("b"));
        tx.commit();
    }
    // Joins all keys into one text, so "b" alone proves that the commit held and that "a" did not
    // come back.
    QCOMPARE(db.queryText(QStringLiteral("SELECT group_concat(k) FROM t")), std::optional<QString>(u"b"_qs));
    // A rolled-back transaction leaves the connection usable for the next one.
    Transaction again(db);
    again.commit();
}

void tst_Sqlite::fileSurvivesReopen()
{
    QTemporaryDir dir;
    // The space and the non-ASCII letter check that the path reaches SQLite in the right encoding.
    const QString path = dir.filePath(QStringLiteral("a b ü.sqlite3"));
    {
        Database db = Database::open(path);
        db.exec(QStringLiteral("CREATE TABLE t(k TEXT)"));
        db.run(QStringLiteral("INSERT INTO t VALUES(?)"), QStringLiteral("kept"));
        // Moving hands the connection over and leaves the source closed. The end of this block
        // closes the file, so the open below really reads from disk.
        Database moved = std::move(db);
        QVERIFY(!db.isOpen());
        QVERIFY(moved.isOpen());
    }
    Database db = Database::open(path);
    QCOMPARE(db.queryText(QStringLiteral("SELECT k FROM t")), std::optional<QString>(u"kept"_qs));
}

void tst_Sqlite::openFailsInMissingDirectory()
{
    QTemporaryDir dir;
    // SQLite creates a missing file but not missing directories, so this open must fail.
    const QString path = dir.filePath(QStringLiteral("no/such/dir/x.sqlite3"));
    try {
        Database::open(path);
        QFAIL("opened a file in a missing directory");
    } catch (const SqliteError &e) {
        QCOMPARE(e.code(), SQLITE_CANTOPEN);
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(tst_Sqlite)
#include "tst_sqlite.moc"
