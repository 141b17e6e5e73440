/*
 * Draws and drives the pieces of a table whose left columns stay put while the rest scrolls
 * sideways: a band that can take a footer's look, the body of rows, and the accessibility objects
 * that describe rows and their parts. The table holds the state the pieces share (params, scroll
 * offsets, current row and part, hovered row); the body turns key, mouse, wheel and focus events
 * into calls on it and paints from what it reports. Taps leave through callbacks in the params,
 * copied out before the call. Accessibility objects are made on request and remembered by id, so
 * the body must drop them when rows go and when it is destroyed. A band needs place() before
 * follow(), since the first sets the limit the second clamps to.
 */
#include "features/staff/widgets/FrozenTableParts.h"

#include "features/staff/widgets/FrozenTable.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/PointerActivation.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vuv::staff {

namespace {

constexpr qreal footerBorder = 1.5;
// A cell's ring, round like the small rounded boxes cells are drawn in a
// little inside their part.
constexpr qreal kCellRingRadius = 8;

// Asks the table's callback afresh on each call and caches nothing, so the answer follows the
// current params. A null body or an unset callback gives an empty list, which lets callers use its
// size without a check.
QList<FrozenRowPart> rowParts(const FrozenBody *body, int row)
{
    // Mixing a callback with nullptr makes the conditional yield a temporary; binding it to a
    // const reference keeps it alive to the end of the function.
    const auto &parts = body ? body->table()->params().rowParts : nullptr;
    return parts ? parts(row) : QList<FrozenRowPart>();
}

// One row as assistive technology sees it: made from the row's frozen half,
// labelled by the table's rowLabel, a button when rows can be tapped.
class FrozenRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    FrozenRowAccessible(FrozenBody *body, int row) : m_body(body), m_row(row) {}

    // A reader may hold on to this object after the table has shrunk, so validity is worked out
    // from the current row count on each call rather than stored.
    bool isValid() const override { return m_body && m_row < m_body->table()->params().rowCount; }
    // There is no QObject behind a row, so Qt cannot find this interface through one; it is
    // registered by id in FrozenBody::rowInterface() instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_body ? m_body->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_body); }
    QAccessibleInterface *child(int index) const override
    {
        // Goes through the body so that asking twice for the same part gives the same registered
        // object.
        return index >= 0 && index < childCount() ? m_body->partInterface(m_row, index) : nullptr;
    }
    int childCount() const override { return isValid() ? int(rowParts(m_body, m_row).size()) : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Compares in screen coordinates. A part scrolled out of sight has an empty rect and
        // cannot match, and where parts overlap the earlier one in the list wins.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *part = child(i); part && part->rect().contains(x, y))
                return part;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        const auto &label = m_body ? m_body->table()->params().rowLabel : nullptr;
        return t == QAccessible::Name && label && isValid() ? label(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    // Screen rectangle of what can be seen of the row: both halves joined, cut to the body, then
    // mapped. A row scrolled out entirely gives an empty rect, which state() reads as offscreen.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const FrozenTable *t = m_body->table();
        const QRect row = (t->frozenRect(m_row) | t->scrollRect(m_row)) & m_body->rect();
        return row.isEmpty() ? QRect() : QRect(m_body->mapToGlobal(row.topLeft()), row.size());
    }

    QAccessible::Role role() const override { return tappable() ? QAccessible::Button : QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_body || !m_body->isVisible();
        s.offscreen = rect().isEmpty();
        s.focusable = true;
        // The row has the focus while no part is current (part below 0). Once a part is current,
        // the part's own state reports the focus instead, so the two do not claim it together.
        s.focused = m_body && m_body->hasFocus() && m_body->table()->currentRow() == m_row &&
                    m_body->table()->currentPart() < 0;
        return s;
    }

    // The action interface is handed out on the same condition that makes the role a button, so a
    // plain list item offers no press.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && tappable() ? static_cast<QAccessibleActionInterface *>(this)
                                                                  : nullptr;
    }

