/*
 * Drives the staff area's fields, selects, table rows, chips, tabs, stepper and switch with
 * simulated mouse, keyboard and clipboard input, and checks what they show, report and paint.
 * init() builds a fresh stage, light theme and active window for a run, a test adds its controls
 * through place(), and cleanup() tears the window down before the stage. Data moves one way in
 * these controls: a click or key calls the page's callback, and the shown value changes when the
 * test sets it. Focus rings are checked twice, by the control's own flag and by reading pixels
 * from a grabbed image. Tests with a matching _data() slot run once per row, with init() and
 * cleanup() around each run.
 */
#include "QuietStage.h"
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/DatePicker.h"
#include "ui/PopupMenu.h"
#include "ui/VuvField.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

// Lets an Appearance travel through a test data column, where values are stored by meta-type;
// switchFocusRing_data() fills one and switchFocusRing() fetches it.
Q_DECLARE_METATYPE(vuv::Appearance)

namespace {

// Four flexible columns followed by a fixed one of 170 px that is aligned right. The two columns
// without a weight count as 1.0, so gridExample() expects shares of 200, 140, 100 and 100. Several
// tests rely on there being five columns in this order.
QList<HrCol> directoryColumns()
{
    return {{u"Employee"_s, std::nullopt, 2.0},
            {u"Department"_s, std::nullopt, 1.4},
            {u"Last filed"_s},
            {u"Attendance"_s},
            {QString(), 170.0, 1.0, true}};
}

// An empty cell that takes whatever width its column gives and is 20 px high, so a row has a
// height without any text to measure. It has no parent yet; the tests hand it to a row.
QWidget *filler()
{
    auto *w = new QWidget;
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    w->setFixedHeight(20);
    return w;
}

// Whether the 2 px ring around `w`, 2 px outside its edge, is painted: the
// window's pixels at the middle of each side, 3 px out.
bool ringAround(QWidget *w, const QColor &colour)
{
    // The whole window is grabbed, not just the widget, because the ring lies outside the widget's
    // own rectangle. RGB32 leaves out alpha, so the colours compare by their three channels.
    const QImage shot = w->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    // QRect::bottom() and right() are the last pixels inside, so 3 px out is the same distance on
    // all four sides. With top() at 100, rows 99 and 98 are the gap and row 97 is the ring's first
    // row. The widget needs at least that much window around it.
    const QPoint points[] = {{r.center().x(), r.top() - 3},
                             {r.center().x(), r.bottom() + 3},
                             {r.left() - 3, r.center().y()},
                             {r.right() + 3, r.center().y()}};
    for (const QPoint &at : points) {
        const QColor px = shot.pixelColor(at);
        // Each channel may be 24 off, which allows for blended edges: a red of 100 accepts 76 to
        // 124. One side that misses is enough for false, so a negated check proves that the full
        // ring is absent, not that every side is bare.
        if (qAbs(px.red() - colour.red()) > 24 || qAbs(px.green() - colour.green()) > 24 ||
            qAbs(px.blue() - colour.blue()) > 24)
            return false;
    }
    return true;
}

// Whether the box's own outline (the focus outline of a staff input box) is
// in `colour`: the pixel in the middle of its top edge.
bool outlineIn(QWidget *box, const QColor &colour)
{
    // Here the box alone is enough, as its outline is painted inside its own rectangle. Row 1 is
    // the second pixel row, so a line that covers just the outermost row is not what gets sampled.
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor px = shot.pixelColor(box->width() / 2, 1);
    return qAbs(px.red() - colour.red()) <= 24 && qAbs(px.green() - colour.green()) <= 24 &&
           qAbs(px.blue() - colour.blue()) <= 24;
}

// Puts the pointer over the middle of the widget and also hands it an enter event directly, so the
// hover state does not depend on the platform producing one. sendEvent() delivers before it
// returns, which is why callers can check isHovered() on the next line and why the event may live
// on the stack.
void hover(QWidget *w)
{
    QTest::mouseMove(w, w->rect().center());
    QEnterEvent enter(QPointF(w->rect().center()), QPointF(w->mapTo(w->window(), w->rect().center())),
                      QPointF(w->mapToGlobal(w->rect().center())));
    QApplication::sendEvent(w, &enter);
}

} // namespace

// Qt Test finds the tests as private slots and runs them in the order they are declared. A slot
// whose name ends in _data is not a test: it supplies the rows for the slot it is named after.
class tst_StaffControls : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the first init(), so the fonts are there before any control measures its
    // text.
    void initTestCase() { registerFonts(); }
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void fieldErrorAndHelp();
    void fieldMultiLine();
    void fieldObscured();
    void longTextShowsItsStart_data();
    void longTextShowsItsStart();
    void selectShowsAndChooses();
    void selectWithoutActionStaysShut();
    void focusRingAfterPopup_data();
    void focusRingAfterPopup();

    void gridExample();
    void headerAndRowsLineUp_data();
    void headerAndRowsLineUp();
    void widestCellsHoldTheirColumns_data();
    void widestCellsHoldTheirColumns();
    void rowWithoutTap();
    void rowWithTap();

    void deptChips();
    void tabs();
    void stepperAndSwitch();
    void switchFocusRing_data();
    void switchFocusRing();

