/*
 * Drives the report editor's form through clicks, keys, drags and direct calls, then checks its
 * tasks, texts, geometry, focus, drafts and painted pixels. A test that needs a page builds its
 * own EditorHarness, sets the settings, saved drafts and server replies the page will load, and
 * only then calls open(). Slots ending in _data supply rows, and the slot of the same name runs
 * once per row. The theme is the one state the tests share here, so those that switch it to dark
 * put light back at the end. Steps that finish through the event loop are awaited with QTRY
 * checks, while timed ones are moved on by hand through the harness clock or an animation driver.
 */
#include "EditorFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"

#include "Png.h"
#include "dates/Dates.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/EditorRules.h"
#include "features/employee/report_editor/LockedText.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/TintButton.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/Snack.h"
#include "ui/StatusSelector.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsEffect>
#include <QMimeData>
#include <QScrollBar>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;

namespace {

// Leaves every other setting at its default, so a row changes only the task limit and the number
// of days back. Tests that care only about the limit get 3 days back.
AppSettings withDpr(int maxTasks, int backfill = 3)
{
    AppSettings s;
    s.dpr.maxTasks = maxTasks;
    s.dpr.backfillDays = backfill;
    return s;
}

// Presses, moves or releases the left button on `target` at the global point `at`.
void mouseAt(QWidget *target, QEvent::Type type, QPoint at)
{
    // Qt reports the buttons still held after the event, so a release carries none even though the
    // button that caused it is still the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The local position is worked out from the global one at the moment of sending. A handle that
    // has moved since the last event therefore still sees the pointer where the test put it on the
    // screen.
    QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), QPointF(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Returns global coordinates, which is what mouseAt expects. Take the point before an event that
// may move the widget if later steps are to be measured from it.
QPoint centreOf(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// Sets the texts directly instead of typing them: whatever was there is replaced, and no key
// events are sent. Tests that depend on typing or focus use typeInto.
void fill(TaskCard *task, const QString &name, const QString &description)
{
    task->nameEdit()->setText(name);
    task->descriptionEdit()->setPlainText(description);
}

// Searches from the top-level window rather than from root, so buttons in sheets laid over the
// page are found too. Hidden buttons with the same label are passed over, and the result is null
// when none matches, so check it before clicking.
VuvButton *buttonLabelled(QWidget *root, const QString &label)
{
    for (VuvButton *b : root->window()->findChildren<VuvButton *>())
        if (b->label() == label && b->isVisible())
            return b;
    return nullptr;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared here and a row
// provider must be named after its test with _data added.
class tst_ReportEditorForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. Several of them measure text widths or look for cut texts, so
    // the fonts must be registered before any page is laid out.
    void initTestCase() { registerFonts(); }
    void taskLimit_data();
    void taskLimit();
    void addTileAtTheLimit();
    void chips_data();
    void chips();
    void discardCountsNamedTasks_data();
    void discardCountsNamedTasks();
    void discardSheetDeletesTheDraftAndLeaves();
    void undoRestoresInPlace();
    void onlyTheLatestUndoSurvives();
    void deleteAndUndoByKeyboard_data();
    void deleteAndUndoByKeyboard();
    void keyboardReorder();
    void dragFloatsACopyOfTheCard();
    void dragEndsWhenTheFormGoesAway();
    void offlineBannerSlidesIn_data();
    void offlineBannerSlidesIn();
    void lightThemeShadowsAndGlow();
    void namesAreTrimmed();
    void fieldLimits();
    void longLineShowsItsStart_data();
    void longLineShowsItsStart();
    void lockedAndSentBack();
    void listeningChipNeedsRoom_data();
    void listeningChipNeedsRoom();
    void settingsArriveWithoutLosingTheCursor();
    void render_data();
    void render();
};

// The limit is held between 1 and 30: a setting of 0 becomes 1, 45 becomes 30, and absent settings
// give 30.
void tst_ReportEditorForm::taskLimit_data()
{
    QTest::addColumn<std::optional<AppSettings>>("settings");
    QTest::addColumn<int>("limit");
    QTest::newRow("maxTasks 0") << std::optional(withDpr(0)) << 1;
    QTest::newRow("maxTasks 45") << std::optional(withDpr(45)) << 30;
    QTest::newRow("no settings") << std::optional<AppSettings>() << 30;
}

void tst_ReportEditorForm::taskLimit()
{
    QFETCH(std::optional<AppSettings>, settings);
    QFETCH(int, limit);
    // The rule is checked on its own first, then through an open page, so a failure shows whether
    // the rule or the page's use of it is at fault.
    QCOMPARE(editor::maxTasks(settings), limit);
    EditorHarness h;
    h.settings = settings;
    auto screen = h.open(kToday);
    QCOMPARE(screen->maxTasksNow(), limit);
    // A new form opens with one empty task, so the count starts at 1 and not 0.
    QCOMPARE(screen->taskCountText(), QStringLiteral("1 of %1").arg(limit));
}

void tst_ReportEditorForm::addTileAtTheLimit()
{
    EditorHarness h;
    // With a limit of 2 and one task already on the new form, a single click on the tile reaches
    // the limit.
    h.settings = withDpr(2);
    auto screen = h.open(kToday);
    QCOMPARE(screen->addTile()->label(), QStringLiteral("Add task"));
    QTest::mouseClick(screen->addTile(), Qt::LeftButton);
    QCOMPARE(screen->tasks().size(), 2);
    QVERIFY(screen->addTile()->atLimit());
    QCOMPARE(screen->addTile()->label(), QStringLiteral("2 tasks is the limit"));
    // Adding is tried both through the tile and by calling addTask directly. The second shows that
    // the page itself refuses a task over the limit, whatever the tile does.
    QTest::mouseClick(screen->addTile(), Qt::LeftButton);
    screen->addTask();
    QCOMPARE(screen->tasks().size(), 2);
}

// The days on offer run from today minus the backfill up to today, so a backfill of 3 gives four
// chips: the 11th to the 14th. The rows cover a day outside that range, the change from a plain
// row to a strip, the hint's singular and zero forms, and a joining day that shortens the range.
void tst_ReportEditorForm::chips_data()
{
    QTest::addColumn<int>("backfill");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("joined"); // the employee's joining day, when the profile gives it
    const QString until = QStringLiteral(" Editable until 11:59 PM on the day you file.");
    // The 10th lies one day before the range of the 11th to the 14th. A report opened for such a
    // day shows its own chip alone, without the days that could be filed.
    QTest::newRow("backfill 3, four days back: that day alone")
        << 3 << "2025-03-10" << QStringList{"2025-03-10"} << false
        << QStringLiteral("You can file for up to 3 days back.") + until << QString();
    QTest::newRow("backfill 3, two days back: four chips")
        << 3 << "2025-03-12" << QStringList{"2025-03-11", "2025-03-12", "2025-03-13", "2025-03-14"} << false
        << QStringLiteral("You can file for up to 3 days back.") + until << QString();
    // Five days back plus today make six chips, which no longer sit in a plain row but in a
    // scrolling strip. Four chips do not need one.
    QTest::newRow("backfill 5: six chips in a strip")
        << 5 << kToday
        << QStringList{"2025-03-09", "2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13", "2025-03-14"} << true
        << QStringLiteral("You can file for up to 5 days back.") + until << QString();
    QTest::newRow("backfill 1") << 1 << kToday << QStringList{"2025-03-13", "2025-03-14"} << false
                                << QStringLiteral("You can file for up to 1 day back.") + until << QString();
    QTest::newRow("backfill 0") << 0 << kToday << QStringList{kToday} << false
                                << QStringLiteral("Reports are filed for today.") + until << QString();
    // The server takes no report for a day before the employee joined.
    QTest::newRow("joined yesterday, backfill 3")
        << 3 << kToday << QStringList{"2025-03-13", kToday} << false
        << QStringLiteral("You can file for up to 3 days back.") + until << QStringLiteral("2025-03-13");
    // The joining day cuts the chips down to one, but the hint still states the general rule of 3
    // days.
    QTest::newRow("joined today, backfill 3")
        << 3 << kToday << QStringList{kToday} << false << QStringLiteral("You can file for up to 3 days back.") + until
        << kToday;
}

void tst_ReportEditorForm::chips()
{
    QFETCH(int, backfill);
    QFETCH(QString, day);
    QFETCH(QStringList, days);
    QFETCH(bool, strip);
    QFETCH(QString, hint);
    QFETCH(QString, joined);
    EditorHarness h;
    h.settings = withDpr(30, backfill);
    h.garden.joined = parseDay(joined);
    auto screen = h.open(day, 400);
    DateChips *chips = screen->dateChips();
    QCOMPARE(chips->days(), days);
    QCOMPARE(chips->isStrip(), strip);
    QCOMPARE(screen->dateHintText(), hint);
    // Checks both directions: the chip of the open day is selected, and no other chip is.
    for (DateChip *chip : chips->chips())
        QCOMPARE(chip->isSelected(), chip->day() == day);
    // The row for the 10th has no chip for today, so the label is checked only where today is on
    // offer. Today is the newest day and so the last chip.
    if (days.contains(kToday))
        QCOMPARE(chips->chips().last()->topLine(), QStringLiteral("TODAY"));
    if (strip) {
        QScrollBar *bar = chips->strip()->horizontalScrollBar();
        // The strip should open scrolled to its end, where today is. The position is polled
        // because it may settle only after the layout has run.
        QTRY_COMPARE(bar->value(), bar->maximum());
        // The visible region is clipped by the strip's viewport, so its width equals the full chip
        // width only when the last chip is scrolled completely into view.
        QVERIFY(chips->chips().last()->visibleRegion().boundingRect().width() == DateChips::kChipWidth);
    }
    // No server copy: a single chip can still be picked (nothing happens for the same day).
    QVERIFY(chips->isPickable());
}

// The count is left out when no task has a name, is singular for one and plural above that. The
// rest of the sentence is the same in all three.
void tst_ReportEditorForm::discardCountsNamedTasks_data()
{
    QTest::addColumn<int>("named");
    QTest::addColumn<QString>("message");
    const QString tail =
        QStringLiteral(" and your plan for tomorrow will be deleted from this computer. This can't be undone.");
    QTest::newRow("none named") << 0 << QStringLiteral("Your tasks") + tail;
    QTest::newRow("one") << 1 << QStringLiteral("1 task") + tail;
    QTest::newRow("two") << 2 << QStringLiteral("2 tasks") + tail;
}

void tst_ReportEditorForm::discardCountsNamedTasks()
{
    QFETCH(int, named);
    QFETCH(QString, message);
    // Only the wording is checked here; discardSheetDeletesTheDraftAndLeaves checks that the sheet
    // shows it with the right count.
    QCOMPARE(editor::discardMessage(named), message);
}

void tst_ReportEditorForm::discardSheetDeletesTheDraftAndLeaves()
{
    EditorHarness h;
    // Saved before the page opens, so the form starts from a draft on disk that holds one named
    // task. That gives the discard something to delete.
    h.local->saveDraft(h.here(), draftOf(kToday, "Named"));
    auto screen = h.open(kToday);
    screen->addTask();
    fill(screen->tasks().last(), "Second", "");
    // The form now holds three tasks, two of them with names. The sheet must therefore speak of 2
    // tasks, which is what editor::discardMessage(2) is compared with below.
    screen->addTask(); // unnamed
    QVERIFY(screen->moreButton()->isVisible());
    QTest::mouseClick(screen->moreButton(), Qt::LeftButton);
    auto *menu = screen->findChild<PopupMenu *>(QStringLiteral("moreMenu"));
    QVERIFY(menu && menu->isVisible());
    // The design system's menu, inside the window's sides.
    const QRect window(screen->window()->mapToGlobal(QPoint(0, 0)), screen->window()->size());
    QVERIFY2(menu->geometry().right() <= window.right() && menu->geometry().left() >= window.left(),
             qPrintable(QStringLiteral("menu %1..%2, window %3..%4")
                            .arg(menu->geometry().left())
                            .arg(menu->geometry().right())
                            .arg(window.left())
                            .arg(window.right())));
    QCOMPARE(menu->entries().first().label, QStringLiteral("Discard draft"));
    // The entry is highlighted first because Return picks the highlighted one.
    menu->setHighlighted(0);
    QTest::keyClick(menu, Qt::Key_Return);
    OverlayHost *host = OverlayHost::of(screen.get());
    // The sheet opens by way of the event loop once the menu has been answered, so it is waited
    // for and not expected at once.
    QTRY_VERIFY(host->topRoute());
    const QList<VuvLabel *> message = host->findChildren<VuvLabel *>();
    bool found = false;
    for (VuvLabel *l : message)
        found = found || l->text() == editor::discardMessage(2);
    QVERIFY(found);
    // The tile shows its red fill, not the page beneath it.
    QWidget *tile = host->findChild<QWidget *>(QStringLiteral("discardTile"));
    QVERIFY(tile);
    // The sheet must have finished opening before the window is grabbed; a picture taken part of
    // the way through could show the tile elsewhere or blended with the page.
    QTRY_COMPARE(host->topRoute()->progress(), 1.0);
    const QImage shot = screen->window()->grab().toImage();
    // A point 8 pixels in from the left edge at half height lies on the tile's fill.
    const QPoint inTile = tile->mapTo(screen->window(), QPoint(8, tile->height() / 2));
    QCOMPARE(QColor(shot.pixel(inTile)).name(), theme().colors().errorContainer.name());
    test::savePng(*screen->window(), QStringLiteral("discard-sheet"));
    VuvButton *discard = buttonLabelled(screen.get(), QStringLiteral("Discard draft"));
    QVERIFY(discard);
    QTest::mouseClick(discard, Qt::LeftButton);
    QTRY_COMPARE(h.visited, QStringList{"back"});
    QCOMPARE(h.drafts(), 0);
    // The draft count is checked again once the page is destroyed, because a page that saved its
    // form while closing would bring the discarded draft back.
    screen.reset();
    QCOMPARE(h.drafts(), 0);
}

// Undo must return the very card that was deleted, with its text, status and place, and not a new
// card with the same name. The middle of three tasks is used so that a card put back at either end
// would be noticed.
void tst_ReportEditorForm::undoRestoresInPlace()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    screen->addTask();
    screen->addTask();
    const QStringList names{"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i)
        fill(screen->tasks()[i], names[i], names[i] + " done");
    // The click lands in the middle of the third segment, index 2, which stands for the delayed
    // status. A status other than a new task's shows that undo restores more than the text.
    QTest::mouseClick(screen->tasks()[1]->statusSelector(), Qt::LeftButton, {},
                      screen->tasks()[1]->statusSelector()->segmentRect(2).center().toPoint());
    QCOMPARE(screen->tasks()[1]->status(), TaskStatus::delayed);
    // The pointer is kept to compare identity after the undo. It stays usable in between because
    // the page holds on to a deleted card for as long as it can be brought back.
    TaskCard *second = screen->tasks()[1];
    QTest::mouseClick(second->deleteButton(), Qt::LeftButton);
    QCOMPARE(screen->tasks().size(), 2);
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("One"));
    QCOMPARE(screen->tasks()[1]->name(), QStringLiteral("Three"));
    // Headings follow the position in the list, so "Three" moves up to TASK 2 at once and gives
    // that number back after the undo.
    QCOMPARE(screen->tasks()[1]->heading(), QStringLiteral("TASK 2"));
    QCOMPARE(snackText(screen.get()), QStringLiteral("Task deleted"));
    OverlayHost::of(screen.get())->snackBar()->triggerAction();
    QCOMPARE(screen->tasks().size(), 3);
    QCOMPARE(screen->tasks()[1], second);
    QCOMPARE(second->name(), QStringLiteral("Two"));
    QCOMPARE(second->description(), QStringLiteral("Two done"));
    QCOMPARE(second->status(), TaskStatus::delayed);
    QCOMPARE(second->heading(), QStringLiteral("TASK 2"));
    QCOMPARE(second->deleteButton()->toolTip(), QStringLiteral("Delete task 2"));
}

// Tasks are named by their starting index. Focus goes to the card that takes the deleted one's
// place: deleting "0" gives "1", and deleting "1" gives "2". Deleting the last, "2", falls back to
// "1" before it, and with no card left the add tile takes the focus.
void tst_ReportEditorForm::deleteAndUndoByKeyboard_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("focusAfter"); // the name of the task whose delete button has it; "add" the tile
    QTest::addColumn<bool>("byShortcut");    // Ctrl+Z, else Tab to "Undo" and Return
    QTest::newRow("first, tab") << 3 << 0 << QStringLiteral("1") << false;
    QTest::newRow("middle, ctrl+z") << 3 << 1 << QStringLiteral("2") << true;
    QTest::newRow("last, tab") << 3 << 2 << QStringLiteral("1") << false;
    QTest::newRow("only, ctrl+z") << 1 << 0 << QStringLiteral("add") << true;
}

// A task deleted with its button from the keyboard leaves the focus on the
// same button of its neighbour (never the editor's Close); the snack's
// "Undo" is the next Tab stop and answers Ctrl+Z too.
void tst_ReportEditorForm::deleteAndUndoByKeyboard()
{
    QFETCH(int, tasks);
    QFETCH(int, deleted);
    QFETCH(QString, focusAfter);
    QFETCH(bool, byShortcut);
    EditorHarness h;
    auto screen = h.open(kToday);
    // Starts at 1 because the page already opens with one task.
    for (int i = 1; i < tasks; ++i)
        screen->addTask();
    for (int i = 0; i < tasks; ++i)
        fill(screen->tasks()[i], QString::number(i), QStringLiteral("d"));
    screen->window()->activateWindow();
    // Qt gives keyboard focus only within the active window, so without this wait the checks on
    // QApplication::focusWidget() would fail for reasons unrelated to the form.
    QVERIFY(QTest::qWaitForWindowActive(screen->window()));
    QWidget *button = screen->tasks()[deleted]->deleteButton();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(screen->tasks().size(), tasks - 1);
    QCOMPARE(snackText(screen.get()), QStringLiteral("Task deleted"));
    // The add tile is the expected target unless a remaining card has the wanted name. No card is
    // called "add", so the row with a single task keeps the tile.
    QWidget *want = static_cast<QWidget *>(screen->addTile());
    for (TaskCard *t : screen->tasks()) {
        if (t->name() == focusAfter)
            want = t->deleteButton();
    }
    QTRY_COMPARE(QApplication::focusWidget(), want);
    SnackBar *bar = OverlayHost::of(screen.get())->snackBar();
    QVERIFY(bar);
    if (byShortcut) {
        // The shortcut is sent to whatever holds the focus, as it would be for a user, and not to
        // the snack bar. It must work from the neighbour's button and from the add tile alike.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Shows that the snack's action comes directly after the focused delete button in the Tab
        // order, although the bar lies outside the card.
        QCOMPARE(QApplication::focusWidget(), bar->actionButton());
        QTest::keyClick(bar->actionButton(), Qt::Key_Return);
    }
    QCOMPARE(screen->tasks().size(), tasks);
    QCOMPARE(screen->tasks()[deleted]->name(), QString::number(deleted));
    // After the undo the focus returns into the restored card. Any widget inside it counts, since
    // the check asks only for an ancestor.
    QTRY_VERIFY(screen->tasks()[deleted]->isAncestorOf(QApplication::focusWidget()));
}

// Only one deletion can be undone at a time: a second deletion makes the first final. Both
// deletions take the card at index 0, so "0" goes first and then "1", which has moved up, and "2"
// is left alone.
void tst_ReportEditorForm::onlyTheLatestUndoSurvives()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    screen->addTask();
    screen->addTask();
    for (int i = 0; i < 3; ++i)
        fill(screen->tasks()[i], QString::number(i), "d");
    screen->removeTask(screen->tasks()[0]);
    SnackBar *first = OverlayHost::of(screen.get())->snackBar();
    screen->removeTask(screen->tasks()[0]);
    QCOMPARE(screen->tasks().size(), 1);
    // The older bar's action no longer brings anything back.
    if (first)
        first->triggerAction();
    QCOMPARE(screen->tasks().size(), 1);
    // The second deletion's bar may appear a little later, so the test waits until one is shown
    // that differs from the first.
    QTRY_VERIFY(OverlayHost::of(screen.get())->snackBar() && OverlayHost::of(screen.get())->snackBar() != first);
    OverlayHost::of(screen.get())->snackBar()->triggerAction();
    QCOMPARE(screen->tasks().size(), 2);
    // The undo brings "1" back in front of "2", and "0" stays gone.
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("1"));
    QCOMPARE(screen->tasks()[1]->name(), QStringLiteral("2"));
}

