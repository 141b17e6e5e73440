/*
 * Drives the popup menu and the date and time pickers with synthetic keys, clicks and
 * screen-reader calls, then checks what they answer, where they stand and what they report. init()
 * gives each test a fresh stage and an active window, and cleanup() takes both down again. Most
 * picker tests open the dialog through showDatePicker() or showTimePicker(), wait until it can be
 * found in the window, act on it, and then await the returned task for the answer. An empty
 * optional stands for a dismissed dialog. Other tests build a menu or a picker directly, where
 * geometry or single keys matter more than the answer.
 */
#include "AsyncTest.h"
#include "ManualAnimationDriver.h"
#include "QuietStage.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/TimePicker.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vuv;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row, with init() and cleanup() around every row.
class tst_UiPickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }
    void init();
    void cleanup();

    void menuPlacement_data();
    void menuPlacement();
    void menuShowsWholeRows();
    void menuKeys();
    void menuScrollsBeyondMaximum();
    void menuTakesNoSecondClickOfItsOpening_data();
    void menuTakesNoSecondClickOfItsOpening();

    void dateRanges_data();
    void dateRanges();
    void dateOutOfRangeInitial_data();
    void dateOutOfRangeInitial();
    void dateAnswers_data();
    void dateAnswers();
    void dateWeeksStartOnMonday();
    void dateTabGoesRoundTheGrid_data();
    void dateTabGoesRoundTheGrid();

    void timeAnswers_data();
    void timeAnswers();
    void dateDayIsAFocusedCell();
    void timePartsAreSpinBoxes();
    void pickersKeepTheirMargins_data();
    void pickersKeepTheirMargins();

private:
    // Null as long as no such picker is in the window, so tests wait on it both for a dialog to
    // appear and for it to be gone. It returns a single match, so a test should have one picker of
    // a kind open at a time.
    DatePicker *datePicker() const { return m_window->findChild<DatePicker *>(); }
    TimePicker *timePicker() const { return m_window->findChild<TimePicker *>(); }
    void clickScrim();

    // Must outlive the window's widgets, so cleanup() resets it last. Its clock moves by hand,
    // which lets a test choose the time between two clicks.
    std::unique_ptr<test::QuietStage> m_stage; // today is 14 March 2025
    QWidget *m_window = nullptr;
};

// The stage comes first, so that every widget of the test is made while it is in place. The window
// has to be active, not just visible: QApplication::focusWidget() is null without an active
// window, and many tests send their keys there.
void tst_UiPickers::init()
{
    m_stage = std::make_unique<test::QuietStage>();
    m_window = new QWidget;
    m_window->resize(900, 720);
    // The parent argument installs the layout, and the window owns it from then on.
    new QVBoxLayout(m_window);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// The order matters: the window takes its child widgets with it, then the pending deleteLater()
// calls are carried out, and only then does the stage go. With the stage reset earlier, widgets
// would still be destroyed after it.
void tst_UiPickers::cleanup()
{
    delete m_window;
    m_window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_stage.reset();
}

// Clicks near the window's corner, outside a centred picker. A failing QVERIFY here leaves only
// this helper; the calling test carries on with the failure recorded.
void tst_UiPickers::clickScrim()
{
    // childAt() gives the topmost child at that point. The window has no content of its own there,
    // so a non-null result is something laid over it.
    QWidget *under = m_window->childAt(QPoint(5, 5));
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_window, QPoint(5, 5)));
}

