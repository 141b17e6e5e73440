/*
 * Drives the attendance page's month view with a scripted February 2024 and checks its texts,
 * export, pictures, keyboard use and what a screen reader is told. The expected values in the data
 * tables refer to the rows that february() builds, so a change there shifts results in several
 * tests. cells() feeds that answer straight to a MonthGrid, while the tests of the whole page go
 * through openMonthly(), which loads the daily sheet first and then clicks over to the month. The
 * keyboard tests also need an active window before tabTo() and press() can reach the grid.
 */
#include "AttendanceFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "ScriptedFileDialogs.h"
#include "XlsxParts.h"
#include "features/staff/attendance_screen/AttendanceLegend.h"
#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/MonthGrid.h"
#include "features/staff/attendance_screen/MonthView.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/Toast.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/AppStyle.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The count of marked days is worked out from the arguments, so it can't drift from them: Asha's
// 16, 1, 1 and 0 give 18. `wfh` is a double because it can hold halves, such as the 0.5 in her
// row.
QJsonObject summary(int present, double wfh, int halfDay, int el, int absent, int ot)
{
    return {{"present", present},
            {"wfh", wfh},
            {"halfDay", halfDay},
            {"earnedLeave", el},
            {"unpaidLeave", 0},
            {"absent", absent},
            {"compOff", 0},
            {"holidays", 0},
            {"weeklyOffs", 0},
            {"otMinutes", ot},
            {"marked", present + halfDay + el + absent}};
}

// Empty arguments leave their key out, so the grid meets a missing code or time and not an empty
// string. The "no out-time" case rests on this.
QJsonObject day(const QString &date, const QString &code, const QString &in = {}, const QString &out = {},
                bool implied = false)
{
    QJsonObject o{{"date", date}, {"implied", implied}};
    if (!code.isEmpty())
        o.insert("code", code);
    if (!in.isEmpty())
        o.insert("inTime", in);
    if (!out.isEmpty())
        o.insert("outTime", out);
    return o;
}

// `days` may be sparse: a day without an element is how a test says that nothing was recorded for
// it.
QJsonObject gridRow(const QString &id, const QString &name, const QJsonArray &days, const QJsonObject &counts)
{
    return {{"employee", employeeRef(id, name)}, {"days", days}, {"summary", counts}};
}

// February 2024 (29 days) with six employees; the server's today is the 20th.
QJsonObject february(bool locked = false, bool empty = false)
{
    QJsonArray rows;
    if (!empty) {
        QJsonArray asha;
        for (int d = 1; d <= 20; ++d) {
            // Padded to two digits to make an ISO date: 5 gives "2024-02-05".
            const QString key = u"2024-02-%1"_s.arg(d, 2, 10, QChar(u'0'));
            if (d == 14)
                continue; // never marked
            const QString code = d == 5 ? u"HD"_s : d == 6 ? u"WFHH"_s : d == 7 ? u"EL"_s : u"P"_s;
            // Day 7 has an out-time but no in-time, and day 8 the reverse. The tooltips differ:
            // day 7 tells no times, while day 8 shows "09:30–?".
            asha.append(day(key, code, d == 7 ? QString() : u"09:30"_s, d == 8 ? QString() : u"18:30"_s));
        }
        asha.append(day(u"2024-02-25"_s, u"P"_s, u"09:30"_s, u"18:30"_s)); // after today: not shown
        rows.append(gridRow("e1", "Asha Verma", asha, summary(16, 0.5, 1, 1, 0, 90)));
        // The other employees have one recorded day each, so any other day of theirs up to the
        // 20th reads as not marked. The summaries are set by hand and are not the sums of these
        // days.
        rows.append(gridRow("e2", "Rohan Mehta", {day(u"2024-02-01"_s, u"WFH"_s, u"10:00"_s, u"19:00"_s)},
                            summary(0, 2.5, 0, 0, 3, 60)));
        rows.append(gridRow("e3", "Priya Nair", {day(u"2024-02-02"_s, u"A"_s)}, summary(3, 0, 0, 0, 1, 0)));
        rows.append(
            gridRow("e4", "Karan Das", {day(u"2024-02-03"_s, u"WO"_s, {}, {}, true)}, summary(0, 0, 0, 0, 0, 0)));
        rows.append(gridRow("e5", "Meena Rao", {day(u"2024-02-19"_s, u"CO"_s)}, summary(12, 0, 2, 0, 0, 30)));
        // Recorded on the server's today itself, the last day that still shows its record.
        rows.append(gridRow("e6", "Vikram Shah", {day(u"2024-02-20"_s, u"PL"_s)}, summary(10, 1, 0, 2, 1, 0)));
    }
    // The constants agree with each other: 29 days less 8 weekly offs and no holidays leave 21
    // working days.
    return {{"month", "2024-02"},
            {"today", "2024-02-20"},
            {"constants", QJsonObject{{"totalDays", 29}, {"holidays", 0}, {"weeklyOffs", 8}, {"workingDays", 21}}},
            {"holidays", QJsonArray()},
            {"locked", locked},
            {"rows", rows}};
}

