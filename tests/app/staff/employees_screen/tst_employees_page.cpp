/*
 * Drives the employees page inside a running staff frame, against a test server, and checks what a
 * user would meet there. A test builds a Harness, may replace the server's reply, and only then
 * opens the page, as opening waits for the view to be there. The page that the route built is kept
 * in g_page, through which the tests reach its view, filter, model and list. Clicks, keys, resizes
 * and changes of route go in; shown ids, scroll positions, geometry and pictures are compared. The
 * data is either six hand-made people or a generated company of a chosen size.
 */
#include "../StaffFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Png.h"
#include "QuietStage.h"
#include "features/staff/employees_screen/DirectorySearch.h"
#include "features/staff/employees_screen/EmployeeCard.h"
#include "features/staff/employees_screen/EmployeesScreen.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/widgets/EmployeeListModel.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/PeopleListView.h"
#include "features/staff/widgets/PersonCell.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Points to the page built last and turns null by itself when that page is destroyed. Only
// recorded() sets it, so comparing it with an earlier pointer tells a kept page from a rebuilt
// one.
QPointer<EmployeesScreen> g_page;

QWidget *recorded(const RouteMatch &)
{
    g_page = new EmployeesScreen;
    return g_page;
}

// Empty joining or leaving dates are left out of the object rather than sent as empty strings, so
// the page meets a missing key.
QJsonObject employee(const QString &id, const QString &name, const QString &code, const QString &department,
                     const QString &designation, const QString &joined, const QString &leaving = {}, bool active = true)
{
    QJsonObject o{
        {"id", id},        {"name", name}, {"code", code}, {"department", department}, {"designation", designation},
        {"active", active}};
    if (!joined.isEmpty())
        o.insert("joiningDate", joined);
    if (!leaving.isEmpty())
        o.insert("leavingDate", leaving);
    return o;
}

// The odd cases are e3, with a leaving date though flagged active; e4, inactive without a leaving
// date and with a joining date that is not a day; and e5, with no joining date. By name, the four
// current ones are Asha e2, Meena e5, Rohan e1 and Vikram e6, the order that the tests below
// expect.
QJsonObject directory()
{
    return {{"employees",
             QJsonArray{employee("e1", "Rohan Mehta", "VUV-002", "Sales", "Account Manager", "2023-04-01"),
                        employee("e2", "Asha Verma", "VUV-001", "Web Development", "Frontend Engineer", "2022-07-18"),
                        employee("e3", "Karan Das", "VUV-010", "Sales", "Sales Executive", "2021-01-04", "2024-12-31"),
                        employee("e4", "Priya Nair", "VUV-004", "Operations", "", "not-a-day", {}, false),
                        employee("e5", "Meena Rao", "VUV-006", "Field Ops", "Coordinator", ""),
                        employee("e6", "Vikram Shah", "VUV-007", "Accounts", "Accountant", "2024-02-12")}}};
}

// What one test needs to run the page. Members are destroyed in reverse order, so the frame goes
// before the server it reads from, and the stage goes last.
struct Harness
{
    QuietStage stage;
    TestServer server;
    std::unique_ptr<StaffFrame> frame;

    // The replies are set before the frame exists, so that an early request already finds them. A
    // later on() for the same path takes the place of the one given here, which is how tests serve
    // another list.
    Harness()
    {
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        server.on("GET", "/api/employees", Reply::json(200, directory()));
        frame = std::make_unique<StaffFrame>(server.url(), u"/hr/employees"_s, &recorded);
    }
    // Opens the route and waits until the page has its view, running the event loop meanwhile so
    // that the server's reply can arrive. The wait ends after five seconds; after a false result
    // g_page and its view must not be used.
    bool open(int width, int height = 800)
    {
        if (!frame->open(u"/hr/employees"_s, width, height))
            return false;
        QDeadlineTimer deadline(5000);
        while (!(g_page && g_page->view()) && !deadline.hasExpired())
            QTest::qWait(5);
        frame->settle();
        return g_page && g_page->view();
    }
};

QLineEdit *searchEdit()
{
    return g_page->view()->search()->edit();
}

