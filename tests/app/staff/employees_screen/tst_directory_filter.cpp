/*
 * Checks the rules that turn a staff list into the directory's rows: which employees a search, a
 * department and a status keep, and in what order. Six fixed employees go through a
 * DirectoryFilter and the ids that come out are compared. The same filter then runs the page's
 * way, over positions sorted beforehand, and must agree. Further checks cover the message for an
 * empty result, the department list and the counts line.
 */
#include "features/staff/employees_screen/DirectoryFilter.h"

#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

namespace {

// The defaults make a current employee: no leaving date and flagged active. Either a date or a
// cleared flag is enough to count as left.
Employee person(const QString &id, const QString &name, const QString &code, const QString &department,
                std::optional<QString> leaving = std::nullopt, bool active = true)
{
    Employee e;
    e.id = id;
    e.name = name;
    e.code = code;
    e.department = department;
    e.leavingDate = std::move(leaving);
    e.active = active;
    return e;
}

// The server's order.
QList<Employee> staffList()
{
    // Ids 3 and 4 are the two kinds of leaver. Ids 2 and 5 share a name but for its case, so the
    // order of a tie can be read from the ids.
    return {person(u"1"_s, u"Rohan Mehta"_s, u"VUV-002"_s, u"Sales"_s),
            person(u"2"_s, u"asha verma"_s, u"VUV-001"_s, u"Web Development"_s),
            person(u"3"_s, u"Karan Das"_s, u"VUV-010"_s, u"Sales"_s, u"2024-12-31"_s, true),
            person(u"4"_s, u"Priya Nair"_s, u"VUV-004"_s, u"Field Ops"_s, std::nullopt, false),
            person(u"5"_s, u"Asha Verma"_s, u"VUV-005"_s, u"Sales"_s),
            person(u"6"_s, u"Meena Rao"_s, u"VUV-006"_s, u"Field Ops"_s)};
}

} // namespace

class tst_DirectoryFilter : public QObject
{
    Q_OBJECT

private slots:
    void filterAndOrder_data();
    void filterAndOrder();
    void emptyBlock_data();
    void emptyBlock();
    void departmentsAndSubtitle();
};

void tst_DirectoryFilter::filterAndOrder_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("department"); // "" for none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("ids");
    const int active = int(DirectoryStatus::active), left = int(DirectoryStatus::left), all = int(DirectoryStatus::all);
    QTest::newRow("current, A to Z, case-blind names side by side")
        << QString() << QString() << active << true << QStringList{u"2"_s, u"5"_s, u"6"_s, u"1"_s};
    // Not the first row reversed: 2 still comes before 5, because equal names keep the server's
    // order in both directions.
    QTest::newRow("Z to A") << QString() << QString() << active << false << QStringList{u"1"_s, u"6"_s, u"2"_s, u"5"_s};
    QTest::newRow("code in lower case") << u"vuv-010"_s << QString() << all << true << QStringList{u"3"_s};
    QTest::newRow("name part, trimmed") << u"  VERMA "_s << QString() << active << true << QStringList{u"2"_s, u"5"_s};
    QTest::newRow("blanks are no search")
        << u"   "_s << QString() << active << true << QStringList{u"2"_s, u"5"_s, u"6"_s, u"1"_s};
    // Three of the six are in Sales, so an empty result shows that the search passes over
    // departments.
    QTest::newRow("department never matched by search") << u"sales"_s << QString() << all << true << QStringList();
    QTest::newRow("leaver still flagged active, and inactive without a date")
        << QString() << QString() << left << true << QStringList{u"3"_s, u"4"_s};
    QTest::newRow("department") << QString() << u"Field Ops"_s << all << true << QStringList{u"6"_s, u"4"_s};
    QTest::newRow("department and status") << QString() << u"Sales"_s << active << true << QStringList{u"5"_s, u"1"_s};
}

void tst_DirectoryFilter::filterAndOrder()
{
    QFETCH(QString, search);
    QFETCH(QString, department);
    QFETCH(int, status);
    QFETCH(bool, ascending);
    QFETCH(QStringList, ids);
    DirectoryFilter f;
    f.search = search;
    // An empty string in the table stands for no department at all, so the field is left unset
    // rather than set to an empty name.
    if (!department.isEmpty())
        f.department = department;
    f.status = DirectoryStatus(status);
    f.ascending = ascending;
    QStringList got;
    for (const Employee &e : f.apply(staffList()))
        got << e.id;
    QCOMPARE(got, ids);
    // Filtering everyone already in order gives the same, as the page does per keystroke.
    const DirectoryFilter everyone{.status = DirectoryStatus::all, .ascending = ascending};
    got.clear();
    // keptAt() gives back positions into this list, so the sorting, the filtering and the lookup
    // must all use the same one.
    const QList<Employee> list = staffList();
    for (const qsizetype i : f.keptAt(list, everyone.sortedPositions(list)))
        got << list[i].id;
    QCOMPARE(got, ids);
}

void tst_DirectoryFilter::emptyBlock_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("offersAdd");
    // The typed text is trimmed before it is quoted. A search that finds nobody wins over the
    // status and offers no way to add.
    QTest::newRow("search first, even on Left")
        << u" zed "_s << int(DirectoryStatus::left) << u"Nobody matches \"zed\""_s << false;
    QTest::newRow("blanks fall through") << u"  "_s << int(DirectoryStatus::left) << u"Nobody has left"_s << false;
    QTest::newRow("active") << QString() << int(DirectoryStatus::active) << u"No employees here yet"_s << true;
    QTest::newRow("all") << QString() << int(DirectoryStatus::all) << u"No employees here yet"_s << true;
}

void tst_DirectoryFilter::emptyBlock()
{
    QFETCH(QString, search);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(bool, offersAdd);
    DirectoryFilter f;
    f.search = search;
    f.status = DirectoryStatus(status);
    QCOMPARE(f.empty().title, title);
    QCOMPARE(f.empty().offersAdd, offersAdd);
}

void tst_DirectoryFilter::departmentsAndSubtitle()
{
    // Departments come once each, in the order they first appear and not by alphabet: Sales from
    // id 1, Web Development from 2, Field Ops from 4.
    QCOMPARE(DirectoryFilter::departmentsOf(staffList()),
             (QStringList{u"Sales"_s, u"Web Development"_s, u"Field Ops"_s}));
    QCOMPARE(DirectoryFilter::subtitleFor(staffList()), u"4 active · 2 left"_s);
    QCOMPARE(DirectoryFilter::subtitleFor({}), u"0 active · 0 left"_s);
}

QTEST_GUILESS_MAIN(tst_DirectoryFilter)
#include "tst_directory_filter.moc"
