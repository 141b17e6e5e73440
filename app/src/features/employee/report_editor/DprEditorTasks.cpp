/*
 * Keeps the order of the task cards and what the page shows of it in step. m_tasks holds the order
 * and m_rows maps each card's id to the animated row that wraps it; a change to the list updates
 * these first, then placeTasks rebuilds the layout from them, and edited and refresh follow. Key
 * moves and drops both end in reorder. A drag runs through startDrag, moveDrag and endDrag on a
 * floating picture of the card, and the list itself changes only when dropTask has worked out the
 * new index.
 */
#include "features/employee/report_editor/DprEditorScreen.h"

#include "data/api/ApiClient.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/TaskCard.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Shake.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "platform/router/PageFocus.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/PageFrame.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The task list: adding, removing with undo, reordering by keys and by drag.
namespace vuv::employee {

TaskCard *DprEditorScreen::newTask(const DprTask &task)
{
    const int id = m_nextId++;
    // Callbacks look the card up by id in m_tasks at the moment they fire, so one from a deleted
    // card still waiting for Undo finds nothing and does nothing.
    const auto find = [this, id]() -> TaskCard * {
        for (TaskCard *t : std::as_const(m_tasks))
            if (t->id() == id)
                return t;
        return nullptr;
    };
    auto *card = new TaskCard(id, task,
                              {.remove =
                                   [this, find] {
                                       if (TaskCard *t = find())
                                           removeTask(t);
                                   },
                               .edited = [this] { edited(); },
                               .move =
                                   [this, find](int delta) {
                                       if (TaskCard *t = find())
                                           moveTask(t, delta);
                                   },
                               .dragStarted =
                                   [this, find](QPoint at) {
                                       if (TaskCard *t = find())
                                           startDrag(t, at);
                                   },
                               .dragMoved = [this](QPoint at) { moveDrag(at); },
                               .dragged =
                                   [this, find](int y) {
                                       // Ended before the lookup, so the floating copy and the
                                       // faint row are cleared even when the card has left the
                                       // list.
                                       endDrag();
                                       if (TaskCard *t = find())
                                           dropTask(t, y);
                                   }});
    auto *row = new EnterUp(card, {.durationMs = TaskCard::kEnterMs, .offset = 24});
    // The row is registered but not yet in the layout; the caller has to run placeTasks to put it
    // there.
    m_rows.insert(id, row);
    m_tasks << card;
    return card;
}

void DprEditorScreen::clearTasks()
{
    // The faint row is one of those deleted below, so the drag has to let go of it first.
    endDrag();
    for (EnterUp *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    m_tasks.clear();
    // The card waiting for Undo is no longer in m_rows, so its row is reached through the card's
    // parent. Clearing m_removed also turns a pending Undo into a no-op.
    if (m_removed)
        m_removed->parentWidget()->deleteLater();
    m_removed = nullptr;
}

void DprEditorScreen::placeTasks()
{
    // All rows leave the layout before any goes back, so that index i counts only rows already
    // placed and the layout ends up in the order of m_tasks.
    for (TaskCard *task : std::as_const(m_tasks))
        m_taskLayout->removeWidget(m_rows.value(task->id()));
    for (int i = 0; i < m_tasks.size(); ++i) {
        EnterUp *row = m_rows.value(m_tasks[i]->id());
        m_taskLayout->insertWidget(i, row);
        row->show();
        m_tasks[i]->setPosition(i);
    }
}

void DprEditorScreen::addTask()
{
    if (!isEnabledForm() || m_tasks.size() >= maxTasksNow())
        return;
    TaskCard *card = newTask(DprTask{{}, {}, TaskStatus::inProgress});
    placeTasks();
    edited();
    refresh();
    card->nameEdit()->setFocus();
}

void DprEditorScreen::removeTask(TaskCard *task)
{
    const int index = int(m_tasks.indexOf(task));
    if (index < 0 || !isEnabledForm())
        return;
    // The keyboard stays in the list: on the same control of the next task
    // (the one before when it was the last), else on "Add task".
    const focus::FocusSpot spot = focus::FocusSpot::take(m_taskList);
    m_tasks.removeAt(index);
    // Taken out of the map and hidden, not deleted: Undo puts this same row and card back with
    // their text.
    EnterUp *row = m_rows.take(task->id());
    m_taskLayout->removeWidget(row);
    row->hide();
    // Only the newest deletion can come back: the newer snack replaces the older.
    if (m_removed && m_removed != task)
        m_removed->parentWidget()->deleteLater();
    m_removed = task;
    placeTasks();
    edited();
    refresh();
    spot.restore(m_addTile);
    QPointer self(this);
    QPointer<TaskCard> removed(task);
    showSnack(this, QStringLiteral("Task deleted"),
              {.kind = SnackKind::info,
               .action = QStringLiteral("Undo"),
               .onAction =
                   [self, removed, index, row] {
                       // Undo works only while the page and the card still exist and this card is
                       // the latest one deleted.
                       if (!self || !removed || self->m_removed != removed)
                           return;
                       self->m_removed = nullptr;
                       // Deleting index 3 of four tasks leaves three, so the card returns at 3,
                       // the end; with a task added meanwhile it returns at 3, ahead of the new
                       // one.
                       const int at = std::min(index, int(self->m_tasks.size()));
                       self->m_tasks.insert(at, removed);
                       self->m_rows.insert(removed->id(), row);
                       self->placeTasks();
                       self->edited();
                       self->refresh();
                       // The snack that held the focus leaves: the task back takes it.
                       focus::give(focus::firstIn(row));
                   },
               .shortcut = QKeySequence(QKeySequence::Undo)});
}

void DprEditorScreen::reorder(int from, int to)
{
    // Out-of-range targets are dropped here, so moving the first card up or the last one down does
    // nothing, and neither does a card not found (index -1).
    if (!isEnabledForm() || from < 0 || from >= m_tasks.size() || to < 0 || to >= m_tasks.size() || from == to)
        return;
    m_tasks.move(from, to);
    placeTasks();
    Haptics::instance().selection();
    edited();
    refresh();
}

void DprEditorScreen::moveTask(TaskCard *task, int delta)
{
    const int from = int(m_tasks.indexOf(task));
    reorder(from, from + delta);
    // The moved card may have left the visible part of the form; scrolling follows the control
    // that holds the keyboard.
    if (QWidget *focus = QApplication::focusWidget(); focus && task->isAncestorOf(focus))
        m_scroll->ensureWidgetVisible(focus);
}

// The target is the last row whose middle lies above the pointer, the dragged card's own row
// included. With middles at 50, 150 and 250, dropping the first card at 160 gives index 1, so A,
// B, C becomes B, A, C.
void DprEditorScreen::dropTask(TaskCard *task, int globalY)
{
    const int from = int(m_tasks.indexOf(task));
    if (from < 0)
        return;
    int to = 0;
    for (int i = 0; i < m_tasks.size(); ++i) {
        const QWidget *row = m_rows.value(m_tasks[i]->id());
        const int middle = row->mapToGlobal(QPoint(0, row->height() / 2)).y();
        if (globalY > middle)
            to = i;
    }
    if (globalY < m_rows.value(m_tasks[0]->id())->mapToGlobal(QPoint(0, 0)).y())
        to = 0;
    reorder(from, to);
}

FloatingCard *DprEditorScreen::dragCopy() const
{
    return m_dragCopy;
}

void DprEditorScreen::startDrag(TaskCard *task, QPoint global)
{
    if (!isEnabledForm() || m_dragCopy || !task->isVisible())
        return;
    const QPoint cardAt = task->mapTo(this, QPoint(0, 0));
    // Where the pointer holds the card: pressed at 320 on a card whose top is at 300 gives 20,
    // which moveDrag subtracts so the card does not jump to the pointer.
    m_dragGrab = mapFromGlobal(global) - cardAt;
    // The card's own painting only, so that its rounded corners stay clear.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: a 300 by 100 card at ratio 1.5 needs 450 by 150.
    QPixmap picture((QSizeF(task->size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    task->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    m_dragCopy = new FloatingCard(picture, this);
    m_dragCopy->placeCardAt(cardAt);
    m_dragCopy->show();
    m_dragCopy->raise();
    // The card's place stays in the list, faint, until the drop decides.
    m_dragRow = m_rows.value(task->id());
    if (m_dragRow) {
        auto *faint = new QGraphicsOpacityEffect(m_dragRow);
        faint->setOpacity(0.35);
        m_dragRow->setGraphicsEffect(faint);
    }
}

void DprEditorScreen::moveDrag(QPoint global)
{
    if (!m_dragCopy)
        return;
    // Up and down along the list, kept within the visible part of the form.
    const QRect view(m_scroll->viewport()->mapTo(this, QPoint(0, 0)), m_scroll->viewport()->size());
    const int half = m_dragCopy->cardGeometry().height() / 2;
    // Half the card may pass either edge. With the view from 100 to 499 and a card 80 high, its
    // top stays between 60 and 459.
    const int y = std::clamp(mapFromGlobal(global).y() - m_dragGrab.y(), view.top() - half, view.bottom() - half);
    m_dragCopy->placeCardAt(QPoint(m_dragCopy->cardGeometry().x(), y));
}

void DprEditorScreen::endDrag()
{
    // Removing the effect also deletes it, and the row is drawn at full strength again.
    if (m_dragRow)
        m_dragRow->setGraphicsEffect(nullptr);
    m_dragRow = nullptr;
    delete m_dragCopy;
}

} // namespace vuv::employee