private:
    // Puts the widget below those already placed, which makes the window its owner, and handles
    // pending events so that its geometry is settled before the test reads it. A width of 0 leaves
    // the width to the layout. The pointer comes back with its own type, so creation and placing
    // fit in one expression.
    template<typename W>
    W *place(W *widget, int width = 0)
    {
        m_layout->addWidget(widget);
        if (width)
            widget->setFixedWidth(width);
        m_window->show();
        QCoreApplication::processEvents();
        return widget;
    }

    // Made first in init() and released last in cleanup(), so it outlives the window and the
    // controls in it.
    std::unique_ptr<test::QuietStage> m_stage;
    // Owned by hand: cleanup() deletes it together with the controls placed in it.
    QWidget *m_window = nullptr;
    // Belongs to m_window and goes with it; init() sets a new one for each run.
    QVBoxLayout *m_layout = nullptr;
};

void tst_StaffControls::init()
{
    m_stage = std::make_unique<test::QuietStage>();
    // The theme is shared by the whole program, so a run that switched to dark, as
    // switchFocusRing() does, would otherwise leak into the next.
    theme().setAppearance(Appearance::light);
    m_window = new QWidget;
    m_window->resize(1200, 700);
    m_layout = new QVBoxLayout(m_window);
    // Packs the controls into the top left corner instead of spreading them over the 1200 by 700
    // window.
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    // Keyboard focus needs an active window. If it does not become active, the failure in init()
    // keeps the test body from running.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_StaffControls::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Processing events does not by itself carry out every deleteLater() call, so those still
    // waiting, for any object, are carried out here while the stage is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_stage.reset();
}

// The first column names a filter that filters() looks up. Between them the rows show what each
// keeps: money takes digits, comma and dot, "digits" takes digits alone, and "digitsDot" drops the
// comma as well as letters.
void tst_StaffControls::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money: a typed letter drops") << u"money"_s << false << u"12a,3.5"_s << u"12,3.5"_s;
    QTest::newRow("money: pasted rupee sign drops") << u"money"_s << true << u"₹1,500"_s << u"1,500"_s;
    QTest::newRow("money: pasted minus and space drop") << u"money"_s << true << u"- 2 000.50"_s << u"2000.50"_s;
    QTest::newRow("digits only: the dot drops") << u"digits"_s << false << u"12.5"_s << u"125"_s;
    QTest::newRow("digits only: pasted sign drops") << u"digits"_s << true << u"+10 min"_s << u"10"_s;
    QTest::newRow("digits and dot: letters drop") << u"digitsDot"_s << false << u"1.5h,"_s << u"1.5"_s;
}

// Typing and pasting reach the field differently: keyClicks() sends one character at a time,
// paste() inserts the whole string at once. Both have to end in the same filtered text.
void tst_StaffControls::filters()
{
    QFETCH(QString, filter);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    auto *field = place(new HrField(u"Amount"_s), 320);
    field->setPrefix(u"₹"_s);
    // A name other than "money" or "digits" falls through to the digits and dot filter, so a
    // misspelt row would test that one.
    field->setInputFilter(filter == u"money"    ? moneyFormatters()
                          : filter == u"digits" ? digitsOnlyFilter()
                                                : digitsAndDotFilter());
    QStringList seen;
    field->setOnChanged([&seen](const QString &t) { seen << t; });
    QLineEdit *edit = field->lineEdit();
    edit->setFocus();
    if (paste) {
        QApplication::clipboard()->setText(input);
        edit->paste();
    } else {
        QTest::keyClicks(edit, input);
    }
    QCOMPARE(field->text(), expected);
    // The page must hear the filtered text, not the raw input. last() needs at least one report,
    // which each row gives because some of its characters are kept.
    QCOMPARE(seen.last(), expected);
    // Dropped characters must not count towards the cursor: the six characters of "₹1,500" leave
    // five in the field, so the cursor belongs at 5.
    QCOMPARE(edit->cursorPosition(), expected.size());
    QVERIFY(moneyFormatters() == moneyFormatters()); // one shared filter
}

void tst_StaffControls::longTextShowsItsStart_data()
{
    QTest::addColumn<bool>("employeeField"); // the employee area's field, else the staff forms'
    QTest::addColumn<bool>("typed");         // typed and left by Tab, else set in code
    QTest::newRow("staff, set in code") << false << false;
    QTest::newRow("staff, typed and left") << false << true;
    QTest::newRow("employee, set in code") << true << false;
    QTest::newRow("employee, typed and left") << true << true;
}