// Tab from wherever the focus is until it reaches `target`, as a person does.
bool tabTo(QWidget &window, QWidget *target)
{
    // The key goes to whichever widget has the focus now, since each Tab moves it. The limit of
    // 150 ends the loop when the target can't be reached, and the caller then sees false.
    for (int i = 0; i < 150 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// A key with its modifiers in one number: Qt::ControlModifier | Qt::Key_End.
void press(QWidget *w, int key)
{
    // The modifier bits lie above the key's own bits, so masking splits the number cleanly:
    // Ctrl+End, 0x05000011, gives End, 0x01000011, and Ctrl, 0x04000000.
    QTest::keyClick(w, Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                    Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
}

// Where day `day` (1-based) of `row` stands in the table's body.
QRect dayBox(const FrozenTable *table, int row, int day)
{
    const QRect cells = table->scrollRect(row);
    // Day 1 starts at the left edge of the scrolled part and day 10 nine widths further on. The 2
    // and the 34 have to match the grid's own cell, because currentDayByKeyboard() compares this
    // box exactly with the rectangle that the accessible cell reports.
    return {cells.left() + (day - 1) * MonthGrid::dayWidth, cells.top() + 2, MonthGrid::dayWidth, 34};
}

QString toastText(QWidget *window)
{
    // With no bar up, or a bar of another kind, the cast gives null and the text is empty, which
    // is what the cancelled export expects.
    auto *t = qobject_cast<Toast *>(OverlayHost::of(window)->bar());
    return t ? t->text() : QString();
}

} // namespace

class tst_AttendanceMonth : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The fonts are registered before the theme installs its
    // font, as text widths decide much of what is checked here.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void counts_data();
    void counts();
    void cells_data();
    void cells();
    void gridOfFebruary();
    void exportMonth_data();
    void exportMonth();
    void renders_data();
    void renders();
    void lastDayByKeyboard_data();
    void lastDayByKeyboard();
    void currentDayByKeyboard_data();
    void currentDayByKeyboard();
    void clickedDayIsWhereKeysGoOn();

private:
    // Null when the page or its month view did not come up in time, so check the result before
    // using it. The page keeps ownership.
    MonthView *openMonthly(AttendanceHarness &h, const QJsonObject &grid, int width = 1440, int height = 900);
};

MonthView *tst_AttendanceMonth::openMonthly(AttendanceHarness &h, const QJsonObject &grid, int width, int height)
{
    // The page opens on the daily view, so it needs a sheet before the month can be chosen. Both
    // answers are in place before open() sends the first request.
    h.serveSheet(sheetJson(threeNeverSaved(), u"2024-02-20"_s));
    h.server.on("GET", "/api/attendance/month", Reply::json(200, grid));
    if (!h.open(u"/hr/attendance"_s, width, height))
        return nullptr;
    // One deadline of five seconds covers both waits. They are polled by hand because this
    // function has to return a pointer, which a failing QTRY macro would not do.
    QDeadlineTimer deadline(5000);
    while (!(h.page() && h.page()->toolbar()) && !deadline.hasExpired())
        QTest::qWait(5);
    // The loop also ends when time runs out, so the toolbar is checked again before it is used.
    if (!h.page() || !h.page()->toolbar())
        return nullptr;
    // The second tab is the monthly view, which is built some time after the click.
    h.page()->toolbar()->tabs()->buttons().at(1)->click();
    while (!h.page()->monthView() && !deadline.hasExpired())
        QTest::qWait(5);
    h.frame->settle();
    return h.page()->monthView();
}

void tst_AttendanceMonth::counts_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");
    // Zero is shown as a dash, so that an empty count doesn't read as a number.
    QTest::newRow("zero") << 0.0 << u"–"_s;
    QTest::newRow("half") << 2.5 << u"2.5"_s;
    QTest::newRow("whole") << 3.0 << u"3"_s;
}

