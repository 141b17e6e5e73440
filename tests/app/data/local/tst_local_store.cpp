/*
 * Tests LocalStore, the SQLite store of report drafts and of an outbox of unsent reports, both
 * keyed by server, account and report date. Each test opens a store in a temporary folder made
 * fresh by init(), works through the public calls, and often drops to the raw database to count
 * rows or to plant old or undecodable ones. Stores are opened inside braces where a test needs the
 * file closed before it looks at the bytes or opens it again. The binary has two roles: main()
 * normally runs the tests, but the kill test starts the same executable again as a writer process
 * and then reads what that process left on disk.
 */
#include "data/local/LocalStore.h"

#include "Errors.h"
#include "LocalStoreFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace vuv;
using vuv::test::StoreFile;

// QTest::addColumn and QFETCH take only types known to the meta-type system; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(StoreFile)

namespace {

const QString kServer = u"http://192.168.1.20:8080"_qs;
// kA and kB differ only in the account, so a row leaking from one to the other shows up as a wrong
// account filter and not as a wrong server.
const LocalAccount kA{kServer, u"a"_qs};
const LocalAccount kB{kServer, u"b"_qs};
// Used by the writer process and by the test that reads its rows back, so both sides must keep the
// same key.
const LocalAccount kCrash{kServer, u"crash"_qs};

// Only the day and the plan vary; the tasks are the same in every report. Their Devanagari text
// and dash make each round trip cover non-ASCII text too, and the two statuses cover more than one
// value of the enum.
DprInput report(const QString &day, const QString &plan = u"Pour the slab"_qs)
{
    return DprInput{day,
                    {DprTask{u"Shuttering"_qs, u"Level 2 columns"_qs, TaskStatus::completed},
                     DprTask{u"Rebar"_qs, u"ग्रिड B — 40%"_qs, TaskStatus::inProgress}},
                    u""_qs,
                    plan};
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
QStringList datesOf(const QList<OutboxItem> &items)
{
    QStringList out;
    for (const OutboxItem &item : items)
        out.append(item.input.reportDate);
    return out;
}

// Counts the rows of all servers and accounts, past the store's own filters, so it sees rows that
// outbox() leaves out. The table name is pasted in because SQL cannot bind an identifier; callers
// pass literals. No value reads as 0.
qint64 count(LocalStore &store, const QString &table)
{
    return store.database().queryText(u"SELECT count(*) FROM "_qs + table).value_or(QString()).toLongLong();
}

// The crash test's writer: the day and the plan text tell which write a row came from.
DprInput crashReport(int i)
{
    // The day repeats after 40 writes: 5 and 45 both give 2026-01-06, with the plans "5" and "45".
    // A draft's plan therefore tells which of the writes for its day survived.
    return report(QDate(2026, 1, 1).addDays(i % 40).toString(Qt::ISODate), QString::number(i));
}

// Never returns: the parent process ends it with a kill. It takes its folder as an argument, since
// the parent owns the temporary folder and reads it afterwards.
int writeDraftsUntilKilled(const QString &dir)
{
    LocalStore store = LocalStore::open(dir);
    for (int i = 0;; ++i) {
        store.saveDraft(kCrash, crashReport(i));
        // Every third report is queued as well, starting with 0, so one reported number already
        // means one row in the outbox.
        if (i % 3 == 0)
            store.enqueue(kCrash, crashReport(i));
        // Printed only after the writes of this round have returned. A number the parent has read
        // therefore stands for data the store has accepted, and that is the promise the kill test
        // holds it to.
        std::printf("%d\n", i);
        // Output to a pipe is buffered in blocks; without the flush the parent would wait for
        // numbers that sit in this process and are lost with it.
        std::fflush(stdout);
    }
}

} // namespace

// QTest runs the private slots in the order declared. A slot whose name ends in _data is no test
// itself: it fills the table of rows for the slot of the same name without the ending.
class tst_LocalStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void draftsAreKeptPerAccountAndDay();
    void enqueueReplacesQueuedCopyAndClearsError();
    void outboxListsByReportDatePerAccount();
    void reopenKeepsEverything();
    void rowsBelongToTheirServer();
    void olderDatabaseIsMigrated();
    void queuedReportKeepsTheServerCopyItWasWrittenOver();
    void undecodablePayloadIsSkipped_data();
    void undecodablePayloadIsSkipped();
    void filesAreOwnerOnlyAndSyncedOnCommit();
    void openFailsClearly();
    void newStoreIsPutInPlaceWhole();
    void refusesAFileItCannotKeep_data();
    void refusesAFileItCannotKeep();
    void refusesAReadOnlyFile();
    void opensInApplicationDataDirectory();
    void survivesKillMidWrite_data();
    void survivesKillMidWrite();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls this before each test function and again before each data row, so no row sees files
// of the one before. Replacing the pointer destroys the old QTemporaryDir, which removes its
// folder.
void tst_LocalStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_LocalStore::draftsAreKeptPerAccountAndDay()
{
    LocalStore store = LocalStore::open(m_dir->path());
    QCOMPARE(store.draft(kA, u"2026-03-02"_qs), std::nullopt);

    store.saveDraft(kA, report(u"2026-03-02"_qs, u"first"_qs));
    store.saveDraft(kA, report(u"2026-03-02"_qs, u"second"_qs));
    store.saveDraft(kA, report(u"2026-03-03"_qs));
    QCOMPARE(store.draft(kA, u"2026-03-02"_qs), report(u"2026-03-02"_qs, u"second"_qs));
    // Three saves but two days: the second save for 2026-03-02 replaced the first and added no
    // row.
    QCOMPARE(count(store, u"drafts"_qs), 2);
    QCOMPARE(store.draft(kB, u"2026-03-02"_qs), std::nullopt);

    store.deleteDraft(kA, u"2026-03-02"_qs);
    store.deleteDraft(kA, u"2026-03-09"_qs); // nothing there: no failure
    QCOMPARE(store.draft(kA, u"2026-03-02"_qs), std::nullopt);
    QCOMPARE(store.draft(kA, u"2026-03-03"_qs), report(u"2026-03-03"_qs));
}

void tst_LocalStore::enqueueReplacesQueuedCopyAndClearsError()
{
    LocalStore store = LocalStore::open(m_dir->path());
    store.enqueue(kA, report(u"2026-03-02"_qs, u"old"_qs));
    store.markFailed(kA, u"2026-03-02"_qs, u"Report date is outside the allowed window."_qs);
    // A failed report stays queued and carries the message. The last field is none because
    // enqueue() was given no server copy.
    QCOMPARE(store.outbox(kA), QList<OutboxItem>({{report(u"2026-03-02"_qs, u"old"_qs),
                                                   u"Report date is outside the allowed window."_qs, std::nullopt}}));

    // Queuing the day again replaces the text and drops the error with it, so the old refusal does
    // not stick to a report that has not been sent yet.
    store.enqueue(kA, report(u"2026-03-02"_qs, u"new"_qs));
    QCOMPARE(store.outbox(kA), QList<OutboxItem>({{report(u"2026-03-02"_qs, u"new"_qs), std::nullopt, std::nullopt}}));
    QCOMPARE(count(store, u"outbox"_qs), 1);

    store.dequeue(kA, u"2026-03-02"_qs);
    QVERIFY(store.outbox(kA).isEmpty());
}

void tst_LocalStore::outboxListsByReportDatePerAccount()
{
    LocalStore store = LocalStore::open(m_dir->path());
    // Text that would widen the WHERE clause if it were pasted into the SQL.
    const LocalAccount sneaky{kServer, u"x' OR '1'='1"_qs};
    // Queued out of date order on purpose, with one day in the year before. ISO dates sort as text
    // in the order of time, so 2025-12-31 has to come first.
    store.enqueue(kA, report(u"2026-03-05"_qs));
    store.enqueue(kA, report(u"2025-12-31"_qs));
    store.enqueue(sneaky, report(u"2026-02-01"_qs));
    store.enqueue(kA, report(u"2026-01-20"_qs));
    // This account has nothing queued for that day, but kA has. The check on lastError below fails
    // if the mark reaches kA's row.
    store.markFailed(sneaky, u"2026-03-05"_qs, u"not mine"_qs);

    const QList<OutboxItem> mine = store.outbox(kA);
    QCOMPARE(datesOf(mine), QStringList({u"2025-12-31"_qs, u"2026-01-20"_qs, u"2026-03-05"_qs}));
    QCOMPARE(mine.last().lastError, std::nullopt);
    QCOMPARE(datesOf(store.outbox(sneaky)), QStringList({u"2026-02-01"_qs}));
    QVERIFY(store.outbox(kB).isEmpty());
}

void tst_LocalStore::rowsBelongToTheirServer()
{
    LocalStore store = LocalStore::open(m_dir->path());
    // The account id is the same on both servers, and both queue the same day, so the server alone
    // keeps the two rows apart.
    const LocalAccount here{kServer, u"e1"_qs};
    const LocalAccount there{u"https://hr.other-company.example"_qs, u"e1"_qs};
    store.enqueue(here, report(u"2026-03-02"_qs, u"ours"_qs));
    store.enqueue(there, report(u"2026-03-02"_qs, u"theirs"_qs));
    store.saveDraft(there, report(u"2026-03-03"_qs, u"theirs"_qs));

    // Neither shown, nor marked, nor deleted through the other server.
    QCOMPARE(store.outbox(here),
             QList<OutboxItem>({{report(u"2026-03-02"_qs, u"ours"_qs), std::nullopt, std::nullopt}}));
    QCOMPARE(store.draft(here, u"2026-03-03"_qs), std::nullopt);
    // These three calls name days that the other server has rows for. The first two hit this
    // server's own report, the third finds nothing here; the other server's report must come out
    // unmarked and its draft still there.
    store.markFailed(here, u"2026-03-02"_qs, u"Refused"_qs);
    store.dequeue(here, u"2026-03-02"_qs);
    store.deleteDraft(here, u"2026-03-03"_qs);
    QCOMPARE(store.outbox(there),
             QList<OutboxItem>({{report(u"2026-03-02"_qs, u"theirs"_qs), std::nullopt, std::nullopt}}));
    QCOMPARE(store.draft(there, u"2026-03-03"_qs), report(u"2026-03-03"_qs, u"theirs"_qs));
    QVERIFY(store.outbox(here).isEmpty());
}

void tst_LocalStore::olderDatabaseIsMigrated()
{
    // A database as the version before server keys wrote it.
    {
        sqlite::Database db = sqlite::Database::open(m_dir->filePath(LocalStore::kFileName));
        db.exec(u"CREATE TABLE drafts(account_id TEXT NOT NULL, report_date TEXT NOT NULL, payload TEXT NOT NULL, "
                "updated_at TEXT NOT NULL, PRIMARY KEY(account_id, report_date));"
                "CREATE TABLE outbox(account_id TEXT NOT NULL, report_date TEXT NOT NULL, payload TEXT NOT NULL, "
                "queued_at TEXT NOT NULL, last_error TEXT, PRIMARY KEY(account_id, report_date));"_qs);
        // Writes the payload as compact JSON from the same toJson(), so that the migrated rows can
        // be compared with report() directly.
        const auto payload = [](const QString &day, const QString &plan) {
            return QString::fromUtf8(QJsonDocument(report(day, plan).toJson()).toJson(QJsonDocument::Compact));
        };
        db.run(u"INSERT INTO outbox VALUES(?,?,?,?,?)"_qs, u"e1"_qs, u"2026-03-01"_qs,
               payload(u"2026-03-01"_qs, u"old"_qs), u"2026-03-01T10:00:00Z"_qs, u"Refused"_qs);
        db.run(u"INSERT INTO outbox VALUES(?,?,?,?,NULL)"_qs, u"e1"_qs, u"2026-03-02"_qs,
               payload(u"2026-03-02"_qs, u"old"_qs), u"2026-03-02T10:00:00Z"_qs);
        db.run(u"INSERT INTO drafts VALUES(?,?,?,?)"_qs, u"e1"_qs, u"2026-03-03"_qs,
               payload(u"2026-03-03"_qs, u"draft"_qs), u"2026-03-03T10:00:00Z"_qs);
    }
    const LocalAccount e1{kServer, u"e1"_qs};
    const LocalAccount elsewhere{u"https://hr.other-company.example"_qs, u"e1"_qs};

    LocalStore store = LocalStore::open(m_dir->path());
    // Until the saved session's server claims them, the rows are nobody's.
    QVERIFY(store.outbox(e1).isEmpty());
    // Hidden is not deleted: both old rows are still in the table, waiting for a server.
    QCOMPARE(count(store, u"outbox"_qs), 2);
    // A newer copy the server already has for a day wins over the old row.
    store.enqueue(e1, report(u"2026-03-02"_qs, u"new"_qs));

    store.adoptUnkeyedRows(kServer);
    // The old row for 2026-03-01 keeps its error and gets the marker for a copy still to be read;
    // for 2026-03-02 the newly queued report stays as it was.
    QCOMPARE(store.outbox(e1),
             QList<OutboxItem>({{report(u"2026-03-01"_qs, u"old"_qs), u"Refused"_qs, kServerCopyReadAtFirstSend},
                                {report(u"2026-03-02"_qs, u"new"_qs), std::nullopt, std::nullopt}}));
    QCOMPARE(store.draft(e1, u"2026-03-03"_qs), report(u"2026-03-03"_qs, u"draft"_qs));
    QVERIFY(store.outbox(elsewhere).isEmpty());
    // Two rows in the whole table, both of them shown above: the old row that lost for 2026-03-02
    // is gone, not left behind without a server.
    QCOMPARE(count(store, u"outbox"_qs), 2);

    // Reopening does not migrate twice, and a later server adopts nothing.
    LocalStore again = LocalStore::open(m_dir->path());
    // The first adoption gave the rows a server, so nothing is left for a second one to claim.
    again.adoptUnkeyedRows(elsewhere.server);
    QVERIFY(again.outbox(elsewhere).isEmpty());
    QCOMPARE(again.outbox(e1).size(), 2);
}

// "Nothing on the server" (empty), "not known" (none) and "queued by the
// version before" lead the outbox to different decisions, so they must survive
// the database apart. A row of the version before is tied to a copy once, when
// the outbox first reads its day.
void tst_LocalStore::queuedReportKeepsTheServerCopyItWasWrittenOver()
{
    {
        // This schema already has the server key, unlike the one in olderDatabaseIsMigrated(), but
        // no column for the server copy. Its user_version of 1 marks that step.
        sqlite::Database db = sqlite::Database::open(m_dir->filePath(LocalStore::kFileName));
        db.exec(u"CREATE TABLE drafts(server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, "
                "payload TEXT NOT NULL, updated_at TEXT NOT NULL, PRIMARY KEY(server, account_id, report_date));"
                "CREATE TABLE outbox(server TEXT NOT NULL, account_id TEXT NOT NULL, report_date TEXT NOT NULL, "
                "payload TEXT NOT NULL, queued_at TEXT NOT NULL, last_error TEXT, "
                "PRIMARY KEY(server, account_id, report_date));"
                "PRAGMA user_version = 1;"_qs);
        db.run(u"INSERT INTO outbox VALUES(?,?,?,?,?,NULL)"_qs, kServer, u"a"_qs, u"2026-03-01"_qs,
               QString::fromUtf8(QJsonDocument(report(u"2026-03-01"_qs).toJson()).toJson(QJsonDocument::Compact)),
               u"2026-03-01T10:00:00Z"_qs);
    }
    {
        LocalStore store = LocalStore::open(m_dir->path());
        // Three ways to queue: with an empty copy, with a copy, and again for the same day with
        // another copy. The last replaces the copy together with the report, so "sent_back" is
        // expected below and not "submitted".
        store.enqueue(kA, report(u"2026-03-02"_qs), u""_qs);
        store.enqueue(kA, report(u"2026-03-03"_qs, u"first"_qs), u"{\"status\":\"submitted\"}"_qs);
        store.enqueue(kA, report(u"2026-03-03"_qs, u"again"_qs), u"{\"status\":\"sent_back\"}"_qs);
    }
    // Opened anew, so the values compared come from the file.
    LocalStore store = LocalStore::open(m_dir->path());
    QCOMPARE(store.outbox(kA), QList<OutboxItem>({{report(u"2026-03-01"_qs), std::nullopt, kServerCopyReadAtFirstSend},
                                                  {report(u"2026-03-02"_qs), std::nullopt, u""_qs},
                                                  {report(u"2026-03-03"_qs, u"again"_qs), std::nullopt,
                                                   u"{\"status\":\"sent_back\"}"_qs}}));
    // An empty copy must come back as a value that is empty, not as none.
    QVERIFY(store.outbox(kA)[1].serverCopy.has_value());
    store.enqueue(kA, report(u"2026-03-04"_qs));
    // Index 3 is the report just queued: its date sorts after the other three. It was queued
    // without a copy, which must stay "not known".
    QVERIFY(!store.outbox(kA)[3].serverCopy.has_value());

    // Only the row of the version before takes the copy read at its first send.
    for (const QString &day : {u"2026-03-01"_qs, u"2026-03-02"_qs, u"2026-03-03"_qs, u"2026-03-04"_qs})
        store.noteServerCopyRead(kA, day, u"{\"status\":\"submitted\"}"_qs);
    // Of the four days noted, only the first changes: its marker is replaced by the copy read. The
    // empty copy, the "sent_back" copy and the unknown one are left as they were.
    QCOMPARE(store.outbox(kA)[0].serverCopy, std::optional<QString>(u"{\"status\":\"submitted\"}"_qs));
    QCOMPARE(store.outbox(kA)[1].serverCopy, std::optional<QString>(u""_qs));
    QCOMPARE(store.outbox(kA)[2].serverCopy, std::optional<QString>(u"{\"status\":\"sent_back\"}"_qs));
    QVERIFY(!store.outbox(kA)[3].serverCopy.has_value());
}

void tst_LocalStore::reopenKeepsEverything()
{
    const QString dir = m_dir->filePath(u"nested/app support"_qs); // created on open
    {
        LocalStore store = LocalStore::open(dir);
        store.saveDraft(kA, report(u"2026-03-02"_qs));
        store.enqueue(kA, report(u"2026-03-01"_qs));
        store.markFailed(kA, u"2026-03-01"_qs, u"Refused"_qs);
    }
    QVERIFY(QFile::exists(dir + u"/vuv_local.sqlite3"_qs));
    // The second round shows that opening a store that already exists, and closing it, changes
    // nothing in it.
    for (int round = 0; round < 2; ++round) {
        LocalStore store = LocalStore::open(dir);
        QCOMPARE(store.draft(kA, u"2026-03-02"_qs), report(u"2026-03-02"_qs));
        QCOMPARE(store.outbox(kA), QList<OutboxItem>({{report(u"2026-03-01"_qs), u"Refused"_qs, std::nullopt}}));
        QCOMPARE(count(store, u"drafts"_qs), 1);
    }
}

// Each payload gets further than the one before: cut-off JSON, valid JSON of the wrong kind, an
// object that lacks a field, and a complete report with one status that does not exist.
void tst_LocalStore::undecodablePayloadIsSkipped_data()
{
    QTest::addColumn<QString>("payload");
    QTest::newRow("not json") << u"{\"reportDate\":"_qs;
    QTest::newRow("not an object") << u"[1]"_qs;
    QTest::newRow("missing plan") << u"{\"reportDate\":\"2026-03-02\",\"tasks\":[]}"_qs;
    QTest::newRow("unknown task status")
        << u"{\"reportDate\":\"2026-03-02\",\"tasks\":[{\"name\":\"n\",\"description\":\"d\",\"status\":\"lost\"}],"
           "\"planTomorrow\":\"p\"}"_qs;
}

void tst_LocalStore::undecodablePayloadIsSkipped()
{
    QFETCH(QString, payload);
    LocalStore store = LocalStore::open(m_dir->path());
    store.enqueue(kA, report(u"2026-03-01"_qs));
    store.enqueue(kA, report(u"2026-03-03"_qs));
    // Written straight into the table, since enqueue() takes a DprInput and could not produce such
    // a payload. The bad day lies between two good ones, so the list must carry on after it.
    store.database().run(
        u"INSERT INTO outbox(server, account_id, report_date, payload, queued_at) VALUES(?,?,?,?,?)"_qs, kServer,
        u"a"_qs, u"2026-03-02"_qs, payload, u"2026-03-02T10:00:00.000Z"_qs);
    // Fills the columns by position, so it depends on drafts having exactly these five; a column
    // added to the table has to be added here too.
    store.database().run(u"INSERT INTO drafts VALUES(?,?,?,?,?)"_qs, kServer, u"a"_qs, u"2026-03-02"_qs, payload,
                         u"2026-03-02T10:00:00.000Z"_qs);

    QCOMPARE(datesOf(store.outbox(kA)), QStringList({u"2026-03-01"_qs, u"2026-03-03"_qs}));
    QCOMPARE(count(store, u"outbox"_qs), 3); // the bad row is kept, not destroyed
    // The list can leave out one bad row, but a request for this one draft has nothing else to
    // give, so it throws. An empty result would look the same as no draft at all.
    QVERIFY_THROWS_EXCEPTION(VuvError, store.draft(kA, u"2026-03-02"_qs));

    // The bad entry can still be replaced or removed.
    store.enqueue(kA, report(u"2026-03-02"_qs));
    // Three again: the good report took the place of the bad row under the same key.
    QCOMPARE(store.outbox(kA).size(), 3);
    store.saveDraft(kA, report(u"2026-03-02"_qs));
    QCOMPARE(store.draft(kA, u"2026-03-02"_qs), report(u"2026-03-02"_qs));
}

void tst_LocalStore::filesAreOwnerOnlyAndSyncedOnCommit()
{
    const QString dir = m_dir->path();
    const QString db = dir + u"/vuv_local.sqlite3"_qs;
    // Gives -1 for a file that is not there, so a missing -wal or -shm fails the comparison with
    // 0600.
    const auto mode = [](const QString &path) {
        struct stat st
        {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };

    // With a umask of 0 nothing is masked off, so a mode of 0600 can only come from the store
    // itself. The umask belongs to the whole process and is put back at the end.
    const mode_t oldMask = ::umask(0);
    {
        LocalStore store = LocalStore::open(dir);
        store.saveDraft(kA, report(u"2026-03-02"_qs));
        // Checked while the store is open and after a write: SQLite normally removes both side
        // files when the last connection closes.
        for (const QString &path : {db, db + u"-wal"_qs, db + u"-shm"_qs})
            QCOMPARE(mode(path), 0600);
        // WAL mode is recorded in the database file, while synchronous is a setting of each
        // connection. FULL makes SQLite sync the WAL at every commit; with NORMAL a power cut
        // could lose the latest ones.
        QCOMPARE(store.database().queryText(u"PRAGMA journal_mode"_qs), std::optional<QString>(u"wal"_qs));
        QCOMPARE(store.database().queryText(u"PRAGMA synchronous"_qs), std::optional<QString>(u"2"_qs)); // FULL
    }
    // A file left readable by an older build is tightened on the next open.
    QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        LocalStore store = LocalStore::open(dir);
        QCOMPARE(mode(db), 0600);
        QCOMPARE(store.draft(kA, u"2026-03-02"_qs), report(u"2026-03-02"_qs));
    }
    ::umask(oldMask);
}

void tst_LocalStore::openFailsClearly()
{
    QFile blocker(m_dir->filePath(u"file"_qs));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A file where the folder should be.
    QVERIFY_THROWS_EXCEPTION(StateError, LocalStore::open(blocker.fileName() + u"/sub"_qs));
    // A folder where the database file should be.
    QVERIFY(QDir(m_dir->path()).mkpath(u"d/vuv_local.sqlite3"_qs));
    // Here the folder itself is fine and only the name of the database is taken, so this fails at
    // a later point than the case above.
    QVERIFY_THROWS_EXCEPTION(VuvError, LocalStore::open(m_dir->filePath(u"d"_qs)));
}

// A first start makes its store aside and puts it in place whole; what a
// start cut short left of that beside it (here junk that is no database) is
// made again, not opened.
void tst_LocalStore::newStoreIsPutInPlaceWhole()
{
    const QString dir = m_dir->path();
    const QString db = dir + u"/vuv_local.sqlite3"_qs;
    // Junk both for the unfinished database and for its WAL, since either could be left by a start
    // cut short.
    for (const QString &left : {db + u".new"_qs, db + u".new-wal"_qs}) {
        QFile junk(left);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(5000, 'x'));
    }
    {
        LocalStore store = LocalStore::open(dir);
        // Asked of the finished store: being made under another name first must not cost it its
        // journal mode or its syncing.
        QCOMPARE(store.database().queryText(u"PRAGMA journal_mode"_qs), std::optional<QString>(u"wal"_qs));
        QCOMPARE(store.database().queryText(u"PRAGMA synchronous"_qs), std::optional<QString>(u"2"_qs));
        store.saveDraft(kA, report(u"2026-03-02"_qs));
    }
    QCOMPARE(QDir(dir).entryList({u"*.new*"_qs}, QDir::Files), QStringList());
    LocalStore again = LocalStore::open(dir);
    QCOMPARE(again.draft(kA, u"2026-03-02"_qs), report(u"2026-03-02"_qs));
}