    QStringList actionNames() const override { return tappable() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !tappable() || !isValid())
            return;
        const auto tap = m_body->table()->params().onRowTap;
        tap(m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const FrozenBody *body() const { return m_body; }
    int row() const { return m_row; }

private:
    // Says whether the table's rows take taps at all, not whether this row still exists;
    // doAction() therefore checks isValid() as well before it calls with the row number.
    bool tappable() const { return m_body && bool(m_body->table()->params().onRowTap); }

    // Becomes null when the body is destroyed, which is why the methods test it before reaching
    // the table.
    QPointer<FrozenBody> m_body;
    // A position, not an identity: if the table's data is reordered, this object describes
    // whatever row now stands at that number.
    int m_row;
};

// A part of a row (FrozenRowPart): named by the table, where it is drawn in
// the row's scrolling half, a button when it acts.
class FrozenPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    FrozenPartAccessible(FrozenBody *body, int row, int index) : m_body(body), m_row(row), m_index(index) {}

    bool isValid() const override
    {
        // The order matters: the row is checked against the count before its parts are asked for,
        // so the table's callback is not called here with a row past the end.
        return m_body && m_row < m_body->table()->params().rowCount && m_index < rowParts(m_body, m_row).size();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_body ? m_body->window()->windowHandle() : nullptr; }
    // Fetches the row's interface through the body, which creates and registers it if nobody has
    // asked for that row yet.
    QAccessibleInterface *parent() const override { return m_body ? m_body->rowInterface(m_row) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? part().name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    // In the body, where the scrolling half shows it (not under the frozen column).
    QRect placed() const
    {
        if (!isValid())
            return {};
        const FrozenTable *t = m_body->table();
        const QRect shown(t->params().frozenWidth, 0, m_body->width() - t->params().frozenWidth, m_body->height());
        // Part rects are relative to the row's scrolling half, so they are moved by its top left
        // corner and then cut to the area right of the frozen column. With a frozen width of 200
        // and the half starting at x 150, a part at x 10 and 30 wide lands on 160 to 189 and comes
        // out empty, being hidden under the frozen column.
        return part().rect.translated(t->scrollRect(m_row).topLeft()).toAlignedRect() & shown;
    }
    QRect rect() const override
    {
        const QRect r = placed();
        return r.isEmpty() ? QRect() : QRect(m_body->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return acts() ? QAccessible::Button : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_body || !m_body->isVisible();
        s.offscreen = placed().isEmpty();
        s.focusable = stops();
        // stops() is tested first because it implies a valid, non-null body for the calls after
        // it.
        s.focused = stops() && m_body->hasFocus() && m_body->table()->currentRow() == m_row &&
                    m_body->table()->currentPart() == m_index;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && acts() ? static_cast<QAccessibleActionInterface *>(this)
                                                              : nullptr;
    }
    QStringList actionNames() const override { return acts() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !acts())
            return;
        const auto tap = m_body->table()->params().onCellTap;
        // Taps the middle of the part, in the same coordinates of the scrolling half that a mouse
        // release passes. The callback's answer is not used, so no row tap follows when it returns
        // false.
        tap(m_row, part().rect.center());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const FrozenBody *body() const { return m_body; }
    int row() const { return m_row; }
    int index() const { return m_index; }

private:
    // value() gives a default part when the index is out of range, so a list that has become
    // shorter does not lead to a read past its end.
    FrozenRowPart part() const { return rowParts(m_body, m_row).value(m_index); }
    bool acts() const { return isValid() && part().acts && bool(m_body->table()->params().onCellTap); }
    // The keyboard can stand on it: it acts, or every part is a cell of its own.
    bool stops() const { return acts() || (isValid() && m_body->table()->params().cellCursor); }

    QPointer<FrozenBody> m_body;
    int m_row;
    int m_index;
};

// Defined out here because the cast needs the complete part class. Parts are matched by body, row
// and index, and one from another row, or whose index is past the current count, gives -1.
int FrozenRowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *part = dynamic_cast<const FrozenPartAccessible *>(child);
    return part && part->body() == m_body && part->row() == m_row && part->index() < childCount() ? part->index() : -1;
}

// Presents the body as a list whose children are the rows by number, including those scrolled out
// of view. Row objects come into being as a reader asks for them, so a long table costs nothing
// until it is walked. A negative row count is taken as no children.
class FrozenBodyAccessible : public QAccessibleWidget
{
public:
    explicit FrozenBodyAccessible(FrozenBody *body) : QAccessibleWidget(body, QAccessible::List) {}