void tst_AttendanceMonth::counts()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    QCOMPARE(MonthGrid::countText(count), text);
    // Minutes become hours, with a fraction where needed: 90 / 60 gives 1.5. These three checks
    // don't depend on the data row.
    QCOMPARE(MonthGrid::overtimeText(60), u"1h"_s);
    QCOMPARE(MonthGrid::overtimeText(90), u"1.5h"_s);
    QCOMPARE(MonthGrid::overtimeText(0), u"–"_s);
}

// Rows count from 0 and days from 1, as toolTipAt() takes them.
void tst_AttendanceMonth::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("tip");
    QTest::newRow("unmarked") << 0 << 14 << u"14 Feb · not marked"_s;
    // february() does hold a record for the 25th, but the server's today is the 20th, so the
    // tooltip must not give it away.
    QTest::newRow("recorded after today") << 0 << 25 << u"25 Feb · not marked yet"_s;
    QTest::newRow("later, no record") << 1 << 28 << u"28 Feb · not marked yet"_s;
    QTest::newRow("with times") << 0 << 2 << u"2 Feb · Present · 09:30–18:30"_s;
    QTest::newRow("no out-time") << 0 << 8 << u"8 Feb · Present · 09:30–?"_s;
    QTest::newRow("no in-time") << 0 << 7 << u"7 Feb · Earned Leave"_s;
    QTest::newRow("implied") << 3 << 3 << u"3 Feb · Weekly Off"_s;
    // The words after the date are a placeholder, which cells() replaces with the domain's label
    // for unpaid leave.
    QTest::newRow("today") << 5 << 20 << u"20 Feb · Leave · 0 paid"_s;
}

void tst_AttendanceMonth::cells()
{
    QFETCH(int, row);
    QFETCH(int, day);
    QFETCH(QString, tip);
    const AttendanceGrid grid = AttendanceGrid::fromJson(february());
    // Neither server nor window is needed: the grid is built from the parsed answer and is not
    // shown.
    const MonthGrid view(grid);
    // Labels come from the domain's code labels; compare with them rather than restate them.
    QString expected = tip;
    // Changes just the "today" row, as the other tips don't contain this text.
    expected.replace(u"Leave · 0 paid"_s, label(AttendanceCode::unpaidLeave));
    QCOMPARE(view.toolTipAt(row, day), expected);
    // A screen reader finds the day in its row and hears the same, after
    // whose day it is.
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(view.table()->body())->child(row);
    // A row has a child for each day of the month, 29 here, and not just for recorded days: Rohan
    // has a single record.
    QCOMPARE(shown->childCount(), QDate(2024, 2, 1).daysInMonth());
    QAccessibleInterface *cell = shown->child(day - 1);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), grid.rows.at(row).employee.name + u" · "_s + expected);
    QCOMPARE(view.detailAt(row, day), cell->text(QAccessible::Name));
    // Looking the cell up again has to give the same position, day 14 being child 13, so that both
    // directions of the accessible tree agree.
    QCOMPARE(shown->indexOfChild(cell), day - 1);
    // The cells' tooltips wake sooner than the platform's.
    AppStyle style;
    QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, view.table()->body(), nullptr), 400);
    // An ordinary widget has to keep the base style's delay, which shows that the 400 ms is
    // confined to the grid's cells.
    QWidget plain;
    QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &plain, nullptr),
             style.baseStyle()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &plain));
}