// A file this program cannot keep is refused with what the start page shows
// after the file's name, and left byte for byte as it was, for the newer
// version or for recovery; no journal or WAL file is left beside it either.
void tst_LocalStore::refusesAFileItCannotKeep_data()
{
    // pendingWal says whether a -wal file lies beside the database before the store is opened.
    QTest::addColumn<StoreFile>("kind");
    QTest::addColumn<bool>("pendingWal");
    QTest::addColumn<QString>("refusal");
    const QString newer = u"This file was written by a newer version of Vozivida. Install that version again, or move "
                          "the file away to start fresh."_qs;
    const QString damaged = u"This file is damaged. Move it away to start fresh, and keep it: the drafts and unsent "
                            "reports in it may still be recovered."_qs;
    QTest::newRow("written by a newer version") << StoreFile::newerVersion << false << newer;
    QTest::newRow("a table's page damaged") << StoreFile::damagedTablePage << false << damaged;
    // SQLite's own words for a file without a valid header, unlike the two messages above.
    QTest::newRow("not a database") << StoreFile::notADatabase << false << u"file is not a database"_qs;
    // Its -wal holds an unsent report: both files are kept as they were.
    QTest::newRow("written by a newer version, a report in its WAL") << StoreFile::newerVersion << true << newer;
    QTest::newRow("a table's page damaged, a report in its WAL") << StoreFile::damagedTablePage << true << damaged;
}