// A field too narrow for its text shows the text's start while nobody edits
// it, and the cursor is where the person left it while they do.
void tst_StaffControls::longTextShowsItsStart()
{
    QFETCH(bool, employeeField);
    QFETCH(bool, typed);
    const QString text = u"Business Development Associate, North and East regions"_s;
    QLineEdit *edit = employeeField ? place(new VuvField(u"Designation"_s), 200)->lineEdit()
                                    : place(new HrField(u"Designation"_s), 200)->lineEdit();
    // Gives Tab somewhere to go, so that the edited field really loses the focus.
    auto *after = place(new QLineEdit);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    if (typed) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        // While the person is typing, the cursor stays behind the last letter; the jump back to
        // the start may come only when the field is left.
        QCOMPARE(edit->cursorPosition(), text.size());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
    } else {
        // QLineEdit::setText() puts the cursor at the end, so the field itself has to bring it
        // back to 0 for the check below to hold.
        edit->setText(text);
    }
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), 0);
    // The view follows the cursor: the first letter sits at the box's start.
    const qreal left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left();
    // The cursor rectangle is in the editor's own coordinates. A few pixels of margin are allowed;
    // a view still scrolled to the end of the text would put the cursor elsewhere.
    QVERIFY2(left < 8, qPrintable(QString::number(left)));
    // Focus given back by the page continues the text at its end.
    edit->setFocus();
    // Had the cursor stayed at 0, the dot would land in front of the "B".
    QTest::keyClicks(edit, u"."_s);
    QCOMPARE(edit->text(), text + u"."_s);
}

// Takes one field through help, an error with text, an error without text, and back to help. Each
// step starts from the state the one before left, so the order of the calls matters.
void tst_StaffControls::fieldErrorAndHelp()
{
    auto *field = place(new HrField(u"Basic salary"_s), 320);
    field->setHelp(u"Per month"_s);
    QVERIFY(field->messageWidget()->isVisible());
    QCOMPARE(field->messageWidget()->text(), u"Per month"_s);
    QCOMPARE(field->labelWidget()->effectiveColor(), theme().colors().onSurfaceVariant);

    field->setError(u"Enter an amount."_s);
    QCOMPARE(field->messageWidget()->text(), u"Enter an amount."_s); // the help is hidden
    QCOMPARE(field->messageWidget()->effectiveColor(), theme().colors().error);
    QCOMPARE(field->labelWidget()->effectiveColor(), theme().colors().error);
    QCOMPARE(field->look().border, theme().colors().error);

    // An empty error: the error state without a line under the box.
    field->setError(QString());
    QVERIFY(!field->messageWidget()->isVisible());
    QCOMPARE(field->look().border, theme().colors().error);
    QCOMPARE(field->labelWidget()->effectiveColor(), theme().colors().error);

    // nullopt ends the error state, which an empty string does not. The help set at the start
    // comes back without being set again.
    field->setError(std::nullopt);
    QCOMPARE(field->messageWidget()->text(), u"Per month"_s);
    QVERIFY(field->messageWidget()->isVisible());
    QCOMPARE(field->look().border, theme().colors().outlineVariant);
    // The focus border is checked last, with no error set, since the error colour uses the same
    // border.
    field->lineEdit()->setFocus();
    QCOMPARE(field->look().border, theme().vuv().focusRing());
    QCOMPARE(field->look().borderWidth, 2.0);
}

// setMaxLines() decides which editor the field has: above one line textEdit() is set and
// lineEdit() is null, and at one line lineEdit() is set again. An editor pointer should therefore
// be fetched again after the call.
void tst_StaffControls::fieldMultiLine()
{
    auto *field = place(new HrField(u"Address"_s), 360);
    field->setPrefix(u"#"_s);
    field->setBoxHeight(38);
    field->setMaxLines(3);
    QVERIFY(field->textEdit());
    QVERIFY(!field->lineEdit());
    QCoreApplication::processEvents();
    const int lineHeight = QFontMetrics(field->textEdit()->font()).lineSpacing();
    const int boxHeight = field->box()->height();
    // Room for three lines plus 20 to 24 px around them. With a line spacing of 17 px that is 71
    // to 75 px, so the 38 px set earlier has no effect either.
    QVERIFY2(boxHeight >= 3 * lineHeight + 20 && boxHeight <= 3 * lineHeight + 24,
             qPrintable(QString::number(boxHeight)));
    field->setBoxHeight(80); // the height of a one-line field does not apply
    QCoreApplication::processEvents();
    QCOMPARE(field->box()->height(), boxHeight);
    // The prefix stands on the first line, not in the middle of the box.
    QCOMPARE(field->prefixWidget()->geometry().top(), field->textEdit()->geometry().top());
    // Being level at the top is not enough: a prefix stretched over the whole box would pass that
    // too. Its bottom has to stay within the first line, give or take 2 px.
    QVERIFY(field->prefixWidget()->geometry().bottom() < field->textEdit()->geometry().top() + lineHeight + 2);
    // Text kept across the change of editor; more lines scroll inside.
    field->setText(u"1\n2\n3\n4\n5"_s);
    QCoreApplication::processEvents();
    QCOMPARE(field->box()->height(), boxHeight);
    field->setMaxLines(1);
    QVERIFY(field->lineEdit());
    // Only the start is compared, because the text held five lines and how the line breaks end up
    // in a one-line editor is left open.
    QVERIFY(field->text().startsWith(u"1"_s));
}