// The point is in the coordinates of the list's viewport, which is where the tests send the mouse.
// The id must be among the rows now shown, as it is looked up in the filtered model.
QPoint rowCentre(const QString &id)
{
    const EmployeeListModel *model = g_page->view()->model();
    return g_page->view()->list()->visualRect(model->index(model->rowOf(id))).center();
}

// `size` employees, every ninth one gone, names in no particular order.
QJsonObject company(int size)
{
    QJsonArray list;
    for (int i = 0; i < size; ++i) {
        const QString n = QString::number(i);
        // Multiplying by the prime 7919 and taking the remainder scatters the names without
        // repeats, as long as size is no multiple of it: with size 12, i = 1 gives 11 and i = 2
        // gives 10. Padding to six digits makes text order the same as number order. Every i
        // divisible by 9, zero included, has left.
        list.append(employee(u"e"_s + n, u"Person %1"_s.arg((i * 7919) % size, 6, 10, QLatin1Char('0')),
                             u"BIG-%1"_s.arg(i, 6, 10, QLatin1Char('0')), i % 2 ? u"Sales"_s : u"Accounts"_s,
                             u"Engineer"_s, u"2023-04-01"_s, i % 9 ? QString() : u"2024-12-31"_s));
    }
    return {{"employees", list}};
}

} // namespace

class tst_EmployeesPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Fonts and style belong to the whole application, so the
    // sizes and pictures checked below depend on it.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void listsAndCounts();
    void searchAndClearMark();
    void headerTogglesTheOrderAndCardsKeepIt();
    void intentOverridesFilters_data();
    void intentOverridesFilters();
    void emptyOffersAdd();
    void reloadsWhenShownAgainKeepingFilters();
    void largeCompanyBuildsNoRowWidgets_data();
    void largeCompanyBuildsNoRowWidgets();
    void searchFilters_data();
    void searchFilters();
    void keyboardOpensTheProfile_data();
    void keyboardOpensTheProfile();
    void rowsReadOutTheirNames();
    void hoverTintsTableRows();
    void toolbarFitsEveryWidth_data();
    void toolbarFitsEveryWidth();
    void tallTableKeepsItsRows();
    void comesBackAsItWasLeft_data();
    void comesBackAsItWasLeft();
    void renders_data();
    void renders();
};

void tst_EmployeesPage::listsAndCounts()
{
    Harness h;
    QVERIFY(h.open(1440));
    QCOMPARE(g_page->subtitle(), u"4 active · 2 left"_s);
    QCOMPARE(g_page->view()->shownIds(), (QStringList{u"e2"_s, u"e5"_s, u"e1"_s, u"e6"_s}));
    QVERIFY(!g_page->view()->showsCards());
    // One chip per department: All, the five built in, then Field Ops once.
    QStringList chips;
    for (HrChip *c : g_page->view()->chips()->chips())
        chips << c->label();
    QCOMPARE(chips.count(u"Field Ops"_s), 1);
    QCOMPARE(chips.count(u"Sales"_s), 1);
    // The switch's buttons go by position: 0 is the current staff, 1 those who left, 2 everyone.
    // The counts in the subtitle cover the whole directory, so choosing Left does not change them.
    g_page->view()->statusTabs()->buttons().at(1)->click();
    QCOMPARE(g_page->view()->shownIds(), (QStringList{u"e3"_s, u"e4"_s}));
    QCOMPARE(g_page->subtitle(), u"4 active · 2 left"_s);
    const int row = g_page->view()->model()->rowOf(u"e4"_s);
    QCOMPARE(DirectoryView::joinedText(g_page->view()->model()->at(row).joiningDate), u"—"_s); // not a day
    QTest::mouseClick(g_page->view()->list()->viewport(), Qt::LeftButton, {}, rowCentre(u"e4"_s));
    QTRY_COMPARE(h.frame->router->location(), u"/hr/employees/e4"_s);
}