void tst_LocalStore::refusesAFileItCannotKeep()
{
    QFETCH(StoreFile, kind);
    QFETCH(bool, pendingWal);
    QFETCH(QString, refusal);
    test::writeStoreFile(m_dir->path(), kind, pendingWal);
    const QString path = test::storePath(m_dir->path());
    const QByteArray before = test::fileBytes(path);
    const QByteArray walBefore = test::fileBytes(path + u"-wal"_qs);
    // Guards the setup: an empty file would make the byte comparison below prove nothing, and a
    // WAL must be there exactly when the row asks for one.
    QVERIFY(before.size() > 4096);
    QCOMPARE(walBefore.isEmpty(), !pendingWal);

    // Stays empty if open() succeeds, and then differs from every expected message. The store
    // lives inside the try block, so it is closed before the files are read again.
    QString refused;
    try {
        LocalStore store = LocalStore::open(m_dir->path());
    } catch (const VuvError &error) {
        refused = error.message();
    }
    QCOMPARE(refused, refusal);
    QVERIFY(test::fileBytes(path) == before);
    QVERIFY(test::fileBytes(path + u"-wal"_qs) == walBefore);
    // No journal is left beside a file that had none; the WAL's index may
    // stay beside its WAL.
    QStringList left = QDir(m_dir->path()).entryList(QDir::Files);
    left.removeOne(LocalStore::kFileName + u"-shm"_qs);
    // entryList() sorts by name, so the database comes before its -wal.
    const QStringList kept = pendingWal ? QStringList{LocalStore::kFileName, LocalStore::kFileName + u"-wal"_qs}
                                        : QStringList{LocalStore::kFileName};
    QCOMPARE(left, kept);
}