void tst_ReportEditorForm::keyboardReorder()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    screen->addTask();
    fill(screen->tasks()[0], "First", "a");
    fill(screen->tasks()[1], "Second", "b");
    // Opening and filling the form may have counted already, so the counters are cleared to leave
    // only those of the reorder.
    h.haptics.resetCounts();
    QLineEdit *name = screen->tasks()[1]->nameEdit();
    name->setFocus();
    // Each key press goes to the same name field. It belongs to the card that moves, so the
    // shortcut keeps acting on "Second" wherever it now stands.
    QTest::keyClick(name, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("Second"));
    QCOMPARE(screen->tasks()[0]->heading(), QStringLiteral("TASK 1"));
    QCOMPARE(h.haptics.count(HapticKind::Selection), 1);
    QTest::keyClick(name, Qt::Key_Up, Qt::AltModifier); // already first
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("Second"));
    QTest::keyClick(name, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(screen->tasks()[1]->name(), QStringLiteral("Second"));
    QCOMPARE(screen->currentSaveLine().text, QStringLiteral("Saving…"));
}

// Follows one drag from press to drop. The list stays as it was while a floating copy follows the
// pointer, and the order changes only on release.
void tst_ReportEditorForm::dragFloatsACopyOfTheCard()
{
    EditorHarness h;
    auto screen = h.open(kToday, 400);
    screen->addTask();
    screen->addTask();
    fill(screen->tasks()[0], "First", "a");
    fill(screen->tasks()[1], "Second", "b");
    fill(screen->tasks()[2], "Third", "c");
    h.haptics.resetCounts();
    TaskCard *first = screen->tasks()[0];
    QWidget *handle = first->dragHandle();
    QVERIFY(!screen->dragCopy());

    // Kept in global coordinates because the copy's travel is later measured against this point.
    const QPoint start = centreOf(handle);
    mouseAt(handle, QEvent::MouseButtonPress, start);
    FloatingCard *copy = screen->dragCopy();
    QVERIFY(copy && copy->isVisible());
    // It covers the card where the drag began, over everything else.
    QCOMPARE(copy->cardGeometry(), QRect(first->mapTo(screen.get(), QPoint(0, 0)), first->size()));
    QVERIFY(first->parentWidget()->graphicsEffect()); // the card's place stays, faint

    // It follows the pointer down the list.
    const QPoint below = centreOf(screen->tasks()[1]) + QPoint(0, 20);
    mouseAt(handle, QEvent::MouseMove, below);
    // The copy moves by the same vertical distance as the pointer, so it keeps the offset it had
    // when pressed and does not jump to centre itself under the pointer.
    QCOMPARE(copy->cardGeometry().top() - first->mapTo(screen.get(), QPoint(0, 0)).y(), below.y() - start.y());
    // The drag is vertical only: the copy stays level with the card's left edge, whatever the
    // pointer's horizontal position.
    QCOMPARE(copy->cardGeometry().left(), first->mapTo(screen.get(), QPoint(0, 0)).x());
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("First")); // nothing moves before the drop

    mouseAt(handle, QEvent::MouseButtonRelease, below);
    QVERIFY(!screen->dragCopy());
    QVERIFY(!first->parentWidget()->graphicsEffect());
    QCOMPARE(screen->tasks()[1]->name(), QStringLiteral("First"));
    QCOMPARE(screen->tasks()[0]->name(), QStringLiteral("Second"));
    // The whole drag gives a single selection tick, the same as one move by keyboard.
    QCOMPARE(h.haptics.count(HapticKind::Selection), 1);
}