void tst_EmployeesPage::searchAndClearMark()
{
    Harness h;
    QVERIFY(h.open(1440));
    QTest::keyClicks(searchEdit(), u"vuv-00"_s);
    QCOMPARE(g_page->view()->shownIds(), (QStringList{u"e2"_s, u"e5"_s, u"e1"_s, u"e6"_s}));
    searchEdit()->clear();
    // Blanks alone count as text for the clear mark but not for the filter: the mark shows and all
    // four rows stay.
    QTest::keyClicks(searchEdit(), u"   "_s);
    QVERIFY(g_page->view()->search()->clearButton()->isVisible());
    QCOMPARE(g_page->view()->shownIds().size(), 4);
    QVERIFY(!g_page->view()->emptyBlock());
    QTest::keyClicks(searchEdit(), u"zed"_s);
    QVERIFY(g_page->view()->emptyBlock());
    QVERIFY(g_page->view()->emptyBlock()->findChildren<VuvLabel *>().first()->text().startsWith(u"Nobody matches"_s));
    g_page->view()->search()->clearButton()->click();
    QCOMPARE(g_page->filter().search, QString());
    QVERIFY(!g_page->view()->search()->clearButton()->isVisible());
    QCOMPARE(g_page->view()->shownIds().size(), 4);
}

void tst_EmployeesPage::headerTogglesTheOrderAndCardsKeepIt()
{
    Harness h;
    QVERIFY(h.open(1440));
    QWidget *header = g_page->view()->tableHeader();
    QVERIFY(header);
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    QVERIFY(!g_page->filter().ascending);
    QCOMPARE(g_page->view()->shownIds(), (QStringList{u"e6"_s, u"e1"_s, u"e5"_s, u"e2"_s}));
    // At this width the page turns to cards, which have no header. The order is kept in the filter
    // and not in the header, so Z to A outlasts the change.
    h.frame->resize(800);
    h.frame->settle();
    QTRY_VERIFY(g_page->view()->showsCards());
    QCOMPARE(g_page->view()->shownIds(), (QStringList{u"e6"_s, u"e1"_s, u"e5"_s, u"e2"_s}));
    QVERIFY(!g_page->view()->tableHeader());
}

void tst_EmployeesPage::intentOverridesFilters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    // Every name in the directory has an "a", so this text and the empty one both show all six,
    // leavers included: Asha, Karan, Meena, Priya, Rohan, Vikram.
    QTest::newRow("name") << u"a"_s << QStringList{u"e2"_s, u"e3"_s, u"e5"_s, u"e4"_s, u"e1"_s, u"e6"_s};
    QTest::newRow("code") << u"VUV-010"_s << QStringList{u"e3"_s};
    QTest::newRow("empty text") << QString() << QStringList{u"e2"_s, u"e3"_s, u"e5"_s, u"e4"_s, u"e1"_s, u"e6"_s};
}

void tst_EmployeesPage::intentOverridesFilters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    Harness h;
    QVERIFY(h.open(1440));
    // Search, status and department are all set first, so that each has something for the intent
    // to undo. Chip 0 is All, hence chip 1 for a department.
    QTest::keyClicks(searchEdit(), u"rohan"_s);
    g_page->view()->statusTabs()->buttons().at(1)->click(); // Left
    g_page->view()->chips()->chips().at(1)->click();        // a department
    QVERIFY(g_page->filter().department);
    h.frame->container->notifier(directorySearchIntent).set(text);
    // The page empties the intent once it has taken it, which is the sign to wait for. An empty
    // text is still an intent: it clears the search and widens the status like any other.
    QTRY_VERIFY(!h.frame->container->notifier(directorySearchIntent).value());
    QCOMPARE(g_page->filter().search, text);
    QCOMPARE(g_page->filter().status, DirectoryStatus::all);
    QVERIFY(!g_page->filter().department);
    QCOMPARE(searchEdit()->text(), text);
    QCOMPARE(g_page->view()->shownIds(), ids);
}

void tst_EmployeesPage::emptyOffersAdd()
{
    Harness h;
    h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray()}}));
    QVERIFY(h.open(1440));
    QCOMPARE(g_page->subtitle(), u"0 active · 0 left"_s);
    auto *empty = qobject_cast<HrEmpty *>(g_page->view()->emptyBlock());
    QVERIFY(empty);
    QVERIFY(empty->actionButton());
    empty->actionButton()->click();
    QTRY_COMPARE(h.frame->router->location(), u"/hr/employees/new"_s);
}