void tst_AttendanceMonth::gridOfFebruary()
{
    AttendanceHarness h(QDate(2024, 2, 20));
    // A locked month, which is what brings up the banner about finalised payroll.
    MonthView *view = openMonthly(h, february(true));
    QVERIFY(view);
    HrAttendanceScreen *page = h.page();
    QVERIFY(view->grid()->table());
    // Depends on the column widths and on the 29 days, so it has to be changed along with either.
    QCOMPARE(view->grid()->table()->params().scrollWidth, 1154);
    QCOMPARE(view->grid()->table()->params().rowCount, 6);
    QCOMPARE(view->banner()->titleLabel()->text(), u"February 2024 payroll is finalised"_s);
    QVERIFY(view->banner()->isVisible());
    QCOMPARE(view->legend()->pills().size(), 10);
    PeriodStepper *stepper = page->toolbar()->stepper();
    QCOMPARE(stepper->label(), u"February 2024"_s);
    // The month on show holds the server's today, so there is no later month to step to.
    QVERIFY(!stepper->nextButton()->isEnabled());
    QVERIFY(page->toolbar()->exportButton()->isVisible());
    stepper->previousButton()->click();
    QCOMPARE(page->month(), QDate(2024, 1, 1));
    // The toolbar is fetched anew on each try, and checked for null, because the page may be
    // rebuilding while January loads.
    QTRY_VERIFY(page->toolbar() && page->toolbar()->stepper()->nextButton()->isEnabled());
    // Stepping to another month must not throw the user back to the daily view.
    QCOMPARE(page->view(), AttendanceView::monthly);
}

void tst_AttendanceMonth::exportMonth_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("empty");
    QTest::newRow("saved") << u"save"_s << false;
    QTest::newRow("empty month") << u"save"_s << true;
    QTest::newRow("cancelled") << u"cancel"_s << false;
}

void tst_AttendanceMonth::exportMonth()
{
    QFETCH(QString, answer);
    QFETCH(bool, empty);
    // Declared before the harness so that it outlives it: the override below hands the page a
    // pointer to this object.
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"VUV_Feb2024.xlsx"_s);
    if (answer == u"save")
        dialogs.choose(path);
    else
        dialogs.cancel();
    AttendanceHarness h(QDate(2024, 2, 20),
                        {fileDialogsProvider.overrideWith([&dialogs](Ref) -> FileDialogs * { return &dialogs; })});
    MonthView *view = openMonthly(h, february(false, empty));
    QVERIFY(view);
    // A month without rows shows a card in place of the table, yet its export has to work as for
    // any other month.
    QCOMPARE(view->grid()->emptyCard() != nullptr, empty);
    h.page()->toolbar()->exportButton()->click();
    QTRY_COMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls.last().suggestedName, u"VUV_Feb2024.xlsx"_s);
    if (answer == u"cancel") {
        // The dialog has been asked by now, so this waits for the export to end, not for it to
        // begin. Settling afterwards gives a toast the chance to appear before its absence is
        // checked.
        QTRY_VERIFY(!h.page()->isExporting());
        h.frame->settle();
        QCOMPARE(toastText(&h.frame->window), QString());
        QVERIFY(!QFile::exists(path));
        return;
    }
    // The toast tells that the file has been saved, so it is waited for before the file is opened.
    QTRY_COMPARE(toastText(&h.frame->window), u"Exported VUV_Feb2024.xlsx"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An .xlsx file is a zip archive, and the names of its sheets stand in this part.
    const QByteArray workbook = XlsxParts(file.readAll()).part(u"xl/workbook.xml"_s);
    QVERIFY(workbook.contains(R"(name="Attendance")"));
    QVERIFY(workbook.contains(R"(name="Times")"));
}