void tst_ReportEditorForm::dragEndsWhenTheFormGoesAway()
{
    EditorHarness h;
    Reply held = Reply::json(200, QJsonObject{{"report", reportJson(kToday)}});
    // The reply is held back for 300 ms so that the submit is still under way while the state of
    // the drag is checked.
    held.delayMs = 300;
    h.server.on("PUT", reportPath(kToday), held);
    auto screen = h.open(kToday, 400);
    TaskCard *task = screen->tasks()[0];
    // The name, the description and the plan are all filled in, because a form with errors would
    // not be submitted and would stay editable.
    fill(task, "Audit", "Counted");
    typeInto(screen->planEdit(), "More");
    QWidget *handle = task->dragHandle();
    mouseAt(handle, QEvent::MouseButtonPress, centreOf(handle));
    QVERIFY(screen->dragCopy());
    // A submit starts while the button is held: the form turns read-only and
    // the drop, when it comes, moves nothing and leaves no copy behind.
    runDetached(screen.get(), screen->submit());
    QVERIFY(screen->isSubmitting());
    QVERIFY(!screen->dragCopy());
    QVERIFY(!task->parentWidget()->graphicsEffect());
    // The release comes 300 pixels lower, well away from where the drag began. It must be ignored,
    // as the drag was already ended by the submit.
    mouseAt(handle, QEvent::MouseButtonRelease, centreOf(handle) + QPoint(0, 300));
    QVERIFY(!screen->dragCopy());
    QTRY_VERIFY(screen->celebrationView());

    // Hiding the page mid-drag drops the copy too.
    auto other = h.open(kYesterday, 400);
    QWidget *otherHandle = other->tasks()[0]->dragHandle();
    mouseAt(otherHandle, QEvent::MouseButtonPress, centreOf(otherHandle));
    QVERIFY(other->dragCopy());
    // No release is ever sent to this page, so hiding it is the only thing that can end the drag.
    other->hide();
    QVERIFY(!other->dragCopy());
}