void tst_StaffControls::fieldObscured()
{
    auto *field = place(new HrField(u"Password"_s), 320);
    field->setObscure(true);
    field->setText(u"s3cret-pass"_s);
    QLineEdit *edit = field->lineEdit();
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // One bullet for each of the 11 characters of the text.
    QCOMPARE(edit->displayText(), QString(11, QChar(0x2022)));
    // Known text goes in first, so an unchanged clipboard can be told from one that received the
    // password.
    QApplication::clipboard()->setText(u"before"_s);
    edit->selectAll();
    edit->copy();
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
    edit->cut();
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
}

// Covers an unknown value, a dismissed menu and a choice made by keys. The callback is set before
// the first click because a select without one does not open, as selectWithoutActionStaysShut()
// shows.
void tst_StaffControls::selectShowsAndChooses()
{
    auto *select = place(new HrSelect<int>, 300);
    select->setLabel(u"Role"_s);
    select->setPlaceholder(u"Choose"_s);
    select->setItems({{1, u"Admin"_s}, {2, u"HR"_s}, {3, u"Employee"_s}});
    QList<int> changes;
    select->setOnChanged([&changes](const int &v) { changes << v; });

    // A value that no item has: the placeholder, no bold entry.
    select->setValue(7);
    QCOMPARE(select->shownText(), u"Choose"_s);
    QCOMPARE(select->selectedIndex(), -1);
    // With both a label and a placeholder set, the label is the tooltip.
    QCOMPARE(select->box()->toolTip(), u"Role"_s);
    QTest::mouseClick(select->box(), Qt::LeftButton);
    // menu() is null while the select is shut, so it is tested first, and the check is repeated
    // until the menu has come up.
    QTRY_VERIFY(select->menu() && select->menu()->isVisible());
    for (const PopupMenu::Entry &e : select->menu()->entries())
        QVERIFY(!e.current);
    // The menu is at least as wide as the 300 px box it belongs to.
    QVERIFY(select->menu()->width() >= 300);
    QTest::keyClick(select->menu(), Qt::Key_Escape); // dismissing changes nothing
    QTRY_VERIFY(!select->menu());
    QVERIFY(changes.isEmpty());

    // A matched value: bold in the menu, keys choose another.
    select->setValue(2);
    QCOMPARE(select->shownText(), u"HR"_s);
    QTest::mouseClick(select->box(), Qt::LeftButton);
    QTRY_VERIFY(select->menu() && select->menu()->isVisible());
    QCOMPARE(select->menu()->entries()[1].current, true);
    QCOMPARE(select->menu()->entries()[0].current, false);
    // The highlight starts at the current entry, index 1, so one step down reaches index 2, and
    // Return reports that entry's value, 3.
    QTest::keyClick(select->menu(), Qt::Key_Down);
    QTest::keyClick(select->menu(), Qt::Key_Return);
    QCOMPARE(changes, QList<int>{3});
    QTRY_VERIFY(!select->menu());
    QCOMPARE(select->shownText(), u"HR"_s); // the page sets the new value
}

// The select has items and a matching value but no callback, and that alone makes it inert.
void tst_StaffControls::selectWithoutActionStaysShut()
{
    auto *select = place(new HrSelect<QString>, 300);
    select->setPlaceholder(u"Not set"_s);
    select->setItems({{u"a"_s, u"A"_s}});
    select->setValue(u"a"_s);
    QVERIFY(!select->isInteractive());
    QTest::mouseClick(select->box(), Qt::LeftButton);
    // Calling openMenu() directly shows that the refusal does not depend on how the mouse is
    // handled. Handling events afterwards gives a menu that opens late the chance to appear and
    // fail the test.
    select->openMenu();
    QCoreApplication::processEvents();
    QVERIFY(!select->menu());
    QCOMPARE(select->box()->toolTip(), u"Not set"_s); // no label: the placeholder
    QCOMPARE(select->box()->focusPolicy(), Qt::NoFocus);
}

void tst_StaffControls::focusRingAfterPopup_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("fromKeyboard");
    QTest::newRow("select, keyboard") << u"select"_s << true;
    QTest::newRow("select, mouse") << u"select"_s << false;
    QTest::newRow("date, keyboard") << u"date"_s << true;
    QTest::newRow("date, mouse") << u"date"_s << false;
}