// The row's name is also the picture's name, so renaming a row needs its reference picture renamed
// too.
void tst_AttendanceMonth::renders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("picture");
    QTest::newRow("month-1280-light") << 1280 << false << true;
    QTest::newRow("month-1280-dark") << 1280 << true << true;
    QTest::newRow("month-400-light") << 400 << false << true;
    // Facts only: the narrowest window in both themes, and the widest.
    QTest::newRow("month-360-light") << 360 << false << false;
    QTest::newRow("month-360-dark") << 360 << true << false;
    QTest::newRow("month-1920-dark") << 1920 << true << false;
}

void tst_AttendanceMonth::renders()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(bool, picture);
    // Set before the page is built. The theme is shared by the whole program, so the test puts
    // light back when it is done.
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AttendanceHarness h(QDate(2024, 2, 20));
    MonthView *view = openMonthly(h, february(), width, 820);
    QVERIFY(view);
    QTRY_VERIFY(view->grid()->table()->isVisible());
    h.stage.clock.advance(1000); // the tab's fill slides over
    h.frame->settle();
    // The first settle lets animations begin and this runs them to their end; the second lets the
    // page take in the result. Otherwise a picture could catch something halfway.
    finishMotion();
    h.frame->settle();
    if (picture)
        VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), *h.page());
    // Texts whole and legible. The grid's day columns scroll inside the
    // frozen table, so they may run past the window's edge.
    const QStringList faults = cutTexts(h.frame->window, h.page(), true) +
                               faintTexts(h.frame->window, h.page(), h.frame->window.grab().toImage());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    VUV_VERIFY_NOTHING_SPILLS(h.page());
    // Stacked on a phone, the export button lines up with the stepper above it.
    if (width < 600) {
        // Both positions are taken in the toolbar's coordinates, since x() alone is relative to
        // each widget's own parent.
        AttendanceToolbar *toolbar = h.page()->toolbar();
        QCOMPARE(toolbar->exportButton()->mapTo(toolbar, QPoint()).x(),
                 toolbar->stepper()->mapTo(toolbar, QPoint()).x());
    }
    // The counts at the far end of the scroll come into view whole.
    QScrollBar *bar = view->grid()->table()->horizontalScrollBar();
    if (width >= 1920) { // the whole month fits: nothing to scroll
        QCOMPARE(bar->maximum(), 0);
        // This early return skips the reset at the end of the test, so it needs its own.
        theme().setAppearance(Appearance::light);
        return;
    }
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    h.frame->settle();
    // Scrolling moves widgets, so what fitted at the left end is checked again at the right end.
    VUV_VERIFY_NOTHING_SPILLS(h.page());
    theme().setAppearance(Appearance::light);
}

// The grid by keyboard alone: Tab reaches its body, Right brings the month's
// last day (and the counts after it) into view, Left takes it back, and the
// arrows move the current row.
void tst_AttendanceMonth::lastDayByKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("lastDayShown");
    QTest::addColumn<int>("currentRow");
    // From day 1 it takes 28 steps to reach day 29. The presses beyond that must not move the row
    // or lose the last day from view.
    QTest::newRow("1280, right to the end") << 1280 << QList<int>(50, Qt::Key_Right) << true << 0;
    QTest::newRow("360, right to the end") << 360 << QList<int>(50, Qt::Key_Right) << true << 0;
    QTest::newRow("360, right and back") << 360 << QList<int>(50, Qt::Key_Right) + QList<int>(50, Qt::Key_Left) << false
                                         << 0;
    // Ctrl+End goes to row 5 and Up to row 4, which shows that the steps to the right keep to the
    // row they start in.
    QTest::newRow("360, last row then right")
        << 360 << QList<int>{int(Qt::ControlModifier) | Qt::Key_End, Qt::Key_Up} + QList<int>(50, Qt::Key_Right) << true
        << 4;
}