void tst_ReportEditorForm::offlineBannerSlidesIn_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

// Runs the banner through its slide with motion on and checks the half-way state. With reduced
// motion it must stand in its final place as soon as the page is open.
void tst_ReportEditorForm::offlineBannerSlidesIn()
{
    QFETCH(bool, reduced);
    EditorHarness h;
    // Set before the page opens, since the slide begins while the page is loading.
    h.stage.a11y.setReducedMotionSetting(reduced);
    // Created ahead of the page so that the slide advances only by the steps given below, which
    // keeps the half-way checks independent of the machine's speed.
    ManualAnimationDriver driver;
    h.server.on("GET", reportPath(kToday), Reply::dropConnection());
    auto screen = h.open(kToday, 400);
    QVERIFY(screen->isOffline());
    SlideIn *slide = screen->offlineSlide();
    QVERIFY(screen->offlineBanner()->isVisible());
    if (!reduced) {
        QVERIFY(slide->progress() < 0.2);
        driver.advance(SlideIn::kSlideMs / 2);
        // The bounds are wide on purpose: half the time need not mean half the distance if the
        // motion is eased.
        QVERIFY(slide->progress() > 0.2 && slide->progress() < 1);
        // The layout has to process the new progress before heights and positions can be read.
        QCoreApplication::processEvents();
        QVERIFY(slide->height() > 0 && slide->height() < screen->offlineBanner()->height());
        // The banner comes down from above: its bottom edge shows first.
        QVERIFY(screen->offlineBanner()->y() < 0);
        // Together with the first half this goes past the end of the slide, so the progress must
        // come to rest at exactly 1.
        driver.advance(SlideIn::kSlideMs);
    }
    QCOMPARE(slide->progress(), 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(slide->height(), screen->offlineBanner()->height());
    QCOMPARE(screen->offlineBanner()->y(), 0);

    // Back online on the next load: gone at once.
    h.server.on("GET", reportPath(kYesterday), Reply::json(404, QJsonObject{{"error", "Not found"}}));
    // A 404 is still an answer from the server: the day merely has no report. That is enough for
    // the page to count as online again.
    screen->switchDate(kYesterday);
    h.waitUntil([&] { return !screen->isLoading(); });
    QVERIFY(!screen->isOffline());
    QVERIFY(!screen->offlineBanner()->isVisible());
    // The driver is not advanced here, so a progress of 0 means that the banner leaves without an
    // animation.
    QCOMPARE(slide->progress(), 0.0);
}

void tst_ReportEditorForm::lightThemeShadowsAndGlow()
{
    // Task cards cast a shadow and the selected date chip glows, in the light
    // theme only; both fall outside the widget and must still be painted.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Set before the page is built, so that it is created and painted in this appearance from
        // the start.
        theme().setAppearance(appearance);
        EditorHarness h;
        auto screen = h.open(kToday, 400);
        QCoreApplication::processEvents();
        const QImage page = screen->grab().toImage();
        // Samples the page 3 pixels below the middle of a widget's bottom edge, where only a
        // shadow or a glow can alter the background. The point is scaled by the pixel ratio
        // because the grabbed image is measured in device pixels.
        const auto under = [&](QWidget *w) {
            const QPoint bottom = w->mapTo(screen.get(), QPoint(w->width() / 2, w->height()));
            return page.pixelColor((QPointF(bottom + QPoint(0, 3)) * page.devicePixelRatio()).toPoint());
        };
        const QColor surface = theme().colors().surface;
        const QList<DateChip *> chips = screen->dateChips()->chips();
        QVERIFY(chips.last()->isSelected());
        const QColor card = under(screen->tasks()[0]);
        const QColor chip = under(chips.last());
        // The first chip is not selected, so the page's plain surface must show beneath it. This
        // also proves that the sampling point is clear of the chip itself.
        QCOMPARE(under(chips.first()).rgb(), surface.rgb());
        if (appearance == Appearance::light) {
            // The shadow must be darker by more than one step of lightness, so that a rounding
            // difference does not pass for a shadow.
            QVERIFY2(card.lightness() < surface.lightness() - 1, qPrintable(card.name() + " on " + surface.name()));
            // The glow is tinted, so it is recognised by having more blue than green and not
            // merely by differing from the surface.
            QVERIFY2(chip.rgb() != surface.rgb() && chip.blue() > chip.green(), qPrintable(chip.name()));
        } else {
            QCOMPARE(card.rgb(), surface.rgb());
            QCOMPARE(chip.rgb(), surface.rgb());
        }
    }
    // The theme outlives this test, and later ones expect the light appearance.
    theme().setAppearance(Appearance::light);
}