void tst_UiPickers::menuPlacement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("menu");
    QTest::addColumn<QRect>("window"); // on a 1000 × 800 screen; none: the screen's
    QTest::addColumn<QRect>("expected");
    // Directly under the anchor: 100 + 44 gives the top at 144.
    QTest::newRow("below") << QRect(100, 100, 240, 44) << QSize(240, 200) << QRect() << QRect(100, 144, 240, 200);
    // Below would end at 700 + 44 + 200 = 944, past the screen's 800, so the menu's foot meets the
    // anchor's top: 700 - 200 = 500.
    QTest::newRow("above without room below")
        << QRect(100, 700, 240, 44) << QSize(240, 200) << QRect() << QRect(100, 500, 240, 200);
    // Starting at 900 the menu would reach 1140, so it is pushed left to 1000 - 240 = 760.
    QTest::newRow("kept inside on the right")
        << QRect(900, 100, 200, 44) << QSize(240, 100) << QRect() << QRect(760, 144, 240, 100);
    // A ⋮ at the right of a window that does not fill the screen.
    QTest::newRow("ends at its anchor's right, inside the window")
        << QRect(540, 20, 48, 48) << QSize(220, 100) << QRect(0, 0, 600, 700) << QRect(368, 68, 220, 100);
    // Ending at the anchor's right would start it at 168 - 220 = -52, so the window's left edge at
    // 100 wins. The menu is wider than this window and still runs past its right side.
    QTest::newRow("inside the window's left side")
        << QRect(120, 20, 48, 48) << QSize(220, 100) << QRect(100, 0, 200, 700) << QRect(100, 68, 220, 100);
    // 100 + 220 = 320 stays below 600, so being given a window does not by itself move the menu to
    // the anchor's right edge.
    QTest::newRow("a window wide enough leaves it under its anchor")
        << QRect(100, 20, 48, 48) << QSize(220, 100) << QRect(0, 0, 600, 700) << QRect(100, 68, 220, 100);
    // A row's ⋮ at a window's foot and right, with the screen's room below.
    QTest::newRow("above and leftwards from a window's corner")
        << QRect(540, 640, 40, 40) << QSize(180, 112) << QRect(0, 0, 600, 700) << QRect(400, 528, 180, 112);
    // Below would end at 60 + 40 + 150 = 250 of 200, and above would start at 60 - 150 = -90. The
    // menu then covers its anchor and ends at the window's foot: 200 - 150 = 50.
    QTest::newRow("over its anchor when the window has no room either way")
        << QRect(20, 60, 40, 40) << QSize(180, 150) << QRect(0, 0, 600, 200) << QRect(20, 50, 180, 150);
}

// placement() gets the screen as a plain rectangle, so the outcome does not depend on the display
// the tests run on.
void tst_UiPickers::menuPlacement()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, menu);
    QFETCH(QRect, window);
    QFETCH(QRect, expected);
    QCOMPARE(PopupMenu::placement(anchor, menu, QRect(0, 0, 1000, 800), window), expected);
}

// A long list opened on an entry far down shows whole rows only: none
// half hidden at its top or bottom, the current one among them.
void tst_UiPickers::menuShowsWholeRows()
{
    auto *anchor = new QWidget(m_window);
    anchor->setGeometry(20, 20, 200, 44);
    anchor->show();
    QList<PopupMenu::Entry> entries;
    // Fourteen entries are more than the eight rows that fit under the height cap, so the list has
    // to scroll. Entry 10 is the current one and lies beyond the first eight.
    for (int i = 0; i < 14; ++i)
        entries.append({u"Column role %1"_s.arg(i), i == 10});
    // A guarded pointer, because a menu can delete itself after it closes.
    QPointer<PopupMenu> menu = new PopupMenu(entries, anchor);
    menu->popup(anchor);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->highlighted(), 10);
    QVERIFY(menu->height() <= PopupMenu::maxHeight);
    // The strip in which rows may show: the menu without its padding at the top and bottom.
    const QRect inside = menu->rect().adjusted(0, PopupMenu::verticalPadding, 0, -PopupMenu::verticalPadding);
    // As opened, then one down and ten up: through the top of the list.
    for (int step = 0; step <= 11; ++step) {
        // Step 0 checks the menu as it opened. Step 1 moves the highlight from 10 to 11, and the
        // ten steps after it bring it up to 1, which forces the list to scroll back.
        if (step > 0)
            QTest::keyClick(menu, step == 1 ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(inside.contains(menu->entryRect(menu->highlighted())));
        // A row passes when it is wholly outside the strip or wholly inside it; one that is cut by
        // an edge fails and is reported with its position.
        for (int i = 0; i < menu->count(); ++i) {
            const QRect row = menu->entryRect(i);
            QVERIFY2(
                !row.intersects(inside) || inside.contains(row),
                qPrintable(u"entry %1 at %2..%3 of %4"_s.arg(i).arg(row.top()).arg(row.bottom()).arg(menu->height())));
        }
    }
    menu->close();
}

