/*
 * Shows rows of one fixed stride and replaces QListView's geometry with plain arithmetic: a row
 * starts at its number times the stride, less the scroll offset. Hit testing, painting, scrolling
 * and cursor moves all rest on that rule. In page mode the view is as high as its content and
 * leaves scrolling to a scroll area around it; otherwise it is capped to whole rows and scrolls
 * itself. Two animated values fade the hover in on one row and out on the one just left. A click
 * or a key on the current row calls m_onOpen with the row number.
 */
#include "features/staff/widgets/PeopleListView.h"

#include "theme/Paint.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace vuv::staff {

PeopleListView::PeopleListView(Scrolling scrolling, QWidget *parent)
    : QListView(parent), m_scrolling(scrolling),
      m_hoverIn(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_hoverOut(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    // Each step of a fade repaints just the row it belongs to.
    connect(m_hoverIn, &AnimatedValue::valueChanged, this, [this] { updateRow(m_hovered); });
    connect(m_hoverOut, &AnimatedValue::valueChanged, this, [this] { updateRow(m_leaving); });
    FocusRing::followInput();
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolling == Scrolling::page ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    fit();
}

void PeopleListView::setRowMetrics(int stride, int gap)
{
    // The stride is a divisor throughout, so it is at least 1, and the gap stays below it so that
    // a row keeps at least 1 px. A stride of 72 with a gap of 8 gives cards 64 high.
    m_stride = qMax(1, stride);
    m_gap = qBound(0, gap, m_stride - 1);
    fit();
    viewport()->update();
}

void PeopleListView::setMaximumListHeight(int height)
{
    m_maxHeight = height;
    fit();
}

void PeopleListView::setModel(QAbstractItemModel *model)
{
    // The old model must stop reaching this view, or its later changes would reset hover and
    // height for rows that are no longer shown.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QListView::setModel(model);
    if (!model)
        return;
    const auto changed = [this] {
        // After such a change a row number may mean another person. Forgetting the pressed row
        // also keeps a release that follows from opening the wrong one.
        m_hovered = -1;
        m_leaving = -1;
        m_pressed = -1;
        fit();
        viewport()->update();
    };
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    fit();
}

int PeopleListView::contentHeight() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // No gap follows the last row: 5 rows at stride 72 and gap 8 take 5 * 72 - 8 = 352.
    return rows > 0 ? rows * m_stride - m_gap : 0;
}

void PeopleListView::fit()
{
    const int content = contentHeight();
    // Scrolling within, the view shows whole rows: a cap that fell inside one
    // would show a sliver of it cut through its text, also once scrolled to
    // the end (the range is then whole rows too).
    const int wholeRows = qMax(1, (m_maxHeight + m_gap) / m_stride) * m_stride - m_gap;
    // With a cap of 300, stride 72 and gap 8, (300 + 8) / 72 gives 4 rows, or 280 px. A cap below
    // one row still shows one.
    const int height = m_scrolling == Scrolling::page ? content : qMin(wholeRows, content);
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
    // Needed even when the height stayed the same: a capped list that gains rows keeps its height
    // but needs a longer scroll range.
    updateGeometries();
}

void PeopleListView::updateGeometries()
{
    // Not QListView's: the scroll range follows the uniform rows alone.
    QAbstractItemView::updateGeometries();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, qMax(0, contentHeight() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_stride);
}

int PeopleListView::verticalOffset() const
{
    // In page mode the scroll range is empty, as the viewport is as high as the content, so this
    // is 0 there.
    return verticalScrollBar()->value();
}

int PeopleListView::rowAt(int y) const
{
    if (!model())
        return -1;
    const int content = y + verticalOffset();
    // Integer division rounds towards zero, so without this check a point just above the first row
    // would count as row 0.
    if (content < 0)
        return -1;
    const int row = content / m_stride;
    return row < model()->rowCount(rootIndex()) ? row : -1;
}

QModelIndex PeopleListView::indexAt(const QPoint &point) const
{
    // rowAt() counts the gap as part of the row above it, which is why the offset within the row
    // is checked next: at stride 72 and gap 8, y 70 lies in row 0 but past its 64 px.
    const int row = rowAt(point.y());
    // The gap between two cards belongs to neither.
    if (row < 0 || (point.y() + verticalOffset()) - row * m_stride >= m_stride - m_gap)
        return {};
    return model()->index(row, 0, rootIndex());
}

QRect PeopleListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return QRect(0, index.row() * m_stride - verticalOffset(), viewport()->width(), m_stride - m_gap);
}

void PeopleListView::scrollTo(const QModelIndex &index, ScrollHint)
{
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    if (m_scrolling == Scrolling::within) {
        QScrollBar *bar = verticalScrollBar();
        // The rectangle is relative to the viewport, so a negative top is exactly the distance to
        // scroll back. At the other end bottom() is the last pixel inside, hence the + 1: a bottom
        // of 313 in a viewport of 280 scrolls on by 34.
        if (rect.top() < 0)
            bar->setValue(bar->value() + rect.top());
        else if (rect.bottom() >= viewport()->height())
            bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
        return;
    }
    // The page scrolls the list: bring the row into the page's sight.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        // Takes the nearest scroll area whose content holds this list, and passes over any other.
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        // ensureVisible() is given only the row's centre, so the margin of half a row brings in
        // its edges, with the gap and 8 px more to spare.
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + m_gap + 8);
        return;
    }
}

