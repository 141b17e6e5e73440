#pragma once

// The parts of FrozenTable: its two bands and its painted body. Private to
// the table; declared here only so that its sources can share them.

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace vuv::staff {

class FrozenTable;

// A header or footer band: the frozen cell, then the band's cells in a
// clipping viewport that only the table moves.
class FrozenBand : public QWidget
{
    Q_OBJECT
public:
    FrozenBand(FrozenTable *table, bool footer);

    void setWidgets(QWidget *frozen, QWidget *cells);
    void place(int frozenWidth, int viewport, int scrollWidth);
    // Shifts the cells to `offset`, limited to the band's own range.
    void follow(int offset);
    int offset() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int top() const; // room for the footer's top border

    FrozenTable *m_table;
    bool m_footer;
    QWidget *m_clip;
    QPointer<QWidget> m_frozen;
    QPointer<QWidget> m_cells;
    int m_maxOffset = 0;
};

// The rows: only the visible ones are painted, both halves of a row under
// one hovered index. For assistive technology each row is one node.
class FrozenBody : public QWidget
{
    Q_OBJECT
public:
    explicit FrozenBody(FrozenTable *table);
    ~FrozenBody() override;

    FrozenTable *table() const { return m_table; }
    // Has the focus, brought by the keyboard: the current row shows the ring.
    bool isFocusShown() const { return m_focusShown && hasFocus(); }
    // The row under a point of the body, or -1 (below the last row, or right
    // of the content when it is narrower than the view).
    int rowAt(QPoint pos) const;
    void rowsChanged(int oldCount);
    // Rows moved under a still pointer.
    void hoverFromCursor();
    QAccessibleInterface *rowInterface(int row);
    QAccessibleInterface *partInterface(int row, int index);
    // Where the keyboard stands (Qt::ImCursorRectangle): the current row as
    // far as it shows, so that a scroll area bringing the focused body into
    // view (a dialog giving the focus back, a Tab) looks at that row, not at
    // the whole body, and leaves a page alone whose row is in sight.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void hoverAt(QPoint pos);
    // The keys of a cell cursor that differ from a row's; true when handled.
    bool cellKey(QKeyEvent *event);
    // Rows that fit in the body at once, at least one.
    int rowsPerPage() const;
    void dropRowInterfaces(int from);

    FrozenTable *m_table;
    int m_pressRow = -1;
    bool m_focusShown = false;
    QHash<int, QAccessible::Id> m_rowIds;
    QHash<QPair<int, int>, QAccessible::Id> m_partIds;
};

} // namespace vuv::staff