void tst_ReportEditorForm::namesAreTrimmed()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    typeInto(screen->tasks()[0]->nameEdit(), "  Audit  ");
    typeInto(screen->tasks()[0]->descriptionEdit(), "  counted stock  ");
    typeInto(screen->planEdit(), " Next ");
    // The trimming is checked on the input the form hands over, not on the fields. Spaces at the
    // ends of the name, the description and the plan must all be gone.
    const DprInput input = screen->currentInput();
    QCOMPARE(input.tasks.first().name, QStringLiteral("Audit"));
    QCOMPARE(input.tasks.first().description, QStringLiteral("counted stock"));
    QCOMPARE(input.planTomorrow, QStringLiteral("Next"));
}

void tst_ReportEditorForm::longLineShowsItsStart_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("typed"); // else set, as a loaded draft sets it
    // Three widths and two ways of entering the text give six rows. The wide window is included
    // because the field grows with it.
    for (const int width : {360, 400, 1280})
        for (const bool typed : {false, true})
            QTest::addRow("%d, %s", width, typed ? "typed, then left" : "loaded") << width << typed;
}

// A Roadblocks text longer than its one-line field shows its first letters
// whenever the field is not being edited.
void tst_ReportEditorForm::longLineShowsItsStart()
{
    QFETCH(int, width);
    QFETCH(bool, typed);
    EditorHarness h;
    auto screen = h.open(kToday, width);
    QLineEdit *edit = screen->roadblocksEdit();
    const QString text = QStringLiteral("Waiting on the vendor's revised quote for the cooling units; finance has to "
                                        "approve it before Friday, and the site cannot start until then");
    if (typed) {
        typeInto(edit, text);
        // Moving the focus to another field ends the editing, which is when the view must return
        // to the start. Typing alone leaves the cursor, and so the view, at the end.
        screen->planEdit()->setFocus();
    } else {
        edit->setText(text);
    }
    QCoreApplication::processEvents();
    QVERIFY(!edit->hasFocus());
    // Guards the test itself: if the text fitted, its start would show at any scroll position and
    // the last check would prove nothing.
    QVERIFY2(QFontMetricsF(edit->font()).horizontalAdvance(text) > edit->width(),
             "the text must be longer than its field");
    // The letter at the field's left edge is the text's first.
    const QRect inside = edit->contentsRect();
    // Asks which cursor position lies 3 pixels inside the left edge. It is 0 only while the first
    // letter is there; a field scrolled to its end would answer with a later index.
    QCOMPARE(edit->cursorPositionAt(QPoint(inside.left() + 3, inside.center().y())), 0);
}