QModelIndex PeopleListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return {};
    // With no current row this is -1, so moving down lands on row 0.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int page = viewport()->height();
    // Here the view's own viewport spans the whole list, so a page is measured by the scroll area
    // that shows it.
    if (m_scrolling == Scrolling::page) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                page = area->viewport()->height();
                break;
            }
        }
    }
    // One row less than fits, so that a row already seen stays in sight: 600 px at stride 72 holds
    // 8 rows and moves by 7.
    const int pageRows = qMax(1, page / m_stride - 1);
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = current < 0 ? 0 : current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - pageRows;
        break;
    case MovePageDown:
        row = current + pageRows;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // Sideways keys have nowhere to go in a single column, so they keep the row, or choose the
        // first if there is none.
        row = qMax(0, current);
        break;
    }
    // Moves past either end stop at the first or last row and do not wrap.
    return model()->index(qBound(0, row, rows - 1), 0, rootIndex());
}

void PeopleListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    if (previous.isValid())
        viewport()->update(visualRect(previous));
    if (current.isValid())
        viewport()->update(visualRect(current));
}

void PeopleListView::paintEvent(QPaintEvent *event)
{
    if (!model() || !itemDelegate())
        return;
    QPainter p(viewport());
    const QRect area = event->rect();
    const int rows = model()->rowCount(rootIndex());
    // Only rows touching the area to repaint are visited: unscrolled, from y 100 to 300 at stride
    // 72, those are rows 1 to 4.
    const int first = qMax(0, (area.top() + verticalOffset()) / m_stride);
    const int last = qMin(rows - 1, (area.bottom() + verticalOffset()) / m_stride);
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The option describes the view as a whole, so its hover, focus, selection and press flags are
    // removed and then set again for the row they belong to.
    const QStyle::State base = option.state & ~(QStyle::State_MouseOver | QStyle::State_HasFocus |
                                                QStyle::State_Selected | QStyle::State_Sunken);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = base;
        if (row == m_hovered)
            option.state |= QStyle::State_MouseOver;
        if (row == m_pressed)
            option.state |= QStyle::State_Sunken;
        // The current row is marked only while focus is both present and meant to be seen, so a
        // mouse click leaves no mark.
        if (row == current && m_focusShown && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&p, option, index);
    }
}

void PeopleListView::updateRow(int row)
{
    if (row >= 0 && model())
        viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
}

qreal PeopleListView::hoverAmount(int row) const
{
    if (row < 0)
        return 0;
    if (row == m_hovered)
        return m_hoverIn->value();
    return row == m_leaving ? m_hoverOut->value() : 0;
}

void PeopleListView::setHovered(int row)
{
    if (row == m_hovered)
        return;
    // Only one row can fade out at a time. The one still fading drops to 0 as soon as m_leaving
    // changes, so it needs this repaint.
    updateRow(m_leaving);
    m_leaving = m_hovered;
    // The fade out begins at the strength the row had reached: one left at 0.4 fades from 0.4
    // instead of flashing to full first.
    m_hoverOut->jumpTo(m_hoverIn->value());
    m_hoverOut->animateTo(0, motion::surfaceMs, standardEasing());
    m_hovered = row;
    m_hoverIn->jumpTo(0);
    m_hoverIn->animateTo(row >= 0 ? 1 : 0, motion::surfaceMs, standardEasing());
    updateRow(m_leaving);
    updateRow(m_hovered);
}

void PeopleListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        event->ignore();
        return;
    }
    m_focusShown = false;
    m_pressed = index.row();
    // Current before focus: a view given focus with no current row would
    // choose (and scroll to) the first.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setFocus(Qt::MouseFocusReason);
    updateRow(m_pressed);
}

void PeopleListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed row is cleared before m_onOpen runs, so nothing stays pressed whatever the
    // handler does. A release on another row or in a gap opens nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    updateRow(pressed);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed >= 0 && index.isValid() && index.row() == pressed && m_onOpen)
        m_onOpen(pressed);
}

void PeopleListView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() ? index.row() : -1);
}

void PeopleListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click already opened the row.
    event->accept();
}

void PeopleListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    setHovered(-1);
}

bool PeopleListView::viewportEvent(QEvent *event)
{
    // When the pointer's leaving is reported both here and in leaveEvent(), the second call finds
    // the row unchanged and returns at once.
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    return QListView::viewportEvent(event);
}

void PeopleListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid() && m_onOpen) {
            m_onOpen(currentIndex().row());
            event->accept();
            return;
        }
        // With no current row or no handler the key goes on to QListView.
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Set before QListView moves the current row through moveCursor(), so the repaint that
        // follows already shows the focus that a click had hidden.
        m_focusShown = true;
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void PeopleListView::focusInEvent(QFocusEvent *event)
{
    // Not QAbstractItemView's: it would make the first row current (and
    // scroll to it) before a click has said which row is meant.
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_focusShown = FocusRing::shownFor(reason);
    // Focus that is to be shown needs a row to show it on, so the first becomes current if none
    // is. An existing current row is kept and only repainted.
    if (m_focusShown && !currentIndex().isValid() && model() && model()->rowCount(rootIndex()) > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0, rootIndex()), QItemSelectionModel::NoUpdate);
    else if (currentIndex().isValid())
        updateRow(currentIndex().row());
}

void PeopleListView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusShown = false;
    if (currentIndex().isValid())
        updateRow(currentIndex().row());
}

void PeopleListView::wheelEvent(QWheelEvent *event)
{
    if (m_scrolling == Scrolling::page) {
        // An ignored wheel event passes to the parent, which lets the surrounding page scroll
        // while the pointer is over the list.
        event->ignore();
        return;
    }
    QListView::wheelEvent(event);
}

} // namespace vuv::staff