    int childCount() const override { return std::max(0, body()->table()->params().rowCount); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? body()->rowInterface(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const FrozenRowAccessible *>(child);
        return row && row->body() == body() && row->row() < childCount() ? row->row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates while rowAt() works in the body's own. Empty
        // space below the last row or right of the last column has no child.
        const int row = body()->rowAt(body()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? body()->rowInterface(row) : nullptr;
    }
    // Where the keyboard stands: the current part, else the current row.
    QAccessibleInterface *focusChild() const override
    {
        const FrozenTable *t = body()->table();
        // Without keyboard focus, or with a current row outside the rows there are now, there is
        // no focus child to name.
        if (!body()->hasFocus() || t->currentRow() < 0 || t->currentRow() >= childCount())
            return nullptr;
        return t->currentPart() >= 0 ? body()->partInterface(t->currentRow(), t->currentPart())
                                     : body()->rowInterface(t->currentRow());
    }

private:
    // The cast holds because the constructor takes nothing but a FrozenBody.
    FrozenBody *body() const { return static_cast<FrozenBody *>(widget()); }
};

// Qt offers the factory other objects too; returning null for those lets it go on to the factories
// and built-in interfaces that suit them.
QAccessibleInterface *frozenBodyFactory(const QString &, QObject *object)
{
    if (auto *body = qobject_cast<FrozenBody *>(object))
        return new FrozenBodyAccessible(body);
    return nullptr;
}

} // namespace

// ---- bands ------------------------------------------------------------------

FrozenBand::FrozenBand(FrozenTable *table, bool footer)
    : QWidget(table), m_table(table), m_footer(footer), m_clip(new QWidget(this))
{
    followTheme(this);
}

// Takes the two widgets in as children, either of which may be null. setParent() hides a widget,
// hence the show() after it. The cells go inside m_clip and not directly in the band, because a
// child is clipped to its parent: cells slid to the left then cannot cover the frozen widget.
void FrozenBand::setWidgets(QWidget *frozen, QWidget *cells)
{
    m_frozen = frozen;
    m_cells = cells;
    if (frozen) {
        frozen->setParent(this);
        frozen->show();
    }
    if (cells) {
        cells->setParent(m_clip);
        cells->show();
    }
}

// Whole pixels kept free above the widgets for the footer's border: 1.5 is rounded up to 2, so the
// children do not cover the line. Without the footer look nothing is reserved.
int FrozenBand::top() const
{
    return m_footer ? int(std::ceil(footerBorder)) : 0;
}

// Lays out the frozen widget and the clip side by side and works out how far the cells may slide.
// Cells 900 wide in a viewport of 400 can move by 500; cells of 300 fit, and the limit is 0.
void FrozenBand::place(int frozenWidth, int viewport, int scrollWidth)
{
    const int h = std::max(0, height() - top());
    if (m_frozen)
        m_frozen->setGeometry(0, top(), frozenWidth, h);
    m_clip->setGeometry(frozenWidth, top(), viewport, h);
    // Only the size changes here. The cells keep their x, so follow() has to run afterwards for a
    // smaller limit to take effect.
    if (m_cells)
        m_cells->resize(scrollWidth, h);
    m_maxOffset = std::max(0, scrollWidth - viewport);
}

void FrozenBand::follow(int offset)
{
    if (!m_cells)
        return;
    // An offset past the end is held at the limit: 620 with a limit of 500 puts the cells at x
    // -500. A higher offset would leave a gap at the right edge.
    const int clamped = std::clamp(offset, 0, m_maxOffset);
    if (m_cells->x() != -clamped)
        m_cells->move(-clamped, 0);
}

// Read back from where the cells stand, so it gives the clamped offset and not the one last asked
// for.
int FrozenBand::offset() const
{
    return m_cells ? -m_cells->x() : 0;
}

void FrozenBand::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &params = m_table->params();
    p.fillRect(rect(), m_footer && params.footerColor ? params.footerColor() : FrozenTable::bandColor());
    if (m_footer) {
        // The border is one and a half pixels high; antialiasing blends the half pixel instead of
        // rounding it to a whole one.
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 0, width(), footerBorder), theme().colors().outlineVariant);
    }
}

// ---- body -------------------------------------------------------------------

FrozenBody::FrozenBody(FrozenTable *table) : QWidget(table), m_table(table)
{
    // A function's static is initialised once, so the factory is installed with the first body and
    // not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(frozenBodyFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::followInput();
    followTheme(this);
}