void tst_ReportEditorForm::fieldLimits()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    TaskCard *task = screen->tasks()[0];
    QCOMPARE(task->nameEdit()->maxLength(), 240);
    QCOMPARE(screen->roadblocksEdit()->maxLength(), 3000);
    LimitedTextEdit *description = task->descriptionEdit();
    // Leaves room for ten characters below the limit of 2000, so the insertion of 30 that follows
    // has to be cut and not refused as a whole.
    description->setPlainText(QString(1990, QLatin1Char('a')));
    QMimeData paste;
    paste.setHtml(QStringLiteral("<b>bold</b>"));
    paste.setText(QString(30, QLatin1Char('b')));
    description->moveCursor(QTextCursor::End);
    description->insertPlainText(QString(30, QLatin1Char('b')));
    QCOMPARE(description->toPlainText().size(), 2000);
    // Exactly ten of the inserted letters fit: 1990 + 10 = 2000. The start of the insertion is
    // kept and the earlier text is left alone.
    QVERIFY(description->toPlainText().endsWith(QString(10, QLatin1Char('b'))));
    // Typing at the limit adds nothing; an emoji is never cut in half.
    description->setFocus();
    QTest::keyClicks(description, "zz");
    QCOMPARE(description->toPlainText().size(), 2000);
    LimitedTextEdit *plan = screen->planEdit();
    // One place is left below 3000, but the emoji takes two UTF-16 units and would make 3001.
    // Keeping one unit would leave half a character, so the whole emoji is dropped and the length
    // stays at 2999.
    plan->setPlainText(QString(2999, QLatin1Char('p')));
    plan->moveCursor(QTextCursor::End);
    plan->insertPlainText(QStringLiteral("😀"));
    QCOMPARE(plan->toPlainText().size(), 2999);
}