void tst_AttendanceMonth::lastDayByKeyboard()
{
    QFETCH(int, width);
    QFETCH(QList<int>, keys);
    QFETCH(bool, lastDayShown);
    QFETCH(int, currentRow);
    AttendanceHarness h(QDate(2024, 2, 20));
    MonthView *view = openMonthly(h, february(), width, 820);
    QVERIFY(view);
    QTRY_VERIFY(view->grid()->table()->isVisible());
    h.frame->window.activateWindow();
    // Without an active window there is no focus widget, and tabTo() could not tell when it has
    // arrived.
    QVERIFY(QTest::qWaitForWindowActive(&h.frame->window));
    FrozenTable *table = view->grid()->table();
    QWidget *body = table->body();
    QVERIFY(tabTo(h.frame->window, body));
    for (int key : keys)
        press(body, key);
    h.frame->settle();
    // Day 29, the last of February 2024, whole inside the body's view.
    const QRect cells = table->scrollRect(currentRow);
    // Day 29 starts 28 day widths from the left edge of the scrolled part.
    const QRect lastDay(cells.left() + 28 * MonthGrid::dayWidth, cells.top(), MonthGrid::dayWidth, cells.height());
    // Compared with the expected flag because one row expects false: after going back left in a
    // 360 wide window, the last day has to be out of view.
    QCOMPARE(body->rect().contains(lastDay), lastDayShown);
    QCOMPARE(table->currentRow(), currentRow);
    // The header is scrolled apart from the body, so a difference here would put the day numbers
    // over the wrong columns.
    QCOMPARE(table->headerOffset(), table->horizontalOffset());
}

// The grid by keyboard, day by day: the arrows move a current day, which is
// scrolled into view and ringed, and told both on the line under the grid and
// to a screen reader as the focused cell; Return and Space do what a click
// does on this read-only grid (nothing); the line goes with the focus.
void tst_AttendanceMonth::currentDayByKeyboard_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("detail");
    // Kept as an int so that it can be combined with a key in a QList<int>; press() takes the two
    // apart again.
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("1280, first visit: day 1")
        << QSize(1280, 820) << QList<int>{} << 0 << 1 << u"Asha Verma · 1 Feb · Present · 09:30–18:30"_s;
    // Two steps right lead from day 1 to day 3 and one down to Rohan's row. The two keys after
    // that must leave both as they are.
    QTest::newRow("1280, right, down; Return and Space change nothing")
        << QSize(1280, 820) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space}
        << 1 << 3 << u"Rohan Mehta · 3 Feb · not marked"_s;
    // Seven steps right reach day 8. Down and Up change the row and come back to the same day.
    QTest::newRow("1280, up keeps the day")
        << QSize(1280, 820) << QList<int>(7, Qt::Key_Right) + QList<int>{Qt::Key_Down, Qt::Key_Up} << 0 << 8
        << u"Asha Verma · 8 Feb · Present · 09:30–?"_s;
    QTest::newRow("360, End: the last day")
        << QSize(360, 820) << QList<int>{Qt::Key_End} << 0 << 29 << u"Asha Verma · 29 Feb · not marked yet"_s;
    QTest::newRow("360, End, Home") << QSize(360, 820) << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 1
                                    << u"Asha Verma · 1 Feb · Present · 09:30–18:30"_s;
    QTest::newRow("360, right past the last day stays on it")
        << QSize(360, 820) << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Right} << 0 << 29
        << u"Asha Verma · 29 Feb · not marked yet"_s;
    QTest::newRow("360, left of the first day stays on it")
        << QSize(360, 820) << QList<int>{Qt::Key_Left} << 0 << 1 << u"Asha Verma · 1 Feb · Present · 09:30–18:30"_s;
    QTest::newRow("360, Ctrl+End: the last row's last day")
        << QSize(360, 820) << QList<int>{ctrl | Qt::Key_End} << 5 << 29 << u"Vikram Shah · 29 Feb · not marked yet"_s;
    // From row 5, day 29, Down has nowhere to go, and Left then gives day 28. That Left shows the
    // keys still work at the edge.
    QTest::newRow("360, down past the last row stays on it")
        << QSize(360, 820) << QList<int>{ctrl | Qt::Key_End, Qt::Key_Down, Qt::Key_Left} << 5 << 28
        << u"Vikram Shah · 28 Feb · not marked yet"_s;
    QTest::newRow("360, Ctrl+Home") << QSize(360, 820) << QList<int>{ctrl | Qt::Key_End, ctrl | Qt::Key_Home} << 0 << 1
                                    << u"Asha Verma · 1 Feb · Present · 09:30–18:30"_s;
    // Right makes day 2 current. The six rows fit in one page step, so Page Down lands on the last
    // of them, row 5.
    QTest::newRow("360, Page Down keeps the day") << QSize(360, 820) << QList<int>{Qt::Key_Right, Qt::Key_PageDown} << 5
                                                  << 2 << u"Vikram Shah · 2 Feb · not marked"_s;
    // A short window: the page scrolls so that the line shows under the day.
    QTest::newRow("360 × 420, Ctrl+End") << QSize(360, 420) << QList<int>{ctrl | Qt::Key_End} << 5 << 29
                                         << u"Vikram Shah · 29 Feb · not marked yet"_s;
}