// A box that opened its menu or picker from the keyboard gets the focus back
// when that closes, ring and all; one clicked open shows no ring after either.
void tst_StaffControls::focusRingAfterPopup()
{
    QFETCH(QString, control);
    QFETCH(bool, fromKeyboard);
    // Placed ahead of the box, so that one Tab from here lands on it.
    auto *before = place(new HrField);
    HrSelect<int> *select = nullptr;
    DateField *date = nullptr;
    // Empty until the date field is activated, then holds the running picker task, so it also
    // tells that the callback ran. It must stay alive until the picker has closed.
    std::optional<QCoro::Task<std::optional<QDate>>> picking;
    Pressable *box = nullptr;
    if (control == u"select") {
        select = place(new HrSelect<int>, 300);
        select->setItems({{1, u"Admin"_s}, {2, u"HR"_s}});
        select->setValue(1);
        // Does nothing, but without a callback the select would not open.
        select->setOnChanged([](const int &) {});
        // box() gives a more general type, while isFocusShown() needs a Pressable. The cast is
        // unchecked, so it holds only as long as the select builds its box as one.
        box = static_cast<Pressable *>(select->box());
    } else {
        date = place(new DateField(u"Joined"_s, false, [&picking, this] {
            picking.emplace(showDatePicker(m_window, QDate(2025, 3, 1), QDate(2020, 1, 1), QDate(2030, 12, 31)));
        }));
        date->setFixedWidth(300);
        box = date->box();
    }
    QCoreApplication::processEvents();
    const QColor ring = theme().vuv().focusRing();
    // Without this, a box that had the ring's colour from the start would pass the keyboard rows
    // for no reason.
    QVERIFY(!outlineIn(box, ring));

    if (fromKeyboard) {
        before->setFocus(Qt::OtherFocusReason);
        // The key goes to whatever has the focus, as the field may pass it on to the editor inside
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(box->isFocusShown());
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    if (select) {
        QTRY_VERIFY(select->menu() && select->menu()->isVisible());
        QVERIFY(!box->hasFocus());
        QTest::keyClick(select->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!select->menu());
    } else {
        QVERIFY(picking);
        // The picker is reached through the focus it took when it opened, so the focus must exist
        // and must have left the box.
        QWidget *picker = QApplication::focusWidget();
        QVERIFY(picker && picker != box);
        QTest::keyClick(picker, Qt::Key_Escape);
        // Escape has to finish the task as well as close the picker, or whoever awaits it would
        // wait on.
        QTRY_VERIFY(picking->isReady());
    }
    // A window manager activates the window again once the pop-up window is
    // gone; the offscreen platform has none.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(m_window);
    QTRY_VERIFY(box->hasFocus());
    // The focus comes back in all four rows; the ring depends on how the box was opened. The flag
    // and the painted outline are checked separately, so neither can be right alone.
    QCOMPARE(box->isFocusShown(), fromKeyboard);
    QCOMPARE(outlineIn(box, ring), fromKeyboard);
}

void tst_StaffControls::gridExample()
{
    const QList<HrColumnSpan> spans = hrColumnSpans(directoryColumns(), 1000);
    QCOMPARE(spans.size(), 5);
    QCOMPARE(spans[4].width, 170.0);
    QCOMPARE(spans[4].x + spans[4].width, 1000.0);
    qreal flexTotal = 0;
    for (int i = 0; i < 4; ++i)
        flexTotal += spans[i].width;
    QCOMPARE(qRound(flexTotal), 782); // 1000 − 170 − 4 gaps of 12
    // 540 is the sum of the weights, 200 + 140 + 100 + 100. One part is 782 / 540, about 1.448 px,
    // which makes the columns about 289.6, 202.7, 144.8 and 144.8 px wide. The tight tolerance
    // below shows that widths are not rounded to whole pixels.
    const qreal unit = flexTotal / 540;
    const QList<int> weights{200, 140, 100, 100};
    for (int i = 0; i < 4; ++i)
        QVERIFY(qAbs(spans[i].width - weights[i] * unit) < 1e-9);
    for (int i = 1; i < 5; ++i)
        QCOMPARE(spans[i].x, spans[i - 1].x + spans[i - 1].width + 12);
    // flex 1.4 weighs round(140), not 1.4 × something else
    const QList<HrColumnSpan> odd = hrColumnSpans({{u"a"_s, std::nullopt, 1.004}, {u"b"_s, std::nullopt, 1.0}}, 212);
    // 1.004 weighs round(100.4) = 100, the same as 1.0, so the 200 px left after one gap split
    // evenly. Unrounded weights would give about 100.2 and 99.8.
    QCOMPARE(odd[0].width, odd[1].width);
}

// None of these widths divides evenly. At 1137 px, 1137 − 36 − 170 − 48 leaves 883 px for 540
// parts, so header and rows must place fractional columns alike.
void tst_StaffControls::headerAndRowsLineUp_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("600") << 600;
    QTest::newRow("1000") << 1000;
    QTest::newRow("1137") << 1137;
}

void tst_StaffControls::headerAndRowsLineUp()
{
    QFETCH(int, width);
    const QList<HrCol> columns = directoryColumns();
    // The header's top and bottom margins differ from the row's, but left and right must both be
    // 18 or the columns would start at different places.
    auto *header = place(new HrTableHeader(columns, QMargins(18, 11, 18, 11)), width);
    QList<QWidget *> cells;
    for (int i = 0; i < columns.size(); ++i)
        cells << filler();
    auto *row = place(new HrTableRow(columns, cells, QMargins(18, 10, 18, 10)), width);
    QCoreApplication::processEvents();
    for (int i = 0; i < columns.size(); ++i) {
        // Header and row cells have different parents, so both are mapped to the window before
        // they are compared.
        const QRect h(header->grid()->cell(i)->mapTo(m_window, QPoint(0, 0)), header->grid()->cell(i)->size());
        const QRect r(row->grid()->cell(i)->mapTo(m_window, QPoint(0, 0)), row->grid()->cell(i)->size());
        // A cell may be narrower than its column, so the edge that matters is the one it is
        // aligned to.
        if (columns[i].alignRight)
            QCOMPARE(h.right(), r.right());
        else
            QCOMPARE(h.left(), r.left());
    }
    QCOMPARE(header->grid()->width(), width - 36);
}