// Opens two server copies one after the other: an approved report, which must be read-only with
// its editing controls hidden, and one sent back, which must be editable and show why it was
// returned.
void tst_ReportEditorForm::lockedAndSentBack()
{
    EditorHarness h;
    QJsonObject approved = reportJson(kToday, "approved");
    approved.insert("statusBy", "Priya");
    QJsonObject sentBack = reportJson(kYesterday, "sent_back");
    sentBack.insert("statusBy", "Priya");
    // The second comment is newer but written by the employee. The banner must quote the staff
    // comment, so picking simply the latest would fail below.
    sentBack.insert("comments", QJsonArray{QJsonObject{{"id", 1},
                                                       {"authorName", "Priya"},
                                                       {"authorKind", "staff"},
                                                       {"body", "Add the client name"},
                                                       {"createdAt", "2025-03-13T10:00:00Z"}},
                                           QJsonObject{{"id", 2},
                                                       {"authorName", "Asha"},
                                                       {"authorKind", "employee"},
                                                       {"body", "Will do"},
                                                       {"createdAt", "2025-03-13T11:00:00Z"}}});
    // The flag passed to serverCopy is false for the report that must open locked and true for the
    // one that may still be edited.
    h.server.on("GET", reportPath(kToday), serverCopy(approved, false));
    h.server.on("GET", reportPath(kYesterday), serverCopy(sentBack, true));

    auto locked = h.open(kToday);
    QCOMPARE(locked->titleText(), QStringLiteral("Report"));
    QVERIFY(locked->lockedBanner()->isVisible());
    QCOMPARE(locked->lockedBanner()->messageLabel()->text(),
             QStringLiteral("Approved by Priya, so it is locked. Ask HR if you need it reopened."));
    QVERIFY(locked->viewReportButton()->isVisible());
    QVERIFY(!locked->submitButton()->isVisible());
    QVERIFY(!locked->addTile()->isVisible());
    QVERIFY(!locked->moreButton()->isVisible());
    QVERIFY(!locked->listeningChip()->isVisible());
    QVERIFY(!locked->tasks()[0]->isEditable());
    QVERIFY(!locked->tasks()[0]->deleteButton()->isVisible());
    QVERIFY(!locked->tasks()[0]->dragHandle()->isVisible());
    QVERIFY(locked->tasks()[0]->nameEdit()->isReadOnly());
    QVERIFY(locked->planEdit()->isReadOnly());
    // Typing into a locked field must have no effect. The clock is then moved on by a second to
    // give a pending save the chance to run, and there must still be no draft.
    typeInto(locked->planEdit(), "x");
    h.clock().advance(1000);
    QCOMPARE(h.drafts(), 0);
    QTest::mouseClick(locked->viewReportButton(), Qt::LeftButton);
    QCOMPARE(h.visited, QStringList{"go /reports/" + kToday});
    locked.reset();

    auto back = h.open(kYesterday);
    QCOMPARE(back->titleText(), QStringLiteral("Fix and resubmit"));
    QVERIFY(back->sentBackBanner()->isVisible());
    QCOMPARE(back->sentBackBanner()->titleText(), QStringLiteral("Sent back by Priya"));
    QCOMPARE(back->sentBackBanner()->quoteText(), QStringLiteral("“Add the client name”"));
    QCOMPARE(back->submitButton()->label(), QStringLiteral("Resubmit report"));
    QVERIFY(!back->lockedBanner()->isVisible());
    QVERIFY(back->tasks()[0]->isEditable());

    // All of the employee's own: no quote line.
    sentBack.insert("comments", QJsonArray{});
    QVERIFY(SentBackBanner::quoteFor(DprReport::fromJson(sentBack)).isEmpty());
}

// The first two rows stand on either side of the smallest window that shows the chip, 340 pixels
// wide. The others show that a wide enough window is not sufficient by itself, since the title and
// the bar's buttons need their room too.
void tst_ReportEditorForm::listeningChipNeedsRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sentBack");
    QTest::addColumn<bool>("shown");
    QTest::newRow("339") << 339 << false << false;
    QTest::newRow("340") << 340 << false << true;
    // Edited: "More" joins the bar, and the chip gives way to the title.
    QTest::newRow("360, sent back, edited") << 360 << true << false;
    QTest::newRow("600, sent back, edited") << 600 << true << true;
}

// The chip is decoration: it shows only where the window has room for it and
// the bar for the page's title beside it, whole.
void tst_ReportEditorForm::listeningChipNeedsRoom()
{
    QFETCH(int, width);
    QFETCH(bool, sentBack);
    QFETCH(bool, shown);
    EditorHarness h;
    if (sentBack)
        h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday, "sent_back"), true));
    auto screen = h.open(kToday, width);
    // The edit is what brings the "More" button into the bar, so it has to come before the chip is
    // checked.
    if (sentBack)
        typeInto(screen->planEdit(), " and labels");
    QCoreApplication::processEvents();
    QCOMPARE(screen->listeningChip()->isVisible(), shown);
    QCOMPARE(screen->listeningChip()->text(), QStringLiteral("Revov is listening"));
    const QString title = sentBack ? QStringLiteral("Fix and resubmit") : QStringLiteral("New report");
    QCOMPARE(screen->titleText(), title);
    savePng(*screen,
            QStringLiteral("editor-bar-%1%2").arg(width).arg(sentBack ? QStringLiteral("-sent-back") : QString()));
    // Applies to every row, whether the chip shows or not: no text in the bar may be cut, so
    // hiding the chip has to free enough room for the title.
    const QStringList cut = cutTexts(*screen, screen->findChild<PushedBar *>());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// Preferences may change while somebody is typing. The page must take them up without rebuilding