void tst_AttendanceMonth::currentDayByKeyboard()
{
    QFETCH(QSize, window);
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(int, day);
    QFETCH(QString, detail);
    AttendanceHarness h(QDate(2024, 2, 20));
    MonthView *view = openMonthly(h, february(), window.width(), window.height());
    QVERIFY(view);
    QTRY_VERIFY(view->grid()->table()->isVisible());
    h.frame->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.frame->window));
    MonthGrid *grid = view->grid();
    FrozenTable *table = grid->table();
    QWidget *body = table->body();
    // The line belongs to the keyboard focus, so it must be hidden until Tab reaches the body.
    QVERIFY(!grid->detailLine()->isVisible());
    QVERIFY(tabTo(h.frame->window, body));
    for (int key : keys)
        press(body, key);
    h.frame->settle();
    QCOMPARE(QApplication::focusWidget(), body);
    QCOMPARE(table->currentRow(), row);
    // Parts count from 0 and days from 1, so day 29 is part 28.
    QCOMPARE(table->currentPart(), day - 1);
    QCOMPARE(grid->detailAt(row, day), detail);

    // To the eye: the day whole in the body's view, right of the names, and
    // the line under the grid telling it, in the page's view too.
    const QRect box = dayBox(table, row, day);
    // Lying inside the body is not enough: the frozen names cover its left edge, and a day could
    // be hidden beneath them. The allowed area therefore starts at frozenWidth.
    QVERIFY2(
        QRect(MonthGrid::frozenWidth, 0, body->width() - MonthGrid::frozenWidth, body->height()).contains(box),
        qPrintable(u"day box %1,%2 %3×%4 out of view"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    VuvLabel *line = grid->detailLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), detail);
    QCOMPARE(line->shownText(), detail);
    QScrollArea *page = nullptr;
    // Climbs to the nearest scroll area around the grid, which is the page's own and not the
    // table's.
    for (QWidget *w = grid->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    QVERIFY(page);
    // The viewport, the line and the body have different parents, so all three are brought into
    // the window's coordinates to be compared.
    const QRect seen(page->viewport()->mapTo(&h.frame->window, QPoint()), page->viewport()->size());
    QVERIFY(seen.contains(QRect(line->mapTo(&h.frame->window, QPoint()), line->size())));
    QVERIFY(seen.contains(QRect(body->mapTo(&h.frame->window, box.topLeft()), box.size())));
    QCOMPARE(table->headerOffset(), table->horizontalOffset());

    // To a screen reader: the body's focused child is that day, named as the line.
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(body)->focusChild();
    QVERIFY(said);
    QCOMPARE(said->role(), QAccessible::Cell);
    QCOMPARE(said->text(QAccessible::Name), detail);
    QVERIFY(said->state().focused);
    QVERIFY(said->state().focusable);
    // Accessible rectangles are in screen coordinates, so the box is mapped to global ones.
    QCOMPARE(said->rect(), QRect(body->mapToGlobal(box.topLeft()), box.size()));

    // The ring: what the focus adds to the body lies on that day alone.
    const QImage ringed = body->grab().toImage().convertToFormat(QImage::Format_RGB32);
    body->clearFocus();
    h.frame->settle();
    const QImage plain = body->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loop below reads both pictures at the same points, so they have to be equally large.
    QCOMPARE(ringed.size(), plain.size());
    int changed = 0;
    QRect where;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (ringed.pixel(x, y) != plain.pixel(x, y)) {
                // `where` grows to the smallest rectangle that holds every changed pixel.
                ++changed;
                where |= QRect(x, y, 1, 1);
            }
    // Guards against a missing ring. The floor is below the 68 pixels that a line one pixel wide
    // down both sides of a 34 pixel high box would change.
    QVERIFY2(changed >= 60, qPrintable(QString::number(changed)));
    const QRect rowBox = table->scrollRect(row);
    // The ring may reach 2 pixels beyond the day's box, but not above or below its row, where it
    // would run into a neighbour. Picture pixels are set against widget coordinates here, which
    // fits a device pixel ratio of 1.
    QVERIFY(box.adjusted(-2, -2, 2, 2).contains(where));
    QVERIFY(where.top() >= rowBox.top() && where.bottom() <= rowBox.bottom());
    // Without the focus the line is gone.
    QVERIFY(!line->isVisible());
}