void tst_EmployeesPage::reloadsWhenShownAgainKeepingFilters()
{
    Harness h;
    QVERIFY(h.open(1440));
    QTest::keyClicks(searchEdit(), u"verma"_s);
    // Counts the reads of the list so far. Coming back must add one, while the search typed before
    // leaving stays in the filter.
    const auto reads = [&] {
        int n = 0;
        for (const RecordedRequest &r : h.server.requests())
            n += r.path == u"/api/employees"_s ? 1 : 0;
        return n;
    };
    const int before = reads();
    h.frame->go(u"/hr"_s);
    h.frame->go(u"/hr/employees"_s);
    QTRY_COMPARE(reads(), before + 1);
    QCOMPARE(g_page->filter().search, u"verma"_s);
    QTRY_COMPARE(g_page->view()->shownIds(), QStringList{u"e2"_s});
}

void tst_EmployeesPage::largeCompanyBuildsNoRowWidgets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    QTest::newRow("5,000 as a table") << 5000 << 1440;
    QTest::newRow("20,000 as a table") << 20000 << 1440;
    QTest::newRow("20,000 as cards") << 20000 << 400;
}

void tst_EmployeesPage::largeCompanyBuildsNoRowWidgets()
{
    QFETCH(int, size);
    QFETCH(int, width);
    // The same page over six employees: a large company may not add a widget.
    int small = 0;
    {
        Harness h;
        h.server.on("GET", "/api/employees", Reply::json(200, company(12)));
        QVERIFY(h.open(width));
        small = g_page->view()->findChildren<QWidget *>().size();
    }
    Harness h;
    h.server.on("GET", "/api/employees", Reply::json(200, company(size)));
    QVERIFY(h.open(width));
    // (size + 8) / 9 is size / 9 rounded up, the number of leavers, since i = 0 is one of them.
    // For 5000 that is 5008 / 9 = 556 gone and 4444 shown; for 20000 it is 2223 gone and 17777
    // shown.
    const int current = size - (size + 8) / 9;
    QCOMPARE(g_page->view()->shownIds().size(), current);
    QCOMPARE(g_page->view()->findChildren<QWidget *>().size(), small);
    PeopleListView *list = g_page->view()->list();
    // The list is as tall as all its rows, because the page scrolls and the list does not. Each
    // row takes one stride. A card's stride includes the gap below it, which the last card does
    // not have, so one gap is taken off.
    QCOMPARE(list->height(), list->contentHeight());
    QCOMPARE(list->contentHeight(), current * list->stride() - (width < 860 ? EmployeeCard::gap : 0));
    // The header's search over all of them, still without a widget per row.
    QTest::keyClicks(searchEdit(), u"big-0001"_s);
    // The text fits the codes BIG-000100 to BIG-000199, a hundred of them. The multiples of 9
    // among these, 108 to 198, are 11 leavers, so 89 rows remain.
    QCOMPARE(g_page->view()->shownIds().size(), 100 - 11);
    QCOMPARE(g_page->view()->findChildren<QWidget *>().size(), small);
}

void tst_EmployeesPage::searchFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status"); // button of the status switch
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("code, lower case") << u"vuv-00"_s << 0 << QStringList{u"e2"_s, u"e5"_s, u"e1"_s, u"e6"_s};
    QTest::newRow("name, capitals and blanks") << u"  MEHTA "_s << 0 << QStringList{u"e1"_s};
    QTest::newRow("part of a name") << u"ra"_s << 2 << QStringList{u"e3"_s, u"e5"_s, u"e6"_s};
    QTest::newRow("left only") << u"a"_s << 1 << QStringList{u"e3"_s, u"e4"_s};
    // Sales is a department and also part of e3's designation, and the status is everyone, so an
    // empty result speaks for both fields.
    QTest::newRow("department is not searched") << u"sales"_s << 2 << QStringList{};
    QTest::newRow("designation is not searched") << u"engineer"_s << 2 << QStringList{};
}