// Three menus in turn on one anchor, for the three ways a menu ends: Enter, Escape and a click.
// The callback writes the chosen index, and -1 means that nothing was chosen.
void tst_UiPickers::menuKeys()
{
    auto *anchor = new QWidget(m_window);
    anchor->setGeometry(20, 20, 200, 44);
    anchor->show();

    // Down twice from the current entry, Enter chooses it.
    int chosen = -1;
    // The second entry is flagged as current, so the highlight starts at 1 and not at the top.
    QPointer<PopupMenu> menu = new PopupMenu({{u"Admin"_s}, {u"HR"_s, true}, {u"Employee"_s}, {u"Intern"_s}}, anchor);
    menu->setOnChosen([&chosen](int i) { chosen = i; });
    menu->popup(anchor);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->highlighted(), 1);
    QVERIFY(menu->width() >= 200); // never narrower than its anchor
    // Four rows are below the cap, so the height is exactly the rows plus the padding on both
    // sides.
    QCOMPARE(menu->height(), 4 * PopupMenu::rowHeight + 2 * PopupMenu::verticalPadding);
    // Compared in screen coordinates, because the popup's geometry is not relative to the test
    // window.
    QVERIFY(menu->geometry().top() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());
    // The highlight goes 2, 3 and stays at 3. If it wrapped round to the top, Return would choose
    // 0.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down); // stops at the last entry
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(chosen, 3);
    // The guarded pointer turns null once the menu is destroyed, which may take a turn of the
    // event loop, hence the retrying check.
    QTRY_VERIFY(!menu);

    // Escape dismisses: no choice, a dismissed signal.
    chosen = -1;
    menu = new PopupMenu({{u"Admin"_s}, {u"HR"_s}}, anchor);
    menu->setOnChosen([&chosen](int i) { chosen = i; });
    // The spy has to be connected before popup(), so that no signal is missed. It keeps its
    // records after the menu is gone, so the count can be read at the end.
    QSignalSpy dismissed(menu.data(), &PopupMenu::dismissed);
    menu->popup(anchor);
    QTRY_VERIFY(menu->isVisible());
    // Moves the highlight first, to show that a highlighted entry is not taken as a choice when
    // Escape follows.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu);
    QCOMPARE(chosen, -1);
    QCOMPARE(dismissed.size(), 1);

    // A click chooses the entry under the pointer.
    menu = new PopupMenu({{u"Admin"_s}, {u"HR"_s}}, anchor);
    menu->setOnChosen([&chosen](int i) { chosen = i; });
    menu->popup(anchor);
    QTRY_VERIFY(menu->isVisible());
    // entryRect() is in the menu's own coordinates, as mouseClick() expects. The variable still
    // holds -1 from the dismissed menu, so a 1 can only come from this click.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(1).center());
    QCOMPARE(chosen, 1);
}

// The interval is read from the platform's style hints, so the rows hold whatever it is set to.
// They fix the boundary exactly: one millisecond short of the interval is still refused (-1), the
// full interval is accepted and chooses entry 0.
void tst_UiPickers::menuTakesNoSecondClickOfItsOpening_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("chosen");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("second click of the double click") << interval / 2 << -1;
    QTest::newRow("just inside the interval") << interval - 1 << -1;
    QTest::newRow("a deliberate click after it") << interval << 0;
}

// A button whose click opens a menu right under the pointer (as one near the
// screen's edge does): the second click of that double click lands on an
// entry and must not choose it; a click after the interval does.
void tst_UiPickers::menuTakesNoSecondClickOfItsOpening()
{
    QFETCH(int, gapMs);
    QFETCH(int, chosen);
    auto *anchor = new VuvButton(u"Role"_s, VuvButtonVariant::secondary, VuvButtonSize::small, m_window);
    anchor->setGeometry(20, 20, 200, 44);
    anchor->show();
    // Kept as a screen position, since the button and the menu each have coordinates of their own.
    const QPoint at = anchor->mapToGlobal(anchor->rect().center());
    int picked = -1;
    QPointer<PopupMenu> menu;
    // The handler captures locals by reference, so the button may only be pressed while this
    // function is running.
    anchor->setOnPressed([&] {
        menu = new PopupMenu({{u"Admin"_s}, {u"HR"_s}}, anchor);
        menu->setOnChosen([&picked](int i) { picked = i; });
        // popup() places the menu by its anchor, so the move has to come after it. Subtracting the
        // centre of entry 0 puts that entry exactly under the click point.
        menu->popup(anchor);
        // The first entry under the pointer.
        menu->move(at - menu->entryRect(0).center());
    });
    // One second past the last simulated mouse event, so that clicks of an earlier row or test
    // cannot pair up with this one.
    const int start = QTest::lastMouseTimestamp + 1000;
    QTest::lastMouseTimestamp = start;
    QTest::mouseClick(anchor, Qt::LeftButton, {}, anchor->rect().center());
    QTRY_VERIFY(menu && menu->isVisible());
    // Two times have to agree: the stage's clock, advanced here, and the timestamp carried by the
    // mouse events, set below. The timestamp is assigned from the start value and not added to, so
    // whatever the first click added to it does not count.
    m_stage->clock.advance(gapMs);
    // The click's own times: pressed and released where the first one was.
    QTest::lastMouseTimestamp = start + gapMs;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->mapFromGlobal(at));
    QCOMPARE(picked, chosen);
    // A click that chose an entry may already have closed and destroyed the menu; a refused click
    // leaves it open.
    if (menu)
        menu->close();
}