// its fields, which would lose the cursor or the focus.
void tst_ReportEditorForm::settingsArriveWithoutLosingTheCursor()
{
    EditorHarness h;
    auto screen = h.open(kToday);
    QLineEdit *name = screen->tasks()[0]->nameEdit();
    typeInto(name, "Audit");
    // Put in the middle of the word because setting the text again would move the cursor to the
    // end, which a cursor already there would not reveal.
    name->setCursorPosition(2);
    h.container->notifier(gardenPrefsProvider).update([](const GardenPrefs &p) {
        return p.copyWith({.garden = false, .petName = QString("Mitthu")});
    });
    QCOMPARE(screen->submitButton()->label(), QStringLiteral("Submit report"));
    QVERIFY(!screen->listeningChip()->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Audit"));
    QCOMPARE(name->cursorPosition(), 2);
    QVERIFY(name->hasFocus());
    // Comparing the pointers proves that the field was kept and not replaced by one with the same
    // content.
    QCOMPARE(screen->tasks()[0]->nameEdit(), name);
}

void tst_ReportEditorForm::render_data()
{
    QTest::addColumn<QString>("look");
    // Each name is compared in render() to prepare the page, and "new" has no branch because it is
    // the untouched form. A name added here needs its own branch there, or it repeats "new".
    for (const char *look : {"new", "new-plain", "restored", "sent-back", "locked", "thirty", "six-chips", "errors",
                             "offline", "dragging"})
        QTest::newRow(look) << QString::fromLatin1(look);
}

void tst_ReportEditorForm::render()
{
    QFETCH(QString, look);
    // Each look is built four times, in two appearances and at two widths, with a fresh harness
    // every time so that no draft or server reply carries over.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const int width : {400, 760}) {
            theme().setAppearance(appearance);
            EditorHarness h;
            QString day = kToday;
            if (look == "restored")
                h.local->saveDraft(
                    h.here(), DprInput{kToday,
                                       {DprTask{"Client follow-up", "Called the two new leads", TaskStatus::completed},
                                        DprTask{"Banner designs", "Second round of edits", TaskStatus::delayed}},
                                       "Waiting on copy",
                                       "Ship the banners"});
            if (look == "sent-back") {
                QJsonObject r = reportJson(kToday, "sent_back");
                r.insert("statusBy", "Priya");
                r.insert("comments", QJsonArray{QJsonObject{{"id", 1},
                                                            {"authorName", "Priya"},
                                                            {"body", "Add what the client said"},
                                                            {"createdAt", "2025-03-14T10:00:00Z"}}});
                h.server.on("GET", reportPath(kToday), serverCopy(r, true));
            }
            if (look == "locked") {
                QJsonObject r = reportJson(kToday, "approved");
                r.insert("statusBy", "Priya");
                h.server.on("GET", reportPath(kToday), serverCopy(r, false));
            }
            if (look == "six-chips")
                h.settings = withDpr(30, 5);
            if (look == "offline")
                h.server.on("GET", reportPath(kToday), Reply::dropConnection());
            if (look == "dragging")
                h.local->saveDraft(h.here(), DprInput{kToday,
                                                      {DprTask{"Client follow-up", "Called", TaskStatus::completed},
                                                       DprTask{"Banner designs", "Edits", TaskStatus::delayed},
                                                       DprTask{"Blog audit", "Started", TaskStatus::inProgress}},
                                                      {},
                                                      "Ship"});
            // Drafts, replies and settings are in place by now. The preference change below comes
            // between start() and open(), so the page never opens with the garden on in that look.
            h.start();
            if (look == "new-plain")
                h.container->notifier(gardenPrefsProvider).update([](const GardenPrefs &p) {
                    return p.copyWith({.garden = false});
                });
            auto screen = h.open(day, width);
            if (look == "thirty") {
                // Adds 29 tasks to the one already there, which reaches the limit of 30 that
                // applies without settings.
                for (int i = 1; i < 30; ++i)
                    screen->addTask();
                for (int i = 0; i < 30; ++i)
                    fill(screen->tasks()[i], QStringLiteral("Task %1").arg(i + 1), "Done");
                // The scroll range grows only once the layout has taken in the new cards, so the
                // maximum is read after that and the page is checked at its true end.
                QCoreApplication::processEvents();
                screen->formScroll()->verticalScrollBar()->setValue(
                    screen->formScroll()->verticalScrollBar()->maximum());
            }
            if (look == "errors") {
                screen->addTask();
                // A name of spaces alone counts as empty. The first task therefore shows an error
                // on the name but not on the description, while the second, left blank, is in
                // error as a card.
                fill(screen->tasks()[0], "   ", "Checked the stock");
                runDetached(screen.get(), screen->submit());
                QTRY_VERIFY(screen->showsErrors());
                QVERIFY(screen->tasks()[0]->nameErrorShown());
                QVERIFY(!screen->tasks()[0]->descriptionErrorShown());
                QVERIFY(screen->tasks()[1]->inError());
                QVERIFY(screen->planLabel()->isVisible());
            }
            if (look == "dragging") {
                QWidget *handle = screen->tasks()[0]->dragHandle();
                mouseAt(handle, QEvent::MouseButtonPress, centreOf(handle));
                // No release follows, so the page is checked with the copy still floating 150
                // pixels further down.
                mouseAt(handle, QEvent::MouseMove, centreOf(handle) + QPoint(6, 150));
            }
            // Pending timers and running animations are finished before the page is examined, so
            // that a state half-way through does not count as a layout fault.
            h.clock().advance(400);
            finishMotion();
            const QStringList faults = pageFaults(*screen);
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QStringLiteral("%1 at %2: ").arg(look).arg(width) + faults.join(QStringLiteral("; "))));
        }
    }
    theme().setAppearance(Appearance::light);
}

// Creates the QApplication that the widgets need and runs every slot. The moc file is included
// after the class because its Q_OBJECT stands in a source file and not in a header; without it the
// program would not link.
QTEST_MAIN(tst_ReportEditorForm)
#include "tst_report_editor_form.moc"