void tst_EmployeesPage::searchFilters()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QStringList, ids);
    Harness h;
    QVERIFY(h.open(1440));
    g_page->view()->statusTabs()->buttons().at(status)->click();
    QTest::keyClicks(searchEdit(), typed);
    QCOMPARE(g_page->view()->shownIds(), ids);
    QCOMPARE(g_page->view()->model()->ids(), ids);
    // The list and the empty block take turns: exactly one of them is there. isVisibleTo() asks
    // whether the list is hidden within the view, whatever the state of the window around it.
    QCOMPARE(g_page->view()->list()->isVisibleTo(g_page->view()), !ids.isEmpty());
    QCOMPARE(bool(g_page->view()->emptyBlock()), ids.isEmpty());
}

void tst_EmployeesPage::keyboardOpensTheProfile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("id");
    // Focus alone makes the first row current, so two presses of Down lead from Asha past Meena to
    // Rohan, who is e1.
    const QList<int> down2{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return};
    QTest::newRow("table, down twice, Return") << 1440 << down2 << u"e1"_s;
    QTest::newRow("cards, down twice, Return") << 400 << down2 << u"e1"_s;
    QTest::newRow("table, first row, Space") << 1440 << QList<int>{Qt::Key_Space} << u"e2"_s;
    // Return and Enter are separate keys in Qt, the second on the keypad, so both are tried. Up
    // from the last row, e6, gives e1.
    QTest::newRow("cards, End, up, Enter") << 400 << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Enter} << u"e1"_s;
    QTest::newRow("past the last row") << 1440 << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Return} << u"e6"_s;
}

void tst_EmployeesPage::keyboardOpensTheProfile()
{
    QFETCH(int, width);
    QFETCH(QList<int>, keys);
    QFETCH(QString, id);
    Harness h;
    QVERIFY(h.open(width));
    PeopleListView *list = g_page->view()->list();
    // A widget has the keyboard focus only in the active window, so the window is activated before
    // the list asks for it.
    h.frame->window.activateWindow();
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    for (int key : keys)
        QTest::keyClick(list, Qt::Key(key));
    QTRY_COMPARE(h.frame->router->location(), u"/hr/employees/"_s + id);
}

void tst_EmployeesPage::rowsReadOutTheirNames()
{
    Harness h;
    h.server.on("GET", "/api/employees", Reply::json(200, company(3000)));
    QVERIFY(h.open(1440));
    PeopleListView *list = g_page->view()->list();
    // The page keeps the current row in sight: End scrolls to the last one.
    QScrollArea *page = nullptr;
    for (QWidget *w = list->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    QVERIFY(page);
    QCOMPARE(page->verticalScrollBar()->value(), 0);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    h.frame->settle();
    // visualRect() is in the coordinates of the list's viewport. Mapped to the page's viewport,
    // the row must lie wholly between 0 and that viewport's height, which shows that the page has
    // scrolled to it.
    const QRect last = list->visualRect(list->currentIndex());
    const QPoint top = list->viewport()->mapTo(page->viewport(), last.topLeft());
    QVERIFY2(top.y() >= 0 && top.y() + last.height() <= page->viewport()->height(),
             qPrintable(QString::number(top.y())));

    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(list);
    QVERIFY(a11y);
    QCOMPARE(a11y->text(QAccessible::Name), u"Employees"_s);
    const EmployeeListModel *model = g_page->view()->model();
    // Of 3000 people 334 have left, so the last row is 2665. Rows have no widgets of their own, so
    // their names are read from the list's accessible interface, child n for row n. Row 0 is asked
    // for while the page stands at the other end.
    for (int row : {0, 1, model->rowCount() - 1}) {
        QAccessibleInterface *item = a11y->child(row);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), model->at(row).name);
    }
}