// The menu is never shown: a size taken from sizeHint() is enough to lay out its rows. It lives on
// the stack and is destroyed before cleanup() deletes its parent window.
void tst_UiPickers::menuScrollsBeyondMaximum()
{
    QList<PopupMenu::Entry> entries;
    for (int i = 0; i < 20; ++i)
        entries.append({u"Entry %1"_s.arg(i)});
    PopupMenu menu(entries, m_window);
    menu.resize(menu.sizeHint());
    // As many whole rows as the cap holds.
    QCOMPARE(menu.height(), 8 * PopupMenu::rowHeight + 2 * PopupMenu::verticalPadding);
    QVERIFY(menu.height() <= PopupMenu::maxHeight);
    // Highlighting must scroll the entry into view. entryRect() already takes the scrolling into
    // account, so entry 19 has to lie between 0 and the menu's height, although only eight rows
    // fit.
    menu.setHighlighted(19);
    QVERIFY(menu.scrollOffset() > 0);
    QVERIFY(menu.entryRect(19).bottom() < menu.height());
    QVERIFY(menu.entryRect(19).top() >= 0);
}

// Every first day is the 1st of a month, which dateRanges() relies on when it compares the shown
// month with the first day and expects the day before to have no cell. The last days cover both a
// mid-month end and a month's end.
void tst_UiPickers::dateRanges_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Today is 14 March 2025.
    QTest::newRow("inbox: two years back to today") << QDate(2023, 1, 1) << QDate(2025, 3, 14);
    QTest::newRow("attendance: three years back to today") << QDate(2022, 1, 1) << QDate(2025, 3, 14);
    QTest::newRow("profile: 1990 to two years on") << QDate(1990, 1, 1) << QDate(2027, 12, 31);
    QTest::newRow("holidays: FY around 2024-25") << QDate(2023, 4, 1) << QDate(2026, 3, 31);
}

// Walks one picker to both ends of its range and checks that arrows, keys and clicks stop there.
// The picker is built directly, without the dialog around it, so it has to be given its size
// before dayRect() is of use.
void tst_UiPickers::dateRanges()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    DatePicker picker(last, first, last, m_window);
    picker.resize(picker.sizeHint());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    // At the end of the range: the next arrow is inert, keys and clicks stop.
    QCOMPARE(picker.selected(), last);
    QVERIFY(!picker.nextButton()->isEnabled());
    // Each of these keys would lead to a later day or leave the selection where it is; at the last
    // day all of them must leave it unchanged.
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End})
        QTest::keyClick(&picker, Qt::Key(key));
    QCOMPARE(picker.selected(), last);
    QCOMPARE(picker.shownMonth(), QDate(last.year(), last.month(), 1));
    const QDate after = last.addDays(1);
    // With 14 March as the last day, the 15th has a cell in the shown month and clicking it must
    // do nothing. After 31 December or 31 March the next day is in another month, so there is
    // nothing to click.
    if (after.month() == last.month()) {
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(after).center());
        QCOMPARE(picker.selected(), last);
    }
    // Steps back one day first, so that the click on the last day has something to change.
    picker.select(last.addDays(-1));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(last).center());
    QCOMPARE(picker.selected(), last); // an allowed day is taken by a click

    // At the start likewise.
    picker.select(first.addDays(-40));
    // Forty days before the range is brought to its first day instead of being refused.
    QCOMPARE(picker.selected(), first);
    QVERIFY(!picker.previousButton()->isEnabled());
    QVERIFY(picker.nextButton()->isEnabled());
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home})
        QTest::keyClick(&picker, Qt::Key(key));
    QCOMPARE(picker.selected(), first);
    const QDate before = first.addDays(-1);
    QVERIFY(picker.dayRect(before).isEmpty()); // the 1st: the day before is in another month
    // The button is disabled here, so the click must not turn the page.
    QTest::mouseClick(picker.previousButton(), Qt::LeftButton);
    QCOMPARE(picker.shownMonth(), first);

    // Page Down walks the months and stays inside the range.
    QSignalSpy answered(&picker, &DatePicker::answered);
    // One month on, same day: from 1 January 2023 to 1 February 2023.
    QTest::keyClick(&picker, Qt::Key_PageDown);
    QCOMPARE(picker.selected(), first.addMonths(1));
    QTest::keyClick(&picker, Qt::Key_Return);
    QCOMPARE(answered.size(), 1);
    // The first argument of the first emission. The signal carries an optional, so the value has
    // to be unpacked as exactly that type.
    QCOMPARE(answered[0][0].value<std::optional<QDate>>(), std::optional<QDate>(first.addMonths(1)));
}