void tst_StaffControls::widestCellsHoldTheirColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("texts"); // one row's cells: employee, department, last filed, attendance
    QTest::addColumn<bool>("asShared");     // every column keeps its share of the room
    const QStringList shortTexts{u"Om"_s, u"Ops"_s, u"Never"_s, u"P"_s};
    const QStringList longFiled{u"Om"_s, u"Ops"_s, u"18 Dec · 11:45 PM, from the office"_s, u"P"_s};
    const QStringList longTwo{u"Om"_s, u"Web Development and Design"_s, u"18 Dec · 11:45 PM, from the office"_s,
                              u"P"_s};
    QTest::newRow("room for all") << 1000 << shortTexts << true;
    // 800 − 36 − 170 − 48 leaves 546 px, and the third column's share of 100 / 540 is about 101
    // px, too little for the long text.
    QTest::newRow("one column held") << 800 << longFiled << false;
    // Holding the third column leaves the department too little: it is held as well.
    QTest::newRow("two columns held") << 900 << longTwo << false;
}

// A flexible column is never narrower than its widest cell (header
// included): the columns around it give up room, by their shares, and
// header and rows still line up.
void tst_StaffControls::widestCellsHoldTheirColumns()
{
    QFETCH(int, width);
    QFETCH(QStringList, texts);
    QFETCH(bool, asShared);
    const QList<HrCol> columns = directoryColumns();
    auto *header = place(new HrTableHeader(columns), width);
    // The header goes in with the rows, so its titles count as cells when the widest is looked
    // for.
    QList<HrGridRow *> grids{header->grid()};
    QList<VuvLabel *> labels;
    for (int r = 0; r < 2; ++r) {
        QList<QWidget *> cells;
        for (int i = 0; i < 4; ++i) {
            // The second row's texts are the shorter: the first sets the width.
            labels << new VuvLabel(r == 0 ? texts[i] : texts[i].left(3), vuvText(13.5));
            // The label accepts any width, so the column alone decides how much of the text fits,
            // and shownText() then differs from text() when it was cut.
            labels.last()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            cells << labels.last();
        }
        cells << filler();
        grids << place(new HrTableRow(columns, cells), width)->grid();
    }
    const QList<HrCol> held = hrHoldWidestCells(grids);
    // The held columns must fit the room inside the margins; otherwise the checks below could not
    // hold.
    QVERIFY(hrNarrowest(held) <= width - 36);
    QCoreApplication::processEvents();
    for (VuvLabel *label : std::as_const(labels))
        QCOMPARE(label->shownText(), label->text());
    for (int i = 0; i < columns.size(); ++i) {
        auto *title = qobject_cast<VuvLabel *>(header->grid()->cell(i));
        QVERIFY(title);
        QCOMPARE(title->shownText(), title->text());
        // Each grid has the same width, so positions inside the grid compare directly. The
        // right-aligned column is compared by its right edge.
        for (const HrGridRow *grid : std::as_const(grids))
            QCOMPARE(grid->cell(i)->x() + (columns[i].alignRight ? grid->cell(i)->width() : 0),
                     header->grid()->cell(i)->x() + (columns[i].alignRight ? title->width() : 0));
    }
    const QList<HrColumnSpan> spans = hrColumnSpans(held, width - 36);
    QCOMPARE(spans.last().x + spans.last().width, qreal(width - 36));
    const QList<HrColumnSpan> shared = hrColumnSpans(columns, width - 36);
    // Stays true only if all five widths equal the plain shares. The two held rows expect false,
    // which proves that columns really gave up room there.
    bool same = true;
    for (int i = 0; i < columns.size(); ++i)
        same = same && qAbs(spans[i].width - shared[i].width) < 1e-9;
    QCOMPARE(same, asShared);
}

// A row without a tap action must not react to the pointer or take the focus, yet must stay
// enabled, since disabling it would disable its cells too.
void tst_StaffControls::rowWithoutTap()
{
    auto *row = place(new HrTableRow(directoryColumns(), {filler(), filler(), filler(), filler(), filler()}), 900);
    hover(row);
    QVERIFY(!row->isHovered());
    QCOMPARE(row->fillTarget(), QColor(Qt::transparent));
    QCOMPARE(row->focusPolicy(), Qt::NoFocus);
    auto *before = place(new QLineEdit);
    // place() had added the editor below the row; inserting it again moves it above.
    m_layout->insertWidget(0, before);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(!row->hasFocus());
    QVERIFY(row->isEnabled()); // its cells stay usable
}