void tst_EmployeesPage::hoverTintsTableRows()
{
    // Declared before the Harness, so that it is in place before a page exists and goes only after
    // the page is gone.
    ManualAnimationDriver driver;
    Harness h;
    QVERIFY(h.open(1440));
    PeopleListView *list = g_page->view()->list();
    const int row = g_page->view()->model()->rowOf(u"e1"_s);
    QTest::mouseMove(list->viewport(), rowCentre(u"e1"_s));
    QTRY_COMPARE(list->hoveredRow(), row);
    // Time moves by hand here: after 100 the tint is part way, and after 250 in all it is full.
    driver.advance(0);
    driver.advance(100);
    QVERIFY(list->hoverAmount(row) > 0 && list->hoverAmount(row) < 1);
    driver.advance(150);
    QCOMPARE(list->hoverAmount(row), 1.0);
    // Onto the next row: the tint leaves the first as it comes to the second.
    QTest::mouseMove(list->viewport(), rowCentre(u"e6"_s));
    // e6 follows e1 in the order by name, hence row + 1. The two rows fade over the same time, one
    // out and the other in.
    QTRY_COMPARE(list->hoveredRow(), row + 1);
    driver.advance(0);
    driver.advance(100);
    QVERIFY(list->hoverAmount(row) > 0 && list->hoverAmount(row) < 1);
    driver.advance(150);
    QCOMPARE(list->hoverAmount(row), 0.0);
    QCOMPARE(list->hoverAmount(row + 1), 1.0);
}

void tst_EmployeesPage::toolbarFitsEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true})
        for (int width : {360, 400, 600, 700, 800, 870, 1056, 1280, 1440, 1920})
            QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
}

// Search, department chips, status switch and "Add employee" never stand on
// one another, and the chips keep to a row or two, at every window width.
void tst_EmployeesPage::toolbarFitsEveryWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    QVERIFY(h.open(width, dark ? 820 : 700));
    finishMotion();
    h.frame->settle();
    DirectoryView *view = g_page->view();
    QWidget *chips = view->chips()->parentWidget()->parentWidget(); // the strip that holds them
    // geometry() is relative to a widget's parent, so these rectangles can be compared only while
    // the four share one. This is why the strip is taken here and not the chips widget inside it.
    const QList<QWidget *> parts{view->search(), chips, view->statusTabs(), view->addButton()};
    for (int i = 0; i < parts.size(); ++i)
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                     qPrintable(u"%1 over %2"_s.arg(widgetName(parts[i]), widgetName(parts[j]))));
    // The search's hint, "Search by name or ID", reads whole.
    QVERIFY2(
        view->search()->width() >= view->search()->wholeHintWidth(),
        qPrintable(
            u"search %1 px for a hint of %2"_s.arg(view->search()->width()).arg(view->search()->wholeHintWidth())));
    // A chip is 32 high with 6 between lines: two lines at most.
    QVERIFY2(view->chips()->height() <= 2 * 32 + 6, qPrintable(QString::number(view->chips()->height())));
    QStringList faults = pageFaults(h.frame->window, g_page);
    // In phone form the chips are one row that scrolls sideways: those past
    // the window's edge are reached by scrolling it.
    if (view->isPhoneForm())
        faults.removeIf([](const QString &f) {
            // Only faults that start with these two class names are dropped. The blank after each
            // name keeps a longer class name from being dropped with them. Other faults still fail
            // the test in phone form.
            return f.startsWith(u"vuv::staff::DeptChips "_s) || f.startsWith(u"vuv::staff::HrChip "_s);
        });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The theme is shared by the whole program, so the light appearance is put back for the tests
    // that follow.
    theme().setAppearance(Appearance::light);
}

// The table of a large company stands in one card taller than 100,000 px:
// its rounded clip still holds every row (a region made from a polygon that
// tall comes back empty from Qt, hiding the whole table, and leaks).
void tst_EmployeesPage::tallTableKeepsItsRows()
{
    Harness h;
    h.server.on("GET", "/api/employees", Reply::json(200, company(3000)));
    QVERIFY(h.open(1440));
    PeopleListView *list = g_page->view()->list();
    // With 2666 rows shown, rows of 38 px already give 101,308 px. The check makes sure that the
    // list really reaches the height this test is about.
    QVERIFY(list->height() > 100000);
    HrCard *card = nullptr;
    for (QWidget *w = list->parentWidget(); w && !card; w = w->parentWidget())
        card = qobject_cast<HrCard *>(w);
    QVERIFY(card);
    QWidget *clip = nullptr;
    // The clip is recognised by its mask, among the card's direct children only. A widget without
    // a mask returns an empty region, so if the rounded region came out empty no clip would be
    // found and the check below would fail.
    for (QWidget *w : card->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->mask().isEmpty())
            clip = w;
    QVERIFY(clip);
    const EmployeeListModel *model = g_page->view()->model();
    for (int row : {0, model->rowCount() - 1}) {
        const QPoint centre = list->visualRect(model->index(row)).center();
        // The mask is in the clip's own coordinates, so each row's centre is mapped there first.
        // The first and last rows stand for both ends of the height.
        QVERIFY2(clip->mask().contains(list->viewport()->mapTo(clip, centre)), qPrintable(QString::number(row)));
    }
    // The corners are still cut round.
    QVERIFY(!clip->mask().contains(QPoint(0, 0)));
    QVERIFY(!clip->mask().contains(QPoint(clip->width() - 1, clip->height() - 1)));
    // The middle of the top edge is still inside, so the corner at (0, 0) is missing because of
    // the rounding and not because the mask begins lower down.
    QVERIFY(clip->mask().contains(QPoint(clip->width() / 2, 0)));
}

