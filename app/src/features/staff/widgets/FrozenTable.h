#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QScrollBar;

namespace vuv::staff {

class FrozenBody;
class FrozenBand;

// Paints one half of a row: `rect` is the half's full box in the painter's
// coordinates (the scrolling half is `scrollWidth` wide and may lie partly out
// of view); the painter is clipped to what is visible, so a wide row can skip
// cells outside p.clipBoundingRect().
using FrozenCellPainter = std::function<void(QPainter &p, int row, const QRectF &rect, bool hovered)>;

// A part of a row that a screen reader reaches by itself: a day of a month,
// a small button drawn in a cell. `rect` is in the coordinates of the row's
// scrolling half; a part that acts is pressed as onCellTap at its centre.
struct FrozenRowPart
{
    QString name;
    QRectF rect;
    bool acts = false;
};

// Everything a FrozenTable shows. Sizes are logical pixels. The table takes
// ownership of the four band widgets.
struct FrozenTableParams
{
    int frozenWidth = 0;
    int scrollWidth = 0;
    int headerHeight = 0;
    QWidget *headerFrozen = nullptr;
    QWidget *headerCells = nullptr; // laid out at scrollWidth × headerHeight
    int rowCount = 0;
    int rowHeight = 0;
    FrozenCellPainter frozenCell;
    FrozenCellPainter rowCells;
    // A background of its own for a row; none falls back to the hover tint
    // (tappable rows only) or the card colour.
    std::function<std::optional<QColor>(int row, bool hovered)> rowColor;
    // When given, rows can be clicked anywhere and show the pointing hand.
    std::function<void(int row)> onRowTap;
    int footerHeight = 0;
    // The footer band is shown only when both halves are given.
    QWidget *footerFrozen = nullptr;
    QWidget *footerCells = nullptr;
    std::function<QColor()> footerColor;
    int maxHeight = 0;
    // What assistive technology reads for a row.
    std::function<QString(int row)> rowLabel;
    // What assistive technology reads for the body as a whole.
    QString name;

    // Desktop additions for things a painted cell cannot carry itself.
    // `at` is in the coordinates of the row's scrolling half.
    // The tooltip of a point in a row's scrolling cells (empty: none).
    std::function<QString(int row, QPointF at)> cellToolTip;
    // A click on something drawn in a cell that acts by itself (a small
    // button); answering true keeps the row's own tap from running.
    std::function<bool(int row, QPointF at)> onCellTap;
    // What a reader finds inside a row besides its label (the painted cells
    // say nothing by themselves), in reading order.
    std::function<QList<FrozenRowPart>(int row)> rowParts;
    // The keyboard stands on one part of a row at a time, every part being a
    // cell of its own (a day of a month), never on the row as a whole.
    bool cellCursor = false;
};

// A wide grid with a header band, an optional footer band, and a body whose
// first column stays put while the other columns scroll sideways. The bands
// follow the body's sideways offset at once, clamped to their own range; they
// are never scrolled by themselves.
//
// The body paints its rows (only the visible ones) through the two painters
// of the params; hovering repaints only the rows that change. New params keep
// the hovered row, the current row and both scroll offsets.
//
// By keyboard the body is one Tab stop with a current row: Up, Down, Home,
// End, Page Up and Page Down move it (and scroll it into view), Return and
// Space act as a click on it, Left and Right scroll the columns sideways.
// A part of the row that acts (FrozenRowPart::acts) is a cell of its own:
// Right steps onto it once it shows whole (or the columns can scroll no
// further), Return and Space then press it instead of the row, Up and Down
// keep to it in the next row, and Left steps back to the row.
//
// With cellCursor, every part is such a cell and the keyboard always stands
// on one: Left and Right step from part to part (past the last one they
// scroll on, so that what follows comes into view), Up and Down keep to the
// same part in the next row, Home and End go to the row's first and last
// part, Ctrl+Home and Ctrl+End to the first part of the first row and the
// last of the last. The first visit starts on the first part shown whole; a
// click puts the cell where it was clicked. The ring is drawn just inside
// the part's box, so it never reaches into the next row.
//
//   +--------------+-----------------------------+--+
//   | headerFrozen | headerCells (clipped, → x)  |  |   header band
//   +--------------+-----------------------------+--+
//   | frozen cells | scrolling cells             |▲ |   body
//   |  (y only)    |  (x and y)                  |▼ |
//   |              +-----------------------------+--+
//   |              | ◄ horizontal scroll bar  ►  |  |
//   +--------------+-----------------------------+--+
//   | footerFrozen | footerCells                 |  |   footer band
//   +--------------+-----------------------------+--+
class FrozenTable : public QWidget
{
    Q_OBJECT
public:
    explicit FrozenTable(FrozenTableParams params, QWidget *parent = nullptr);
    ~FrozenTable() override;