// The range is fixed at 1 April 2023 to 31 March 2026, and a start outside it moves to the nearer
// end.
void tst_UiPickers::dateOutOfRangeInitial_data()
{
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("opens");
    QTest::newRow("after the range") << QDate(2027, 5, 2) << QDate(2026, 3, 31);
    QTest::newRow("before the range") << QDate(2020, 5, 2) << QDate(2023, 4, 1);
    QTest::newRow("inside") << QDate(2024, 11, 5) << QDate(2024, 11, 5);
    // An invalid QDate opens on the first day of the range.
    QTest::newRow("none given") << QDate() << QDate(2023, 4, 1);
}

void tst_UiPickers::dateOutOfRangeInitial()
{
    QFETCH(QDate, initial);
    QFETCH(QDate, opens);
    auto task = showDatePicker(m_window, initial, QDate(2023, 4, 1), QDate(2026, 3, 31));
    QTRY_VERIFY(datePicker() && datePicker()->isVisible());
    QCOMPARE(datePicker()->selected(), opens);
    QCOMPARE(datePicker()->shownMonth(), QDate(opens.year(), opens.month(), 1));
    // Return with no other key answers with the day the picker opened on, so the corrected date is
    // also what the caller gets.
    QTest::keyClick(datePicker(), Qt::Key_Return);
    QCOMPARE(test::await(std::move(task)), std::optional<QDate>(opens));
}

// Three ways of dismissing give an empty optional, two ways of accepting give a day.
void tst_UiPickers::dateAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<std::optional<QDate>>("answer");
    QTest::newRow("escape") << u"escape"_s << std::optional<QDate>();
    QTest::newRow("scrim") << u"scrim"_s << std::optional<QDate>();
    QTest::newRow("cancel") << u"cancel"_s << std::optional<QDate>();
    QTest::newRow("enter after a key") << u"enter"_s << std::optional<QDate>(QDate(2025, 3, 13));
    QTest::newRow("click a day, then OK") << u"click"_s << std::optional<QDate>(QDate(2025, 3, 3));
}

void tst_UiPickers::dateAnswers()
{
    QFETCH(QString, how);
    QFETCH(std::optional<QDate>, answer);
    auto task = showDatePicker(m_window, QDate(2025, 3, 14), QDate(2023, 1, 1), QDate(2025, 3, 14));
    QTRY_VERIFY(datePicker() && datePicker()->isVisible());
    DatePicker *picker = datePicker();
    // The picker itself has the focus on opening, so keys work without a click first.
    QCOMPARE(QApplication::focusWidget(), picker);
    if (how == u"escape") {
        QTest::keyClick(picker, Qt::Key_Escape);
    } else if (how == u"scrim") {
        clickScrim();
    } else if (how == u"cancel") {
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    } else if (how == u"enter") {
        // Left moves from the 14th to the 13th, so the answer shows that the key was taken and not
        // just the initial day returned.
        QTest::keyClick(picker, Qt::Key_Left);
        QTest::keyClick(picker, Qt::Key_Enter);
    } else {
        // A click on a day only selects it; the answer is given by OK.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->dayRect(QDate(2025, 3, 3)).center());
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    }
    QCOMPARE(test::await(std::move(task)), answer);
    // The task can finish before the widget is destroyed, so this waits for the dialog to be gone.
    QTRY_VERIFY(!datePicker());
}

void tst_UiPickers::pickersKeepTheirMargins_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("date");
    // Three widths for each of the two pickers, six rows in all.
    for (const int width : {360, 400, 1280})
        for (const bool date : {true, false})
            QTest::addRow("%s, %d", date ? "date" : "time", width) << width << date;
}