// Leaving the directory for another section or a profile and coming back
// shows it as it was left: scrolled as far, the same rows in sight. A list
// that became shorter than the view while away shows from its top, the
// search and filters in sight below the header.
void tst_EmployeesPage::comesBackAsItWasLeft_data()
{
    QTest::addColumn<QString>("away");    // another section, a profile, a profile then the section
    QTest::addColumn<int>("shrinksTo");   // the directory's size when read again; 0 the same
    QTest::addColumn<QSize>("resizedTo"); // the window's size meanwhile; empty: unchanged
    QTest::newRow("section") << u"section"_s << 0 << QSize();
    QTest::newRow("profile, back") << u"profile"_s << 0 << QSize();
    QTest::newRow("profile, then the section") << u"profile section"_s << 0 << QSize();
    // Back from the profile, scrolled on to other rows, then away and back:
    // the row the profile was opened from does not pull the page to it.
    QTest::newRow("profile, back, scrolled on, the section") << u"profile back section"_s << 0 << QSize();
    QTest::newRow("section, window resized") << u"section"_s << 0 << QSize(1440, 900);
    QTest::newRow("section, window smaller") << u"section"_s << 0 << QSize(1100, 700);
    QTest::newRow("section, the list shrank") << u"section"_s << 3 << QSize();
    QTest::newRow("section, the list shrank, window resized") << u"section"_s << 3 << QSize(1440, 900);
}