// Setting a tap action turns the row into a button: for accessibility, for the pointer's shape and
// for the keyboard.
void tst_StaffControls::rowWithTap()
{
    auto *row = place(new HrTableRow(directoryColumns(), {filler(), filler(), filler(), filler(), filler()}), 900);
    int taps = 0;
    row->setOnTap([&taps] { ++taps; });
    row->setSemanticLabel(u"Asha Rao"_s);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(row);
    QCOMPARE(a11y->role(), QAccessible::Button);
    QCOMPARE(a11y->text(QAccessible::Name), u"Asha Rao"_s);
    QCOMPARE(row->cursor().shape(), Qt::PointingHandCursor);

    hover(row);
    QVERIFY(row->isHovered());
    QCOMPARE(row->fillTarget(), theme().colors().surfaceContainerLow);
    const QColor selected(0xEE, 0xEA, 0xFF);
    row->setBackground(selected);
    QCOMPARE(row->fillTarget(), selected); // a background survives hover

    // A click on an empty part of the row, then Space and Return with the focus.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(taps, 1);
    // Drops any focus the click left, so that the setFocus() below is a real change and its reason
    // counts.
    row->clearFocus();
    // Back on the keyboard (after the click, focus that comes with the Tab
    // reason shows no ring unless a key came since).
    QTest::keyClick(row->window(), Qt::Key_Shift);
    row->setFocus(Qt::TabFocusReason);
    QVERIFY(row->isFocusShown());
    QTest::keyClick(row, Qt::Key_Space);
    QCOMPARE(taps, 2);
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(taps, 3);
}

void tst_StaffControls::deptChips()
{
    auto *chips = place(new DeptChips, 700);
    // Holds a name already built in, an empty one and a duplicate. The result is "All", the five
    // built-in departments, then "Field Service" as the one new name; the empty string gets no
    // chip and "Sales" is not repeated.
    chips->setDepartments({u"Sales"_s, QString(), u"Field Service"_s, u"Sales"_s});
    QStringList labels;
    for (HrChip *chip : chips->chips())
        labels << chip->label();
    QCOMPARE(labels, (QStringList{u"All"_s, u"Web"_s, u"Digital"_s, u"Sales"_s, u"Accounts"_s, u"Operations"_s,
                                  u"Field Service"_s}));
    // nullopt stands for no department chosen, as after a click on "All".
    QList<std::optional<QString>> reports;
    chips->setOnChanged([&reports](const std::optional<QString> &d) { reports << d; });
    QVERIFY(chips->chips()[0]->isSelected());
    QTest::mouseClick(chips->chips()[0], Qt::LeftButton); // "All" with nothing chosen: none again
    chips->setSelected(u"Sales"_s);
    QVERIFY(!chips->chips()[0]->isSelected());
    QVERIFY(chips->chips()[3]->isSelected());
    QTest::mouseClick(chips->chips()[3], Qt::LeftButton); // the selected chip clears the filter
    QTest::mouseClick(chips->chips()[1], Qt::LeftButton);
    QTest::mouseClick(chips->chips()[0], Qt::LeftButton);
    // Four clicks give four reports, so setSelected() itself reports nothing. The "Web" chip
    // reports the full name "Web Development", not its label.
    QCOMPARE(reports, (QList<std::optional<QString>>{std::nullopt, std::nullopt, u"Web Development"_s, std::nullopt}));
    // Narrow: the chips wrap onto further lines, 6 px apart.
    QVERIFY(chips->heightForWidth(200) >= 32 * 3 + 6 * 2);
    QCOMPARE(chips->heightForWidth(2000), 32);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(chips->chips()[3]);
    // "Sales" is still checked after three more clicks, because a click reports a choice and the
    // selection waits for setSelected().
    QVERIFY(a11y->state().checked);
    // A department named as another's short label: no two chips read alike.
    chips->setDepartments({u"Web"_s, u"Digital"_s});
    // chips() is read again, since the new departments change the row from seven chips to eight.
    labels.clear();
    for (HrChip *chip : chips->chips())
        labels << chip->label();
    QCOMPARE(labels, (QStringList{u"All"_s, u"Web Development"_s, u"Digital Marketing"_s, u"Sales"_s, u"Accounts"_s,
                                  u"Operations"_s, u"Web"_s, u"Digital"_s}));
}