// A picker stands in the middle of the window with at least the 12 px the
// other dialogs keep on either side, also in a phone-wide window.
void tst_UiPickers::pickersKeepTheirMargins()
{
    QFETCH(int, width);
    QFETCH(bool, date);
    // Resized before the picker opens, and the events are processed so that it opens in a window
    // which already has this width.
    m_window->resize(width, 720);
    QCoreApplication::processEvents();
    // Only one of the two tasks is started, yet both have to outlive the branches below because
    // they are awaited at the end; the optionals allow for that.
    std::optional<QCoro::Task<std::optional<QDate>>> dateTask;
    std::optional<QCoro::Task<std::optional<int>>> timeTask;
    if (date) {
        dateTask = showDatePicker(m_window, QDate(2025, 3, 14), QDate(2023, 1, 1), QDate(2025, 3, 14));
        QTRY_VERIFY(datePicker() && datePicker()->isVisible());
    } else {
        timeTask = showTimePicker(m_window, 9 * 60 + 30);
        QTRY_VERIFY(timePicker() && timePicker()->isVisible());
    }
    QWidget *panel = date ? static_cast<QWidget *>(datePicker()) : timePicker();
    // Measured only once the opening motion is done; before that the panel may not stand in its
    // final place.
    test::finishMotion();
    const QRect box(panel->mapTo(m_window, QPoint(0, 0)), panel->size());
    const int left = box.left();
    // QRect::right() is the last pixel inside, hence the 1. A panel 336 px wide at 12 in a 360 px
    // window has its right at 347, which leaves 360 - 1 - 347 = 12.
    const int right = m_window->width() - 1 - box.right();
    // Keeps a picture of each case in a folder under the working directory. The test does not
    // depend on whether saving works.
    QDir().mkpath(u"png"_s);
    m_window->grab().save(u"png/picker-%1-%2.png"_s.arg(date ? u"date"_s : u"time"_s).arg(width));
    // One pixel of difference is allowed, since an odd remainder cannot be split evenly.
    QVERIFY2(left >= 12 && right >= 12 && std::abs(left - right) <= 1,
             qPrintable(u"%1 px on the left, %2 px on the right"_s.arg(left).arg(right)));
    // Closes whichever picker is open, so that its task can be awaited and comes back empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (dateTask)
        QCOMPARE(test::await(std::move(*dateTask)), std::optional<QDate>());
    if (timeTask)
        QCOMPARE(test::await(std::move(*timeTask)), std::optional<int>());
    QTRY_VERIFY(!datePicker() && !timePicker());
}

void tst_UiPickers::dateTabGoesRoundTheGrid_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
}

// The grid of days is the dialog's own control: Tab goes round the dialog's
// buttons and back to it, and the arrows pick a day from there again.
void tst_UiPickers::dateTabGoesRoundTheGrid()
{
    QFETCH(Qt::Key, key);
    auto task = showDatePicker(m_window, QDate(2025, 3, 14), QDate(2023, 1, 1), QDate(2025, 3, 14));
    QTRY_VERIFY(datePicker() && datePicker()->isVisible());
    DatePicker *picker = datePicker();
    QCOMPARE(QApplication::focusWidget(), picker);
    QList<QWidget *> visited;
    // The picker has the focus at the start, so the empty list is what lets the first press
    // happen. Twelve presses are the limit, so a focus chain that never returns fails the test
    // instead of looping for ever.
    for (int press = 0; press < 12 && (visited.isEmpty() || QApplication::focusWidget() != picker); ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == picker || picker->isAncestorOf(focus)), "Tab left the dialog");
        visited << QApplication::focusWidget();
    }
    // The loop has run at least once, so the list is not empty. A last entry other than the picker
    // means that the limit was reached before the round was complete.
    QCOMPARE(visited.constLast(), picker);
    QVERIFY(visited.contains(picker->okButton()) && visited.contains(picker->cancelButton()));
    QTest::keyClick(picker, Qt::Key_Left);
    QTest::keyClick(picker, Qt::Key_Enter);
    QCOMPARE(test::await(std::move(task)), std::optional<QDate>(QDate(2025, 3, 13)));
}

void tst_UiPickers::dateWeeksStartOnMonday()
{
    DatePicker picker(QDate(2025, 3, 14), QDate(2025, 1, 1), QDate(2025, 12, 31), m_window);
    picker.resize(picker.sizeHint());
    picker.show();
    // 1 March 2025 is a Saturday: the sixth column; Monday 3 March starts the next row in the first.
    const QRect saturday = picker.dayRect(QDate(2025, 3, 1));
    const QRect monday = picker.dayRect(QDate(2025, 3, 3));
    // Only differences between cells are compared, so the header and margins above and beside the
    // grid do not matter.
    QCOMPARE(saturday.left() - monday.left(), 5 * DatePicker::cell);
    QCOMPARE(monday.top() - saturday.top(), DatePicker::cell);
}