void tst_EmployeesPage::comesBackAsItWasLeft()
{
    QFETCH(QString, away);
    QFETCH(int, shrinksTo);
    QFETCH(QSize, resizedTo);
    Harness h;
    h.server.on("GET", "/api/employees", Reply::json(200, company(60)));
    QVERIFY(h.open(1280, 820));
    // Kept so that a page built anew on return is noticed, since recorded() would then have
    // pointed g_page at another one.
    QPointer<EmployeesScreen> page = g_page;
    QScrollArea *area = nullptr;
    for (QWidget *w = page->view()->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea *>(w);
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();
    // Sixty people leave 53 rows. The range must be long enough for its middle to lie well away
    // from both ends.
    QVERIFY(bar->maximum() > 400);
    bar->setValue(bar->maximum() / 2);
    h.frame->settle();
    int left = bar->value();
    PeopleListView *list = page->view()->list();
    // The top left corner of the page's viewport, mapped into the list, gives the first row in
    // sight. Unlike the bar's value, this row can still be compared after the window has changed
    // size.
    int firstSeen = list->rowAt(list->mapFrom(area->viewport(), QPoint(0, 0)).y());
    if (away.startsWith(u"profile"_s)) {
        // A row in sight clicked: the list keeps the focus to give back.
        const QString id = page->view()->model()->index(firstSeen + 2).data(EmployeeListModel::IdRole).toString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(id));
        QTRY_COMPARE(h.frame->router->location(), u"/hr/employees/"_s + id);
        h.frame->settle();
    }
    // Once the page is scrolled to its end, the position and first row noted before are out of
    // date, so both are read again.
    if (away == u"profile back section"_s) {
        h.frame->router->back();
        h.frame->settle();
        QTRY_COMPARE(g_page.data(), page.data());
        bar->setValue(bar->maximum());
        h.frame->settle();
        left = bar->value();
        firstSeen = list->rowAt(list->mapFrom(area->viewport(), QPoint(0, 0)).y());
    }
    if (away.endsWith(u"section"_s))
        h.frame->go(u"/hr"_s);
    // Changed only after the directory is left, so that the shorter list arrives with the read
    // made on return.
    if (shrinksTo)
        h.server.on("GET", "/api/employees", Reply::json(200, company(shrinksTo)));
    if (!resizedTo.isEmpty())
        h.frame->resize(resizedTo.width(), resizedTo.height());
    h.frame->settle();
    // A profile is left by going back in the history, while from the section the directory is
    // opened as a new step. Both ways must lead to the same page.
    if (away == u"profile"_s)
        h.frame->router->back();
    else
        h.frame->go(u"/hr/employees"_s);
    h.frame->settle();
    QTRY_COMPARE(g_page.data(), page.data());
    if (shrinksTo)
        QTRY_COMPARE(page->view()->shownIds().size(), shrinksTo - (shrinksTo + 8) / 9);
    h.frame->settle();
    // These widgets have different parents, so their rectangles are all mapped to the window
    // before they are compared.
    const QRect header(page->page()->mapTo(&h.frame->window, QPoint()),
                       QSize(page->page()->width(), page->page()->headerHeight()));
    const QRect viewport(area->viewport()->mapTo(&h.frame->window, QPoint()), area->viewport()->size());
    const QRect search(page->view()->search()->mapTo(&h.frame->window, QPoint()), page->view()->search()->size());
    if (shrinksTo) {
        // Shorter than the view: nothing to scroll, the top controls in sight.
        QCOMPARE(bar->value(), 0);
        QVERIFY(viewport.contains(search));
        QVERIFY(!search.intersects(header));
    } else {
        QCOMPARE(list->rowAt(list->mapFrom(area->viewport(), QPoint(0, 0)).y()), firstSeen);
        // In a window of another size the same first row can need another scroll value, so the
        // exact value is compared only when the size was kept.
        if (resizedTo.isEmpty())
            QCOMPARE(bar->value(), left);
    }
}

void tst_EmployeesPage::renders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) {
        for (int width : {1280, 800, 700, 400})
            QTest::newRow(qPrintable(u"%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s))) << width << dark;
    }
}

void tst_EmployeesPage::renders()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    // Every motion of the page on animation time the test moves.
    ManualAnimationDriver driver;
    Harness h;
    QVERIFY(h.open(width, 820));
    g_page->view()->statusTabs()->buttons().at(2)->click(); // everyone
    h.stage.clock.advance(1000);
    h.frame->settle();
    // Of the widths tried, only 1280 gives the table; 800, 700 and 400 give cards, and of these
    // only 400 is the phone form.
    QCOMPARE(g_page->view()->showsCards(), width < 1200);
    // The page scrolls the list: it is as tall as all its rows.
    QCOMPARE(g_page->view()->list()->height(), g_page->view()->list()->contentHeight());
    QCOMPARE(g_page->view()->isPhoneForm(), width < 600);
    driver.advance(3000); // the switch's fill slides to "All"
    h.frame->settle();
    // The fill stands under the chosen segment, not under the first.
    const QList<HrTabButton *> segments = g_page->view()->statusTabs()->buttons();
    const QColor fill = dark ? theme().colors().surfaceContainerHighest : theme().colors().surfaceContainerLowest;
    const QImage bar = g_page->view()->statusTabs()->grab().toImage();
    const auto filled = [&](HrTabButton *b) {
        // Samples a point 4 px inside the segment's left edge, at half its height. The picture was
        // grabbed once, after the slide, so both segments are judged at the same moment.
        return showsAt(bar, QPoint(b->x() + 4, b->geometry().center().y()), fill, 3);
    };
    QVERIFY(filled(segments.at(2)));
    QVERIFY(!filled(segments.at(0)));
    // The page alone: the shell around it is not this page's to keep.
    VUV_EXPECT_PICTURE(u"directory-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s), *g_page);
    theme().setAppearance(Appearance::light);
}

// The page is made of widgets, so this main sets up a GUI application. The .moc file included
// below is needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tst_EmployeesPage)
#include "tst_employees_page.moc"