void tst_StaffControls::tabs()
{
    enum class Tab { filed, missing, late };
    auto *tabs = place(new HrTabs<Tab>(false));
    tabs->setTabs({{Tab::filed, u"Filed"_s, std::nullopt, 0},
                   {Tab::missing, u"Missing"_s, std::nullopt, 12},
                   {Tab::late, u"Late"_s}});
    tabs->setValue(Tab::filed);
    QList<Tab> changes;
    tabs->setOnChanged([&changes](const Tab &t) { changes << t; });
    const QList<HrTabButton *> buttons = tabs->buttons();
    QCOMPARE(buttons.size(), 3);
    // A count of 0 still shows a badge; only a missing count, as on the third tab, shows none.
    QCOMPARE(buttons[0]->badgeText(), u"0"_s);
    QCOMPARE(buttons[1]->badgeText(), u"12"_s);
    QCOMPARE(buttons[2]->badgeText(), QString());
    // Compares with a throwaway button that has the same label and no badge, so the extra width
    // can come only from the badge.
    QVERIFY(buttons[0]->sizeHint().width() > HrTabButton({u"Filed"_s, {}, {}, {}}, false).sizeHint().width());
    QCOMPARE(tabs->height(), 36);
    QTest::mouseClick(buttons[0], Qt::LeftButton); // the current tab: nothing
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QCOMPARE(changes, QList<Tab>{Tab::late});
    // The click reported "Late", but the selection stays on "Filed" until setValue().
    QVERIFY(buttons[0]->isSelected());
    tabs->setValue(Tab::late);
    QVERIFY(buttons[2]->isSelected() && !buttons[0]->isSelected());
    QCOMPARE(tabs->buttons(), buttons); // a new value keeps the tabs (and their animation)
}

void tst_StaffControls::stepperAndSwitch()
{
    auto *stepper = place(new PeriodStepper(u"March 2025"_s));
    int previous = 0;
    stepper->setOnPrevious([&previous] { ++previous; });
    QCOMPARE(stepper->previousButton()->toolTip(), u"Previous"_s);
    QCOMPARE(stepper->nextButton()->toolTip(), u"Next"_s);
    QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
    QTest::mouseClick(stepper->nextButton(), Qt::LeftButton); // no action: inert
    QCOMPARE(previous, 1);
    // A step without an action is disabled and cannot be reached by Tab, so the click above leaves
    // the previous count at 1.
    QVERIFY(!stepper->nextButton()->isEnabled());
    QCOMPARE(stepper->nextButton()->focusPolicy(), Qt::NoFocus);
    int labelTaps = 0;
    stepper->setOnLabelTap([&labelTaps] { ++labelTaps; });
    QTest::mouseClick(stepper->labelButton(), Qt::LeftButton);
    QCOMPARE(labelTaps, 1);
    stepper->setLayoutDirection(Qt::RightToLeft); // the arrows swap sides
    QCoreApplication::processEvents();
    QVERIFY(stepper->previousButton()->x() > stepper->nextButton()->x());

    auto *inert = place(new HrSwitch(true));
    QTest::mouseClick(inert, Qt::LeftButton);
    // No callback was set, so the click changes nothing and the pointer shows the switch as
    // forbidden.
    QCOMPARE(inert->value(), true);
    QCOMPARE(inert->cursor().shape(), Qt::ForbiddenCursor);
    auto *live = place(new HrSwitch(false, true));
    QList<bool> flips;
    live->setOnChanged([&flips](bool v) { flips << v; });
    live->setLabel(u"Statutory deductions"_s);
    QCOMPARE(live->size(), QSize(44, 26));
    QTest::mouseClick(live, Qt::LeftButton);
    QCOMPARE(flips, QList<bool>{true});
    QCOMPARE(live->value(), false); // the page decides
    live->setValue(true);
    // The knob moves to its end over time, so its position is polled until it reaches 1.0.
    QTRY_COMPARE(live->knobPosition(), 1.0);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(live);
    QCOMPARE(a11y->text(QAccessible::Name), u"Statutory deductions"_s);
    QVERIFY(a11y->state().checked);
    QVERIFY(QAccessible::queryAccessibleInterface(inert)->state().disabled);
}

void tst_StaffControls::switchFocusRing_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("on, light") << true << Appearance::light;
    QTest::newRow("off, light") << false << Appearance::light;
    QTest::newRow("on, dark") << true << Appearance::dark;
    QTest::newRow("off, dark") << false << Appearance::dark;
}

// "Login enabled" while on: the ring must not vanish into the primary track.
void tst_StaffControls::switchFocusRing()
{
    QFETCH(bool, on);
    QFETCH(Appearance, appearance);
    // Set before the controls are made, and the ring colour is read after it, as it belongs to the
    // current appearance.
    theme().setAppearance(appearance);
    auto *before = place(new HrField);
    auto *sw = place(new HrSwitch(on));
    // Makes the switch usable, so that Tab can stop at it.
    sw->setOnChanged([](bool) {});
    // Keeps the field above far enough away that the point 3 px over the switch falls on the
    // window's ground or the ring, not on the field.
    m_layout->setSpacing(12);
    QCoreApplication::processEvents();
    const QColor ring = theme().vuv().focusRing();
    QVERIFY(!ringAround(sw, ring));
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(sw->hasFocus());
    QVERIFY(sw->isFocusShown());
    QVERIFY(ringAround(sw, ring));
    // The focus has to leave by a real key, and the pixels are read again to show that the area
    // around the switch was repainted.
    QTest::keyClick(sw, Qt::Key_Tab); // focus leaves: the ring goes
    QTRY_VERIFY(!sw->hasFocus());
    QVERIFY(!ringAround(sw, ring));
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// the class because a Q_OBJECT class declared in a source file needs its generated code compiled
// into that same file.
QTEST_MAIN(tst_StaffControls)
#include "tst_staff_controls.moc"