// Times are minutes since midnight: 570 is 9:30 AM and 1110 is 6:30 PM. The spaces in the keys are
// for reading only and send nothing. That 30 after a lone 6 reaches the minutes shows that the
// focus moves on by itself once the hour is complete.
void tst_UiPickers::timeAnswers_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<QString>("shown");
    // Keys: digits type, u/d step the focused part, > moves on, a/p set the half of the day.
    QTest::newRow("typed 6:30 PM") << 570 << u"6 30 p"_s << std::optional<int>(1110) << u"6:30 PM"_s;
    // 12 AM counts as hour 0, so the answer is 5 and not 725.
    QTest::newRow("typed 12:05 AM is midnight") << 570 << u"12 05 a"_s << std::optional<int>(5) << u"12:05 AM"_s;
    // No half is typed, so the PM of the initial 1110 stays: 21 * 60 + 45 = 1305.
    QTest::newRow("typed 09 then 45") << 1110 << u"09 45"_s << std::optional<int>(1305) << u"9:45 PM"_s;
    // 690 is 11:30 AM. The step changes the hour alone, from 11 to 12, and leaves AM as it is,
    // which gives 12:30 AM, or 30, and not 750.
    QTest::newRow("hour stepped up past 12") << 690 << u"u"_s << std::optional<int>(30) << u"12:30 AM"_s;
    // One move to the right reaches the minutes, and 30 becomes 29 with the hour unchanged.
    QTest::newRow("minute stepped down wraps") << 1110 << u">d"_s << std::optional<int>(1109) << u"6:29 PM"_s;
    // Two moves reach the half of the day, and stepping it takes off twelve hours: 1110 - 720 =
    // 390.
    QTest::newRow("half of the day toggled") << 1110 << u">>u"_s << std::optional<int>(390) << u"6:30 AM"_s;
    // The typed 6 is shown, but Escape drops it and the answer is empty.
    QTest::newRow("escape") << 1110 << u"6 !"_s << std::optional<int>() << u"6:30 PM"_s;
}