// A file the person may not write is refused as such, not as one that
// could not be made, and stays as it was.
void tst_LocalStore::refusesAReadOnlyFile()
{
    {
        LocalStore store = LocalStore::open(m_dir->path());
        store.saveDraft(kA, report(u"2026-03-02"_qs));
    }
    const QString path = test::storePath(m_dir->path());
    // Read permission is left for everyone, so that only writing is refused.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = test::fileBytes(path);
    // The superuser writes any file: it opens as another user, to whom
    // the folder belongs and the file does not.
    constexpr uid_t kNobody = 65534;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The folder goes to the other user, so that it can be written and the refusal comes from
        // the file alone, which still belongs to root with mode 0444.
        QCOMPARE(::chown(QFile::encodeName(m_dir->path()).constData(), kNobody, kNobody), 0);
        // Changes only the effective user; the real one stays root, which is what allows the
        // switch back.
        QCOMPARE(::seteuid(kNobody), 0);
    }
    QString refused;
    try {
        LocalStore store = LocalStore::open(m_dir->path());
    } catch (const VuvError &error) {
        refused = error.message();
    }
    // Back to root before the comparisons: a failed QCOMPARE returns at once and would leave the
    // later tests running as the other user.
    if (asRoot)
        QCOMPARE(::seteuid(0), 0);
    QCOMPARE(refused, u"Cannot write to "_qs + path + u": the file is read-only."_qs);
    QVERIFY(test::fileBytes(path) == before);
    // No write bit may have been added. Setting the mode to 0600, as is done for a file left
    // readable by others, would have made this one writable for its owner.
    QCOMPARE(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void tst_LocalStore::opensInApplicationDataDirectory()
{
    // Must come before the folder is asked for: test mode points QStandardPaths away from the
    // person's real data, and the folder is deleted two lines further down.
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = LocalStore::applicationSupportDirectory();
    // Clears what an earlier run may have left; for a folder that does not exist this also returns
    // true.
    QVERIFY(QDir(dir).removeRecursively());
    {
        LocalStore store = LocalStore::open();
        store.saveDraft(kA, report(u"2026-03-02"_qs));
    }
    QVERIFY(QFile::exists(dir + u"/vuv_local.sqlite3"_qs));
    QVERIFY(QDir(dir).removeRecursively());
    QStandardPaths::setTestModeEnabled(false);
}

// Set against the cycle of 40 days: 1 asks for a single report, 37 for as many different days, and
// 250 for at least six writes to each day, so that drafts are being replaced.
void tst_LocalStore::survivesKillMidWrite_data()
{
    QTest::addColumn<int>("writesBeforeKill");
    QTest::newRow("early") << 1;
    QTest::newRow("mid") << 37;
    QTest::newRow("after many replacements") << 250;
}

void tst_LocalStore::survivesKillMidWrite()
{
    QFETCH(int, writesBeforeKill);
    QProcess writer;
    // Starts this same executable; main() sees the argument and becomes the writer.
    writer.start(QCoreApplication::applicationFilePath(), {u"--write-drafts"_qs, m_dir->path()});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    QByteArray out;
    // One line per round, so the newlines count the finished rounds. The limit of ten seconds
    // applies to each wait for more output, not to the whole loop.
    while (out.count('\n') < writesBeforeKill) {
        QVERIFY2(writer.waitForReadyRead(10000), "the writer stopped reporting");
        out += writer.readAllStandardOutput();
    }
    writer.kill(); // SIGKILL, wherever it is
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    // Numbers still in the pipe when the writer died were also printed after their writes, so they
    // count as reported.
    out += writer.readAllStandardOutput();

    // The last reported write of each day; a later unreported write may have landed too.
    QHash<QString, int> lastReported;
    // Cuts at the last newline, which drops a number printed only in part. It also avoids an empty
    // last piece, which would read as 0 and set the first day back to report 0.
    const QList<QByteArray> lines = out.left(out.lastIndexOf('\n')).split('\n');
    for (const QByteArray &line : lines) {
        const int i = line.toInt();
        // Later numbers overwrite earlier ones: after 5 and 45 the entry for 2026-01-06 is 45.
        lastReported[crashReport(i).reportDate] = i;
    }
    // There are only 40 days, so 250 reports still give 40 entries.
    QVERIFY(lastReported.size() >= std::min(writesBeforeKill, 40));

    LocalStore store = LocalStore::open(m_dir->path());
    QCOMPARE(store.database().queryText(u"PRAGMA integrity_check"_qs), std::optional<QString>(u"ok"_qs));
    for (auto it = lastReported.cbegin(); it != lastReported.cend(); ++it) {
        const std::optional<DprInput> draft = store.draft(kCrash, it.key());
        QVERIFY2(draft, qPrintable(u"lost the draft of "_qs + it.key()));
        // At least, not equal: if 45 was the last number reported for a day, 85 may have been
        // saved before the kill without being printed.
        QVERIFY2(draft->planTomorrow.toInt() >= it.value(), qPrintable(it.key()));
        QCOMPARE(draft->tasks, crashReport(0).tasks);
    }
    QVERIFY(store.outbox(kCrash).size() >= 1);
}

// Written out in place of QTEST_MAIN because the writer role has to be picked before QTest reads
// the arguments, as it would reject this one.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--write-drafts") == 0)
        return writeDraftsUntilKilled(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    tst_LocalStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_local_store.moc"
