/*
 * Makes a set of rows act as one Tab stop travelled with the arrow, Home, End and Page keys.
 * adopt() puts an event filter on each row; focus arriving there makes the row current, and
 * settleTabStop() then gives it the stop. Key presses move the focus among the rows that rows()
 * finds visible and enabled, in their order on screen.
 */
#include "ui/RowKeys.h"

#include "ui/Pressable.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

namespace vuv {

RowKeys::RowKeys(QObject *parent) : QObject(parent) {}

void RowKeys::adopt(Pressable *row)
{
    if (!row || m_rows.contains(row))
        return;
    m_rows.append(row);
    // Names the list a row is travelled in, for whoever walks the Tab stops
    // (one of its rows is the stop, the others are the arrows' way).
    row->setProperty("vuvRowKeys", QVariant::fromValue<QObject *>(this));
    row->installEventFilter(this);
    // QPointers to a dying object are already null when destroyed() is emitted, so null entries go
    // as well. The list must be purged before the stop is settled again.
    connect(row, &QObject::destroyed, this, [this](QObject *gone) {
        m_rows.removeIf([gone](const QPointer<QWidget> &kept) { return kept.isNull() || kept.data() == gone; });
        if (m_current.data() == gone)
            m_current.clear();
        settleTabStop();
    });
    settleTabStop();
}

QList<Pressable *> RowKeys::rows() const
{
    QList<Pressable *> shown;
    for (const QPointer<QWidget> &row : m_rows) {
        if (row && row->isVisible() && row->isEnabled())
            shown.append(static_cast<Pressable *>(row.data()));
    }
    // Keys follow what the eye sees, not the order of adoption: top to bottom, then left to right
    // for rows at the same height.
    std::stable_sort(shown.begin(), shown.end(), [](const Pressable *a, const Pressable *b) {
        const QPoint pa = a->mapToGlobal(QPoint(0, 0));
        const QPoint pb = b->mapToGlobal(QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return shown;
}

Pressable *RowKeys::current() const
{
    return static_cast<Pressable *>(m_current.data());
}

// A row not yet known is adopted first. Null clears the current row, and the topmost available one
// takes the stop.
void RowKeys::setCurrent(Pressable *row)
{
    if (row && !m_rows.contains(row))
        adopt(row);
    m_current = row;
    settleTabStop();
}

void RowKeys::settleTabStop()
{
    QWidget *stop = m_current;
    // Asked relative to the window, so a row counts even while the window itself is not shown.
    // m_current stays as it is when another row stands in, so it gets the stop back once it shows
    // again.
    if (!stop || !stop->isVisibleTo(stop->window())) {
        // Hidden rows are not shown yet (a list being built) or gone from view:
        // the first row that is there takes the stop.
        stop = nullptr;
        int top = 0;
        for (const QPointer<QWidget> &row : m_rows) {
            if (!row || row->isHidden() || !row->isEnabled())
                continue;
            const int y = row->mapTo(row->window(), QPoint(0, 0)).y();
            // Rows at y 120, 40 and 80 give the stop to the one at 40; at equal heights the row
            // adopted first keeps it.
            if (!stop || y < top) {
                stop = row;
                top = y;
            }
        }
    }
    for (const QPointer<QWidget> &row : m_rows) {
        if (row)
            static_cast<Pressable *>(row.data())->setTabStop(row == stop);
    }
}

bool RowKeys::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<Pressable *>(watched);
    if (!row)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_current != row) {
            m_current = row;
            settleTabStop();
        }
        if (m_onCurrent)
            m_onCurrent(row);
        // False lets the row handle its own focus event too.
        return false;
    case QEvent::Hide:
    case QEvent::Show:
        settleTabStop();
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // Combinations with these modifiers are left to the row. The keypad modifier is not among
    // them, so keypad arrows work.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    const QList<Pressable *> shown = rows();
    const int at = int(shown.indexOf(row));
    if (at < 0 || shown.isEmpty())
        return false;
    // A page is as many rows as the nearest scroll area shows of this one.
    int page = 10;
    for (QWidget *w = row->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            // A viewport 400 high with rows of 48 gives a page of 8. The inner maximum prevents
            // division by zero, the outer one keeps a page at one row or more.
            page = std::max(1, area->viewport()->height() / std::max(1, row->height()));
            break;
        }
    }
    int to = at;
    switch (key->key()) {
    case Qt::Key_Down:
        to = at + 1;
        break;
    case Qt::Key_Up:
        to = at - 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = int(shown.size()) - 1;
        break;
    case Qt::Key_PageDown:
        to = at + page;
        break;
    case Qt::Key_PageUp:
        to = at - page;
        break;
    default:
        return false;
    }
    // Moves stop at the ends without wrapping: Page Down by 8 from index 2 of 5 rows asks for 10
    // and gets 4.
    to = std::clamp(to, 0, int(shown.size()) - 1);
    Pressable *target = shown[to];
    if (target != row) {
        // A key moved it: the ring shows as it does for Tab.
        target->setFocus(Qt::TabFocusReason);
        revealInScrollAreas(target);
    }
    // The key is consumed even at an end where nothing moved, so it does not go on to the row.
    return true;
}

// Having `area` as context ends the connection with it. Focus on the content widget itself scrolls
// nothing, since a widget is not its own ancestor.
void keepFocusInView(QScrollArea *area)
{
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now, 8, 0);
    });
}

// Goes from the innermost scroll area outwards, so each outer area works with the position the
// inner ones have already scrolled the widget to.
void revealInScrollAreas(QWidget *widget)
{
    if (!widget)
        return;
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 0, 8);
    }
}

} // namespace vuv