void tst_UiPickers::timeAnswers()
{
    QFETCH(int, initial);
    QFETCH(QString, keys);
    QFETCH(std::optional<int>, answer);
    QFETCH(QString, shown);
    auto task = showTimePicker(m_window, initial);
    QTRY_VERIFY(timePicker() && timePicker()->isVisible());
    TimePicker *picker = timePicker();
    QCOMPARE(QApplication::focusWidget(), picker->partWidget(TimePicker::Part::hour));
    bool escaped = false;
    for (QChar k : keys) {
        // Asked for again at every key, because typing and the right arrow move the focus between
        // the parts.
        QWidget *focus = QApplication::focusWidget();
        if (k.isDigit())
            QTest::keyClick(focus, Qt::Key(Qt::Key_0 + k.digitValue()));
        else if (k == u'u')
            QTest::keyClick(focus, Qt::Key_Up);
        else if (k == u'd')
            QTest::keyClick(focus, Qt::Key_Down);
        else if (k == u'>')
            QTest::keyClick(focus, Qt::Key_Right);
        else if (k == u'a')
            QTest::keyClick(focus, Qt::Key_A);
        else if (k == u'p')
            QTest::keyClick(focus, Qt::Key_P);
        else if (k == u'!') {
            // The text has to be read before Escape, since the picker may not be there afterwards.
            QCOMPARE(u"%1:%2 %3"_s.arg(picker->partText(TimePicker::Part::hour),
                                       picker->partText(TimePicker::Part::minute),
                                       picker->partText(TimePicker::Part::period)),
                     shown);
            QTest::keyClick(focus, Qt::Key_Escape);
            escaped = true;
        }
    }
    // Rows without an Escape are checked once all keys are in, then accepted with Return.
    if (!escaped) {
        QCOMPARE(u"%1:%2 %3"_s.arg(picker->partText(TimePicker::Part::hour), picker->partText(TimePicker::Part::minute),
                                   picker->partText(TimePicker::Part::period)),
                 shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(test::await(std::move(task)), answer);
}

// A reader stands on the day the arrows move: the month is a table whose
// focused child is that day's cell, named with its full date.
void tst_UiPickers::dateDayIsAFocusedCell()
{
    auto task = showDatePicker(m_window, QDate(2025, 3, 14), QDate(2023, 1, 1), QDate(2025, 3, 14));
    QTRY_VERIFY(datePicker() && datePicker()->isVisible());
    DatePicker *picker = datePicker();
    QAccessibleInterface *month = QAccessible::queryAccessibleInterface(picker);
    QVERIFY(month);
    QCOMPARE(month->role(), QAccessible::Table);
    // Returns the cell's name, or a sentence saying which condition failed, so that a mismatch
    // explains itself in the test's output.
    const auto focusedDay = [&]() -> QString {
        QAccessibleInterface *day = month->focusChild();
        if (!day || day->role() != QAccessible::Cell || !day->state().focused || day->state().offscreen)
            return u"no focused day"_s;
        // The same node walking down the tree as asking for the focus.
        if (month->child(month->indexOfChild(day)) != day || day->parent() != month)
            return u"the day is not a child of the month"_s;
        // Accessible rectangles are in screen coordinates, so the picker's area is mapped there
        // before the two are compared.
        if (!day->rect().intersects(QRect(picker->mapToGlobal(QPoint(0, 0)), picker->size())))
            return u"the day is not where it is drawn"_s;
        return day->text(QAccessible::Name);
    };
    QCOMPARE(focusedDay(), u"Fri, 14 Mar 2025, today"_s);
    QTest::keyClick(picker, Qt::Key_Left);
    QCOMPARE(focusedDay(), u"Thu, 13 Mar 2025"_s);
    // Page Up keeps the day and changes the month, so the focused cell must follow to another
    // page.
    QTest::keyClick(picker, Qt::Key_PageUp);
    QCOMPARE(focusedDay(), u"Thu, 13 Feb 2025"_s);
    // With the focus on a button the table must not go on reporting a focused day, or a reader
    // would be told of two places at once.
    picker->okButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(!month->focusChild() || month->focusChild()->role() != QAccessible::Cell);
    QTest::keyClick(picker->okButton(), Qt::Key_Return);
    QCOMPARE(test::await(std::move(task)), std::optional<QDate>(QDate(2025, 2, 13)));
}

// Each part of the time is a spin box to a reader: its value, its range,
// and a value set through the reader sets the time.
void tst_UiPickers::timePartsAreSpinBoxes()
{
    auto task = showTimePicker(m_window, 1110); // 6:30 PM
    QTRY_VERIFY(timePicker() && timePicker()->isVisible());
    TimePicker *picker = timePicker();
    // What a reader should find for one part: its value, its range and its text.
    struct Seen
    {
        TimePicker::Part part;
        int value, minimum, maximum;
        QString text;
    };
    // The hour counts from 1 to 12, not in 24 hours, and the half of the day is a number too: 0
    // for AM, 1 for PM.
    const Seen parts[] = {{TimePicker::Part::hour, 6, 1, 12, u"6"_s},
                          {TimePicker::Part::minute, 30, 0, 59, u"30"_s},
                          {TimePicker::Part::period, 1, 0, 1, u"PM"_s}};
    for (const Seen &seen : parts) {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(picker->partWidget(seen.part));
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::SpinBox);
        QVERIFY(box->state().focusable);
        QAccessibleValueInterface *value = box->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), seen.value);
        QCOMPARE(value->minimumValue().toInt(), seen.minimum);
        QCOMPARE(value->maximumValue().toInt(), seen.maximum);
        QCOMPARE(box->text(QAccessible::Value), seen.text);
        // The name has to end with the value, as in "Minute, 45".
        QVERIFY2(box->text(QAccessible::Name).endsWith(seen.text), qPrintable(box->text(QAccessible::Name)));
    }
    QAccessibleInterface *minute = QAccessible::queryAccessibleInterface(picker->partWidget(TimePicker::Part::minute));
    // Set through the accessible interface alone, without a key: 6:30 PM becomes 6:45 PM, and the
    // period set to 0 below makes it 6:45 AM, or 405.
    minute->valueInterface()->setCurrentValue(45);
    QCOMPARE(picker->partText(TimePicker::Part::minute), u"45"_s);
    QCOMPARE(minute->text(QAccessible::Name), u"Minute, 45"_s);
    QAccessibleInterface *period = QAccessible::queryAccessibleInterface(picker->partWidget(TimePicker::Part::period));
    period->valueInterface()->setCurrentValue(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(test::await(std::move(task)), std::optional<int>(6 * 60 + 45));
}

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(tst_UiPickers)
#include "tst_ui_pickers.moc"