    // New data. Band widgets that are not handed in again are deleted.
    void setParams(FrozenTableParams params);
    const FrozenTableParams &params() const { return m_params; }

    bool hasFooter() const;
    // The hovered row, or -1. It may name a row that no longer exists.
    int hoveredRow() const { return m_hovered; }
    // The row the keyboard stands on, or -1 before the body first had the focus.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // The part of the current row the keyboard stands on (an index into
    // rowParts, always one that acts unless cellCursor), or -1 for the row as
    // a whole.
    int currentPart() const { return m_currentPart; }
    void setCurrentPart(int index);
    // The body has the focus, brought by the keyboard, so the current row or
    // cell shows its ring.
    bool isFocusShown() const;
    // Scrolls the current row (and part) into view again, after the page
    // around the table moved.
    void revealCurrent();
    // The background a row is painted with now.
    QColor rowBackground(int row) const;
    // The colour of the header band (and of a footer without a colour of its own).
    static QColor bandColor();

    int horizontalOffset() const;
    int verticalOffset() const;
    // How far each band's cells are shifted left; -1 when the band is not shown.
    int headerOffset() const;
    int footerOffset() const;

    QScrollBar *horizontalScrollBar() const { return m_hBar; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }
    // The painted rows, for tests and accessibility.
    QWidget *body() const;
    // Where a row's halves stand in body() coordinates (partly hidden rows included).
    QRect frozenRect(int row) const;
    QRect scrollRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The current row or part moved, or the ring came or went.
    void cursorChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class FrozenBody;
    friend class FrozenRowAccessible;
    void place();
    void syncBands();
    void setHovered(int row);
    void rowEntered(int row);
    void rowLeft(int row);
    void repaintRow(int row);
    // Scrolls the body, and any scroll area around the table, to show `row`.
    void revealRow(int row);
    // Whether part `index` of `row` acts when pressed.
    bool partActs(int row, int index) const;
    // Whether the keyboard can stand on part `index` of `row`: any part as a
    // cell cursor, else one that acts.
    bool partStops(int row, int index) const;
    // The next part of `row` after `from` (step 1) or before it (step -1)
    // that the keyboard stands on; -1 when there is none.
    int actingPart(int row, int from, int step) const;
    int partCount(int row) const;
    // Scrolls sideways so that the current part shows whole.
    void revealPart();
    // Where a part stands in body() coordinates; empty when there is none.
    QRectF partRect(int row, int index) const;
    // Whether the part shows whole in the sideways view.
    bool partShown(int row, int index) const;
    int bodyContentHeight() const;
    int bodyHeightFor(int tableHeight) const;
    bool needsHorizontalBar(int width, bool verticalBar) const;
    int viewportWidth() const; // width of the scrolling part in view

    FrozenTableParams m_params;
    FrozenBand *m_header;
    FrozenBand *m_footer;
    FrozenBody *m_body;
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
    int m_hovered = -1;
    int m_current = -1;
    int m_currentPart = -1;
};

} // namespace vuv::staff