FrozenBody::~FrozenBody()
{
    // Starting from row 0 drops them all. Qt keeps a registered interface until it is deleted by
    // id, and these have no QObject whose destruction would clear them away.
    dropRowInterfaces(0);
}

// Gives one lasting interface per row: the first call creates and registers it, later calls find
// it by its id. Registering hands the object to Qt, so it must be deleted through QAccessible and
// not with delete. The row is not checked here; an interface for a row past the end reports itself
// invalid.
QAccessibleInterface *FrozenBody::rowInterface(int row)
{
    auto it = m_rowIds.constFind(row);
    if (it != m_rowIds.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto *iface = new FrozenRowAccessible(this, row);
    m_rowIds.insert(row, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

// Works as rowInterface() does, with row and index together as the key. An entry stays until its
// row is dropped; if the row's list of parts gets shorter meanwhile, the interface turns invalid
// by its own check.
QAccessibleInterface *FrozenBody::partInterface(int row, int index)
{
    const QPair<int, int> key(row, index);
    auto it = m_partIds.constFind(key);
    if (it != m_partIds.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto *iface = new FrozenPartAccessible(this, row, index);
    m_partIds.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

// Deletes the interfaces of this row and of those after it, and forgets their ids in the same step
// so that no stale id can be looked up later. erase() returns the next entry, which is why the
// iterator is advanced by hand in the other branch only.
void FrozenBody::dropRowInterfaces(int from)
{
    for (auto it = m_partIds.begin(); it != m_partIds.end();) {
        if (it.key().first >= from) {
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_partIds.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_rowIds.begin(); it != m_rowIds.end();) {
        if (it.key() >= from) {
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_rowIds.erase(it);
        } else {
            ++it;
        }
    }
}

// Call this once the table's params hold the new count, passing the old one. Going from 10 rows to
// 7 drops the interfaces from row 7 on, and does so before readers are told, so that they do not
// pick up rows that have gone. An equal count does nothing, even if the contents differ.
void FrozenBody::rowsChanged(int oldCount)
{
    const int count = m_table->params().rowCount;
    if (count < oldCount)
        dropRowInterfaces(count);
    if (count != oldCount) {
        QAccessibleEvent changed(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

int FrozenBody::rowAt(QPoint pos) const
{
    const FrozenTableParams &p = m_table->params();
    // Negative positions must be turned away before the division, which rounds towards zero: y -10
    // at offset 0 would otherwise count as row 0.
    if (p.rowHeight <= 0 || pos.y() < 0 || pos.x() < 0 || !rect().contains(pos))
        return -1;
    // Adding the offset turns a position in the body into one in the whole table: y 50 scrolled by
    // 100 with rows of 40 gives 150 / 40, row 3.
    const int row = (pos.y() + m_table->verticalOffset()) / p.rowHeight;
    if (row >= p.rowCount)
        return -1;
    // Space to the right of the last column belongs to no row. With a frozen width of 200, an
    // offset of 50 and columns 300 wide, they end at 450, so x 460 misses. The first test spares
    // the frozen column, which stays in place however far the columns have scrolled.
    if (pos.x() >= p.frozenWidth && pos.x() >= p.frozenWidth - m_table->horizontalOffset() + p.scrollWidth)
        return -1;
    return row;
}

void FrozenBody::hoverAt(QPoint pos)
{
    const int row = rowAt(pos);
    // Read before rowEntered() is called, so that rowLeft() gets the row being left whatever the
    // table has noted by then.
    const int old = m_table->hoveredRow();
    if (row != old) {
        if (row >= 0)
            m_table->rowEntered(row);
        if (old >= 0)
            m_table->rowLeft(old);
    }
    if (row >= 0 && m_table->params().onRowTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Works from the pointer's present place instead of an event, for when the rows have moved under a
// mouse that stands still.
void FrozenBody::hoverFromCursor()
{
    if (underMouse())
        hoverAt(mapFromGlobal(QCursor::pos()));
}

void FrozenBody::paintEvent(QPaintEvent *event)
{
    const FrozenTableParams &params = m_table->params();
    if (params.rowCount <= 0 || params.rowHeight <= 0)
        return;
    QPainter p(this);
    const QRegion &region = event->region();
    const QRect dirty = region.boundingRect();
    const int vOffset = m_table->verticalOffset();
    // Finds the rows touched by the area to repaint, so the cost follows what is shown and not the
    // row count. For y 0 to 79 at offset 20 with rows of 40, these are 20 / 40 = 0 to 99 / 40 = 2.
    // QRect's bottom() is the last pixel inside, so no further row slips in.
    const int first = std::max(0, (dirty.top() + vOffset) / params.rowHeight);
    const int last = std::min(params.rowCount - 1, (dirty.bottom() + vOffset) / params.rowHeight);
    const QRect frozenView = QRect(0, 0, params.frozenWidth, height()) & dirty;
    const QRect scrollView = QRect(params.frozenWidth, 0, width() - params.frozenWidth, height()) & dirty;
    const QColor line = theme().colors().surfaceContainerHigh;
    const int hovered = m_table->hoveredRow();

    // Paints one half of a row: background, a one pixel line along the top, then the table's own
    // painter. That painter gets the full box while the clip holds it to the visible part, so a
    // half-hidden cell is laid out as if whole. save() and restore() keep its pens and hints from
    // leaking into the next cell.
    const auto half = [&](int row, const QRect &box, const QRect &view, const QColor &background,
                          const FrozenCellPainter &cell) {
        const QRect shown = box & view;
        if (shown.isEmpty())
            return;
        p.fillRect(shown, background);
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1) & view, line);
        if (!cell)
            return;
        p.save();
        p.setClipRect(shown);
        cell(p, row, QRectF(box), row == hovered);
        p.restore();
    };
    for (int row = first; row <= last; ++row) {
        // A hover repaints two rows that may lie far apart.
        if (!region.intersects(QRect(0, row * params.rowHeight - vOffset, width(), params.rowHeight)))
            continue;
        // Fetched once and used for both halves, so the row looks unbroken across the frozen edge.
        const QColor background = m_table->rowBackground(row);
        half(row, m_table->frozenRect(row), frozenView, background, params.frozenCell);
        half(row, m_table->scrollRect(row), scrollView, background, params.rowCells);
    }
    // The focus ring comes after the rows, or they would paint over it. It takes one of three
    // forms: round a cell when there is a cell cursor, round a part when there is not, or inside
    // the whole row when no part is current. A current row outside the repainted range is skipped.
    const int current = m_table->currentRow();
    if (isFocusShown() && current >= first && current <= last && m_table->currentPart() >= 0 && params.cellCursor) {
        // Round the cell, apart from its box (so that it is not taken for a
        // day's own outline), and kept to its row: the rows above and below
        // are repainted without it when the cell moves on.
        const QRectF part = m_table->partRect(current, m_table->currentPart());
        const QRect row = m_table->scrollRect(current);
        p.setClipRect(QRect(params.frozenWidth, row.top(), width() - params.frozenWidth, row.height()));
        p.setRenderHint(QPainter::Antialiasing);
        FocusRing{kCellRingRadius, 0, {}}.paint(p, part);
    } else if (isFocusShown() && current >= first && current <= last && m_table->currentPart() >= 0) {
        // Around the part, kept to the scrolling half it is drawn in.
        const QRectF part = m_table->partRect(current, m_table->currentPart());
        p.setClipRect(QRect(params.frozenWidth, 0, width() - params.frozenWidth, height()));
        p.setRenderHint(QPainter::Antialiasing);
        FocusRing{part.height() / 2, 2, {}}.paint(p, part);
    } else if (isFocusShown() && current >= first && current <= last) {
        // Inside the row's visible width: both halves, never past the body.
        const QRect row = (m_table->frozenRect(current) | m_table->scrollRect(current)) & rect();
        p.setRenderHint(QPainter::Antialiasing);
        FocusRing{4, -FocusRing::width - 1, {}}.paint(p, QRectF(row));
    }
}

int FrozenBody::rowsPerPage() const
{
    const int h = m_table->params().rowHeight;
    // A body 330 high with rows of 40 pages by 8, the whole rows that fit. The least is 1, so the
    // page keys still move in a body lower than one row.
    return h > 0 ? std::max(1, height() / h) : 1;
}

// Handles a key in stages: the focus is made visible, cellKey() gets the first say when there is a
// cell cursor, and the switch then either finishes the key itself or names a target row in `to`,
// which the end of the method applies. A key that does neither goes to QWidget.
void FrozenBody::keyPressEvent(QKeyEvent *event)
{
    const FrozenTableParams &params = m_table->params();
    const int count = params.rowCount;
    const int current = m_table->currentRow();
    // Shift is left out on purpose of the test's mask: Shift with an arrow still counts as plain
    // here, while Ctrl, Alt or Meta sends the key to the default branch.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    std::optional<int> to;
    // Any key shows where the keyboard stands.
    if (!std::exchange(m_focusShown, true)) {
        update();
        emit m_table->cursorChanged();
    }
    QScrollBar *sideways = m_table->horizontalScrollBar();
    if (params.cellCursor && cellKey(event))
        return;
    switch (plain ? event->key() : 0) {
    case Qt::Key_Down:
        to = current + 1;
        break;
    case Qt::Key_Up:
        to = current - 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    case Qt::Key_PageDown:
        to = current + rowsPerPage();
        break;
    case Qt::Key_PageUp:
        to = current - rowsPerPage();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event->key() == Qt::Key_Right;
        const int part = m_table->currentPart();
        const int next = m_table->actingPart(current, part, right ? 1 : -1);
        // Onto a part that acts once it shows whole, or the columns end
        // before it does; back from a part to the one before it, or the row.
        const bool stepsOn =
            right ? next >= 0 && (m_table->partShown(current, next) || sideways->value() == sideways->maximum())
                  : part >= 0;
        // Going left from the first acting part, next is negative, and setting it puts the cursor
        // back on the row itself.
        if (stepsOn) {
            event->accept();
            m_table->setCurrentPart(next);
            update();
            return;
        }
        // The bar clamps what it is given, so comparing its value before and after tells whether
        // anything moved.
        const int before = sideways->value();
        sideways->setValue(before + (right ? 1 : -1) * sideways->singleStep());
        // At an end the key is the page's.
        event->setAccepted(sideways->value() != before);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // A cell that does nothing by itself leaves the key to its row.
        if (const int part = m_table->currentPart(); part >= 0 && m_table->partActs(current, part)) {
            event->accept();
            // A copy: the press may hand the table new params.
            const auto cellTap = params.onCellTap;
            // partRect() is in the body's coordinates, but the callback expects the row's
            // scrolling half. A part at x 260, in a half that starts at 150, becomes 110.
            const QRectF box = m_table->partRect(current, part).translated(-m_table->scrollRect(current).topLeft());
            // A held key taps once. The repeats are still accepted, so they do not reach the
            // parent as new key presses.
            if (!event->isAutoRepeat())
                cellTap(current, box.center());
            return;
        }
        const auto tap = params.onRowTap;
        if (!tap || current < 0 || current >= count || event->isAutoRepeat()) {
            event->ignore();
            return;
        }
        event->accept();
        tap(current);
        return;
    }
    default:
        break;
    }
    // Reached without a target by keys the switch does not know, and by row keys in an empty
    // table. QWidget ignores the event, which lets the parent have it.
    if (!to || count <= 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_focusShown = true;
    // The target is passed on unclamped: Up from row 0 hands over -1, and Page Down near the end a
    // number past the last row.
    m_table->setCurrentRow(*to);
    update();
}

// Returns whether keyPressEvent() should stop, which is not the same as the event being accepted.
// At the end of the columns it returns true with the event ignored, so the key goes to the parent
// and the caller's switch does not scroll a second time.
bool FrozenBody::cellKey(QKeyEvent *event)
{
    const int row = m_table->currentRow();
    const int count = m_table->partCount(row);
    if (row < 0 || count <= 0)
        return false;
    // Shift counts as a modifier here, unlike in keyPressEvent(). Shift+Home is therefore refused
    // and then goes to the first row by the caller's switch.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    const int part = m_table->currentPart();
    // Reads the part count again rather than using the one above, because Ctrl+Home and Ctrl+End
    // change the row first and rows may differ in their number of parts. It returns true so that a
    // branch can return its result directly.
    const auto standOn = [&](int to) {
        event->accept();
        m_table->setCurrentPart(std::clamp(to, 0, std::max(0, m_table->partCount(m_table->currentRow()) - 1)));
        update();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (mods != Qt::NoModifier)
            return false;
        const bool right = event->key() == Qt::Key_Right;
        // From the row itself (part below 0) either arrow enters at the first cell. From cell 0,
        // Left gives -1 and falls through to scrolling.
        const int next = part < 0 ? 0 : part + (right ? 1 : -1);
        if (next >= 0 && next < count)
            return standOn(next);
        // Past the last cell the columns go on (a row's counts come after
        // its days); at an end the key is the page's.
        QScrollBar *sideways = m_table->horizontalScrollBar();
        const int before = sideways->value();
        sideways->setValue(before + (right ? 1 : -1) * sideways->singleStep());
        event->setAccepted(sideways->value() != before);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool end = event->key() == Qt::Key_End;
        if (mods == Qt::ControlModifier) {
            // The row has to change before the cell is chosen, since the last cell is counted on
            // the row arrived at.
            m_table->setCurrentRow(end ? m_table->params().rowCount - 1 : 0);
            return standOn(end ? m_table->partCount(m_table->currentRow()) - 1 : 0);
        }
        return mods == Qt::NoModifier && standOn(end ? count - 1 : 0);
    }
    default:
        return false;
    }
}

void FrozenBody::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A mouse click hides the ring unless shownFor() asks for it; other ways in, such as the
    // window becoming active again, keep a ring that was showing before.
    m_focusShown = FocusRing::shownFor(event->reason()) || (m_focusShown && event->reason() != Qt::MouseFocusReason);
    // Tabbed to, the first visit starts at the top and later ones come back
    // to the same row, brought into view. Any other way in moves nothing: a
    // click names its row itself as it presses (going to another row first
    // would scroll other rows under the pointer before the press reads which
    // one it is on), and the focus handed back by a closing drawer, a page
    // shown again or the window made active again finds the rows where the
    // person left them.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tabbed && m_table->currentRow() < 0 && m_table->params().rowCount > 0)
        m_table->setCurrentRow(0);
    else if (tabbed)
        m_table->revealCurrent();
    // Tabbed to, a cell cursor stands on a cell from the first: the first one
    // the columns show whole, where the eye already is. A click names its own.
    if (tabbed && m_table->params().cellCursor && m_table->currentPart() < 0 && m_table->currentRow() >= 0) {
        const int row = m_table->currentRow();
        // Stops at the last cell if none shows whole, so the search cannot run past the row's
        // parts.
        int first = 0;
        while (first < m_table->partCount(row) - 1 && !m_table->partShown(row, first))
            ++first;
        m_table->setCurrentPart(first);
    }
    // The toolkit tells readers of the body's own focus once this returns:
    // the row or cell stood on is told after it, so that it is what a reader
    // speaks on arriving.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The row, part and focus are read when the queued call runs, not when it was posted,
            // so a cursor that moved meanwhile is reported where it now is and a lost focus is not
            // announced. With the body as context, the call is dropped if the body is destroyed
            // first.
            const int row = m_table->currentRow();
            if (row < 0 || !hasFocus() || !QAccessible::isActive())
                return;
            const int part = m_table->currentPart();
            QAccessibleEvent focused(part >= 0 ? partInterface(row, part) : rowInterface(row), QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        },
        Qt::QueuedConnection);
    update();
    emit m_table->cursorChanged();
}

// Names the visible strip of the current row as the cursor rectangle, over the body's full width.
// With no current row, or one scrolled out of view, QWidget's own answer is given.
QVariant FrozenBody::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int row = m_table->currentRow();
    if (query != Qt::ImCursorRectangle || row < 0)
        return QWidget::inputMethodQuery(query);
    const QRect shown = QRect(0, m_table->frozenRect(row).top(), width(), m_table->params().rowHeight) & rect();
    return shown.isEmpty() ? QWidget::inputMethodQuery(query) : QVariant(shown);
}

// The current row and part are left alone, as is m_focusShown, so focusInEvent() can pick up from
// them when the focus returns.
void FrozenBody::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    emit m_table->cursorChanged();
}

void FrozenBody::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void FrozenBody::leaveEvent(QEvent *event)
{
    m_table->rowLeft(m_table->hoveredRow());
    unsetCursor();
    QWidget::leaveEvent(event);
}

void FrozenBody::mousePressEvent(QMouseEvent *event)
{
    const FrozenTableParams &params = m_table->params();
    if (event->button() == Qt::LeftButton && params.cellCursor) {
        // The cell clicked is where the keyboard goes on from.
        const QPoint pos = event->position().toPoint();
        if (const int row = rowAt(pos); row >= 0 && pos.x() >= params.frozenWidth) {
            // Moved into the coordinates of the row's scrolling half, which the part rects use: x
            // 260 with that half starting at 150 is 110.
            const QPointF inCells = QPointF(pos - m_table->scrollRect(row).topLeft());
            const QList<FrozenRowPart> parts = rowParts(this, row);
            for (int i = 0; i < parts.size(); ++i) {
                // The first part that contains the point is taken. A click between parts leaves
                // this loop without touching the cursor.
                if (!parts[i].rect.contains(inCells))
                    continue;
                if (std::exchange(m_focusShown, false))
                    update();
                m_table->setCurrentRow(row);
                m_table->setCurrentPart(i);
                break;
            }
        }
    }
    if (event->button() != Qt::LeftButton || !m_table->params().onRowTap) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Remembered for the release, which taps only if it ends on this same row. A press on empty
    // space stores -1 and so cannot lead to a tap.
    m_pressRow = rowAt(event->position().toPoint());
    if (m_pressRow >= 0) {
        m_focusShown = false;
        m_table->setCurrentPart(-1);
        m_table->setCurrentRow(m_pressRow);
    }
    event->accept();
}

void FrozenBody::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared however the release ends, so an old press cannot pair up with a later release.
    const int pressed = std::exchange(m_pressRow, -1);
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    // Letting go over another row cancels the tap, which gives a way out after pressing the wrong
    // one.
    if (event->button() != Qt::LeftButton || pressed < 0 || row != pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A row that came under the pointer after the first click of a double
    // click (a dialog closing over it) is not tapped by the second.
    if (!admitPointerActivation(m_table, quint64(row), *event))
        return;
    // Copies: the callbacks may hand the table new params.
    const FrozenTableParams &params = m_table->params();
    const auto cellTap = params.onCellTap;
    const auto rowTap = params.onRowTap;
    // Worked out before either callback runs, as a callback may change the scroll position or the
    // params.
    const QPoint inCells = pos - m_table->scrollRect(row).topLeft();
    // The cell is asked first, and a true answer means it has dealt with the tap. On false, or
    // left of the scrolling half, the tap goes to the row.
    if (cellTap && pos.x() >= params.frozenWidth && cellTap(row, QPointF(inCells)))
        return;
    if (rowTap)
        rowTap(row);
}

void FrozenBody::wheelEvent(QWheelEvent *event)
{
    QPoint delta = event->pixelDelta();
    if (delta.isNull()) {
        // A wheel notch (120) scrolls the system's number of lines, a line
        // being a row down and a day column (30) sideways.
        const QPoint angle = event->angleDelta();
        const int lines = QApplication::wheelScrollLines();
        // One notch of 120 at 3 lines with a step of 40 gives 120 * 3 * 40 / 120 = 120 pixels,
        // three rows. Multiplying first keeps fine wheels working: an angle of 15 gives 15 pixels,
        // where dividing first would round it to 0.
        delta = QPoint(angle.x() * lines * m_table->horizontalScrollBar()->singleStep() / 120,
                       angle.y() * lines * m_table->verticalScrollBar()->singleStep() / 120);
    }
    // Shift turns an ordinary wheel sideways.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    QScrollBar *h = m_table->horizontalScrollBar();
    QScrollBar *v = m_table->verticalScrollBar();
    const int h0 = h->value();
    const int v0 = v->value();
    // A positive delta means moving back towards the start, so it is taken away from the bar's
    // value.
    h->setValue(h0 - delta.x());
    v->setValue(v0 - delta.y());
    // At an end the page around the table scrolls instead.
    event->setAccepted(h->value() != h0 || v->value() != v0);
}

bool FrozenBody::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto &tip = m_table->params().cellToolTip;
        const int row = rowAt(help->pos());
        const QRect cells = row >= 0 ? m_table->scrollRect(row) : QRect();
        QString text;
        if (tip && row >= 0 && help->pos().x() >= m_table->params().frozenWidth)
            text = tip(row, QPointF(help->pos() - cells.topLeft()));
        // No text means hiding a tip that may still be up from another cell. The event is ignored,
        // yet true is returned below because it has been dealt with here.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Cell texts may come from the server: escaped so they never render as markup.
            const QString html = QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
            // The paragraph's white-space setting keeps line breaks and runs of spaces that rich
            // text would otherwise fold together.
            QToolTip::showText(help->globalPos(), html, this);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace vuv::staff
