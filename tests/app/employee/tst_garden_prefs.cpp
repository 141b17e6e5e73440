/*
 * Checks that garden preferences survive the trip between the GardenPrefs value, its text rows and
 * the garden_prefs table. The first tests work on values alone, comparing toMap, fromMap and
 * copyWith. The rest drive a GardenPrefsStore, in memory or on disk, and several of them also read
 * the table with raw SQL, so that stray rows show even where load gives the right answer. Each
 * test makes its own store or folder, so none relies on another having run.
 */
#include "features/employee/garden/GardenPrefs.h"
#include "features/employee/garden/GardenPrefsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vuv;
using namespace vuv::employee;

// Lets the "expected" column hold the type. The macro specialises a Qt template, so it stands at
// global scope with the full name.
Q_DECLARE_METATYPE(vuv::employee::GardenPrefs)

namespace {

using Rows = QList<std::pair<QString, QString>>;

// The account's rows as stored, in key order.
Rows rowsOf(GardenPrefsStore &store, const QString &account)
{
    // Goes round load() on purpose: a missing row would look like a default there. ORDER BY fixes
    // the order, so the result must be compared with a sorted list.
    sqlite::Statement st =
        store.database().prepare("SELECT key, value FROM garden_prefs WHERE account_id = ? ORDER BY key");
    st.bindAll(account);
    Rows rows;
    while (st.step())
        rows.append({st.text("key"), st.text("value")});
    return rows;
}

// toMap() lists rows in its own order, starting garden, petName, gentle, while rowsOf() gives
// garden, gentle, opened. Sorting pairs compares keys first, which brings both into line. The list
// is taken by value, so the caller's stays as it was.
Rows sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Differs from the defaults in all but garden and packets, so a field lost on the way to the table
// or back shows up in a comparison.
GardenPrefs customised()
{
    GardenPrefs p;
    p.petName = "Mitthu";
    p.gentle = true;
    p.reminder = "18:45";
    p.remindersOn = false;
    p.equipped = "kite";
    // Newest first, while toMap() is expected to write the days oldest first.
    p.opened = {"2025-06-03", "2025-06-02"};
    return p;
}

// Keeps one entry per row, duplicates included, so its size is the row count.
QStringList keysOf(const Rows &rows)
{
    QStringList keys;
    for (const auto &row : rows)
        keys << row.first;
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test itself:
// it fills the table for the slot it is named after.
class tst_GardenPrefs : public QObject
{
    Q_OBJECT

private slots:
    void toMap();
    void fromMap_data();
    void fromMap();
    void copyWith();
    void saveReplacesTheAccountsRows();
    void takingTheCapOffRemovesItsRow();
    void failedSaveKeepsTheEarlierRows();
    void fileIsOwnerOnlyAndKeepsItsRows();
    void uncreatableFolderGivesMemory();
};

void tst_GardenPrefs::toMap()
{
    const Rows plain = GardenPrefs{}.toMap();
    // An unset reminder or equipped gives no row at all rather than an empty one, hence six rows
    // here and eight below. An empty set of days is still written, as [].
    QCOMPARE(plain, (Rows{{"garden", "true"},
                          {"petName", "Revov"},
                          {"gentle", "false"},
                          {"packets", "true"},
                          {"remindersOn", "true"},
                          {"opened", "[]"}}));

    const Rows full = customised().toMap();
    QCOMPARE(full, (Rows{{"garden", "true"},
                         {"petName", "Mitthu"},
                         {"gentle", "true"},
                         {"packets", "true"},
                         {"reminder", "18:45"},
                         {"remindersOn", "false"},
                         {"equipped", "kite"},
                         {"opened", R"(["2025-06-02","2025-06-03"])"}}));

    // What is written reads back the same.
    QHash<QString, QString> map;
    // The hash drops the row order, so fromMap() has to find values by key alone.
    for (const auto &[k, v] : full)
        map.insert(k, v);
    QCOMPARE(GardenPrefs::fromMap(map), customised());
}

void tst_GardenPrefs::fromMap_data()
{
    QTest::addColumn<QStringList>("pairs"); // key, value, key, value...
    QTest::addColumn<GardenPrefs>("expected");

    const GardenPrefs defaults;
    // Starts from the defaults and applies one change, so each row below spells out only what
    // should differ.
    const auto with = [](auto change) {
        GardenPrefs p;
        change(p);
        return p;
    };
    QTest::newRow("nothing stored") << QStringList{} << defaults;
    // These three default to true, and any text but a lowercase "false" leaves them on, even "0"
    // or "no".
    QTest::newRow("only exactly false turns off")
        << QStringList{"garden", "FALSE", "packets", "no", "remindersOn", "0"} << defaults;
    QTest::newRow("false turns off") << QStringList{"garden", "false", "packets", "false", "remindersOn", "false"}
                                     << with([](GardenPrefs &p) { p.garden = p.packets = p.remindersOn = false; });
    // The mirror case: gentle defaults to false and only "true" switches it on.
    QTest::newRow("only exactly true is gentle") << QStringList{"gentle", "yes"} << defaults;
    QTest::newRow("gentle") << QStringList{"gentle", "true"} << with([](GardenPrefs &p) { p.gentle = true; });
    // A stored empty name stays empty in petName; it is not swapped for the default here.
    QTest::newRow("texts as stored") << QStringList{"petName", "", "reminder", "07:05", "equipped", "holi"}
                                     << with([](GardenPrefs &p) {
                                            p.petName = "";
                                            p.reminder = "07:05";
                                            p.equipped = "holi";
                                        });
    QTest::newRow("opened days") << QStringList{"opened", R"(["2025-06-03","2025-06-02"])"} << with([](GardenPrefs &p) {
        p.opened = {"2025-06-02", "2025-06-03"};
    });
    // Valid JSON that is not an array counts as no days, and the other fields are still read.
    QTest::newRow("opened an object") << QStringList{"opened", "{}", "petName", "Mitthu"}
                                      << with([](GardenPrefs &p) { p.petName = "Mitthu"; });
    QTest::newRow("opened numbers") << QStringList{"opened", "[1,2]", "gentle", "true"}
                                    << with([](GardenPrefs &p) { p.gentle = true; });
    // One entry that is no string discards the whole list, the valid day with it.
    QTest::newRow("opened mixed") << QStringList{"opened", R"(["2025-06-02",3])"} << defaults;
    QTest::newRow("opened broken JSON") << QStringList{"opened", R"(["2025-06)", "packets", "false"}
                                        << with([](GardenPrefs &p) { p.packets = false; });
}

void tst_GardenPrefs::fromMap()
{
    QFETCH(QStringList, pairs);
    QHash<QString, QString> map;
    // Steps by two; the i + 1 test also stops a key without a value from reading past the end.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        map.insert(pairs[i], pairs[i + 1]);
    QTEST(GardenPrefs::fromMap(map), "expected");
}

void tst_GardenPrefs::copyWith()
{
    const GardenPrefs p = customised();
    QCOMPARE(p.copyWith({}), p);

    const GardenPrefs changed = p.copyWith({.garden = false, .petName = QString("Tota"), .reminder = QString("09:00")});
    QCOMPARE(changed.garden, false);
    QCOMPARE(changed.petName, QStringLiteral("Tota"));
    QCOMPARE(changed.reminder, std::optional<QString>("09:00"));
    QCOMPARE(changed.equipped, p.equipped);
    QCOMPARE(changed.opened, p.opened);

    // equipped is itself optional, so its change is a function: leaving it out keeps the cap,
    // returning an empty optional takes it off.
    const GardenPrefs bare = p.copyWith({.equipped = [] { return std::optional<QString>(); }});
    QCOMPARE(bare.equipped, std::nullopt);
    QCOMPARE(bare.copyWith({.equipped = [] { return std::optional<QString>("diwali"); }}).equipped,
             std::optional<QString>("diwali"));

    // The name is kept as typed; blanks show the default name.
    const GardenPrefs blank = p.copyWith({.petName = QString("   ")});
    QCOMPARE(blank.petName, QStringLiteral("   "));
    QCOMPARE(blank.pet(), QStringLiteral("Revov"));
    // pet() trims as well, so the padded name is shown as "Tota".
    QCOMPARE(p.copyWith({.petName = QString("  Tota ")}).pet(), QStringLiteral("Tota"));
}

void tst_GardenPrefs::saveReplacesTheAccountsRows()
{
    GardenPrefsStore store = GardenPrefsStore::inMemory();
    const GardenPrefs other = GardenPrefs{}.copyWith({.petName = QString("Other")});
    store.save("b", other);
    store.save("a", customised());
    // Has neither reminder nor equipped, so the eight rows of the first save must shrink to six.
    // Inserting over the old rows without deleting would leave those two behind.
    const GardenPrefs second = GardenPrefs{}.copyWith({.petName = QString("   "), .gentle = true});
    store.save("a", second);

    QCOMPARE(rowsOf(store, "a"), sorted(second.toMap()));
    QCOMPARE(keysOf(rowsOf(store, "a")).size(), 6);
    QCOMPARE(store.load("a"), second);
    QCOMPARE(store.load("a").petName, QStringLiteral("   "));
    QCOMPARE(store.load("a").pet(), QStringLiteral("Revov"));
    QCOMPARE(store.load("b"), other);
    QCOMPARE(rowsOf(store, "b"), sorted(other.toMap()));
    // An account with no rows reads as the defaults.
    QCOMPARE(store.load("nobody"), GardenPrefs{});
    // Account ids are bound, never spliced into the SQL.
    store.save("x' OR '1'='1", GardenPrefs{});
    // Spliced in, the quote would close the literal and the OR would match every account, so a
    // delete would take b's rows too.
    QCOMPARE(store.load("b"), other);
}

void tst_GardenPrefs::takingTheCapOffRemovesItsRow()
{
    GardenPrefsStore store = GardenPrefsStore::inMemory();
    const GardenPrefs worn = customised();
    store.save("a", worn);
    QVERIFY(keysOf(rowsOf(store, "a")).contains("equipped"));
    store.save("a", worn.copyWith({.equipped = [] { return std::optional<QString>(); }}));
    QVERIFY(!keysOf(rowsOf(store, "a")).contains("equipped"));
    QCOMPARE(store.load("a").equipped, std::nullopt);
    QCOMPARE(store.load("a").reminder, std::optional<QString>("18:45"));
}

void tst_GardenPrefs::failedSaveKeepsTheEarlierRows()
{
    GardenPrefsStore store = GardenPrefsStore::inMemory();
    store.save("a", customised());
    const Rows before = rowsOf(store, "a");
    // The last row of a save fails, after the delete and the other inserts ran.
    store.database().exec("CREATE TRIGGER refuse_opened BEFORE INSERT ON garden_prefs WHEN NEW.key = 'opened' "
                          "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");

    // Its opened set is empty, but toMap() still writes that row as [], so the trigger does fire.
    const GardenPrefs next = GardenPrefs{}.copyWith({.petName = QString("Tota")});
    try {
        store.save("a", next);
        QFAIL("the save should have failed");
    } catch (const SqliteError &e) {
        QCOMPARE(e.message(), QStringLiteral("disk says no"));
    }
    // ABORT undoes only the failing statement in SQLite, not the earlier delete and inserts. The
    // old rows are back only if the save is rolled back as a whole.
    QCOMPARE(rowsOf(store, "a"), before);
    QCOMPARE(store.load("a"), customised());

    // The store stays usable: the next save goes through once the cause is gone.
    store.database().exec("DROP TRIGGER refuse_opened");
    store.save("a", next);
    QCOMPARE(store.load("a"), next);
}

void tst_GardenPrefs::fileIsOwnerOnlyAndKeepsItsRows()
{
    QTemporaryDir dir;
    // Neither level exists yet, so open() has to create both.
    const QString folder = dir.filePath("support/deeper");
    {
        GardenPrefsStore store = GardenPrefsStore::open(folder);
        QVERIFY(!store.isInMemory());
        store.save("a", customised());
    }
    const QString path = QDir(folder).filePath("vuv_garden.sqlite3");
    QVERIFY(QFile::exists(path));
    struct stat info
    {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits. 0600 is read and write for the owner and nothing for
    // group or others, so a usual 0644 would fail.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    GardenPrefsStore again = GardenPrefsStore::open(folder);
    QCOMPARE(again.load("a"), customised());
}

void tst_GardenPrefs::uncreatableFolderGivesMemory()
{
    QTemporaryDir dir;
    // A plain file stands where a folder is needed, so "blocker/support" cannot be created
    // whatever rights the user has.
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Must come before open(). It also makes the warning compulsory: the test fails if no matching
    // message arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Garden preferences are kept in memory for this run:"));
    GardenPrefsStore store = GardenPrefsStore::open(dir.filePath("blocker/support"));
    QVERIFY(store.isInMemory());
    store.save("a", customised());
    QCOMPARE(store.load("a"), customised());
}

QTEST_GUILESS_MAIN(tst_GardenPrefs)
#include "tst_garden_prefs.moc"