// A click puts the current day where it was clicked, without the ring or the
// line (the pointer needs neither); the next key goes on from there.
void tst_AttendanceMonth::clickedDayIsWhereKeysGoOn()
{
    AttendanceHarness h(QDate(2024, 2, 20));
    MonthView *view = openMonthly(h, february(), 1280, 820);
    QVERIFY(view);
    QTRY_VERIFY(view->grid()->table()->isVisible());
    h.frame->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.frame->window));
    MonthGrid *grid = view->grid();
    FrozenTable *table = grid->table();
    QWidget *body = table->body();
    // Row 2 is Priya Nair. The 10th is far enough from day 1 to show that the click, and not the
    // first visit's default, set the current day.
    QTest::mouseClick(body, Qt::LeftButton, {}, dayBox(table, 2, 10).center());
    h.frame->settle();
    QCOMPARE(QApplication::focusWidget(), body);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->currentPart(), 9);
    QVERIFY(!table->isFocusShown());
    QVERIFY(!grid->detailLine()->isVisible());
    // Goes from day 10 to day 11. Had the click not moved the current day, the line would tell of
    // day 2.
    QTest::keyClick(body, Qt::Key_Right);
    h.frame->settle();
    QVERIFY(table->isFocusShown());
    QVERIFY(grid->detailLine()->isVisible());
    QCOMPARE(grid->detailLine()->text(), u"Priya Nair · 11 Feb · not marked"_s);
}

// The class is declared in a .cpp file, so the meta-object code that moc makes for Q_OBJECT is
// included here, after the class.
QTEST_MAIN(tst_AttendanceMonth)
#include "tst_attendance_month.moc"
