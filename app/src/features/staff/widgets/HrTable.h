#pragma once

#include "ui/Pressable.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// One column of a simple staff table: a fixed `width`, or a share of what is
// left by `flex` but never less than `least`; its cells sit at the right edge
// when `alignRight`.
struct HrCol
{
    QString label;
    std::optional<qreal> width = std::nullopt;
    qreal flex = 1.0;
    bool alignRight = false;
    qreal least = 0;
};

// Where each column lies in a row `width` wide: fixed columns first, 12 px
// between neighbours, and the rest shared by round(flex × 100); a share
// below its column's least is raised to it and the others share what is
// left. Header and rows both go through it, so their cells line up at every
// width.
struct HrColumnSpan
{
    qreal x = 0;
    qreal width = 0;
};
QList<HrColumnSpan> hrColumnSpans(const QList<HrCol> &columns, qreal width);
inline constexpr int hrColumnGap = 12;
// The narrowest row in which every column has its width or its least.
qreal hrNarrowest(const QList<HrCol> &columns);

// The header band, the row separators and the hover tint of a row.
QColor hrTableBand();

// Cells side by side by hrColumnSpans, each vertically centred in its column
// and at its left or right edge. A cell that asks to expand (or is wider than
// its column) gets the column's whole width.
class HrGridRow : public QWidget
{
    Q_OBJECT
public:
    HrGridRow(QList<HrCol> columns, QList<QWidget *> cells, QWidget *parent = nullptr);
    const QList<HrCol> &columns() const { return m_columns; }
    void setColumns(QList<HrCol> columns);
    QWidget *cell(int index) const { return m_cells.value(index); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();
    QList<HrCol> m_columns;
    QList<QWidget *> m_cells;
};

// Gives each flexible column of `grids` (a table's header and rows, which
// share their columns) the width of its widest cell as its least, so that a
// larger text widens a column rather than cutting its words; returns the
// columns now held, whose hrNarrowest() is the narrowest the table reads whole.
QList<HrCol> hrHoldWidestCells(const QList<HrGridRow *> &grids);

// The header band of a simple table: the columns' labels in capitals, each
// followed by its `trailing` widget when one is given for its position.
class HrTableHeader : public QWidget
{
    Q_OBJECT
public:
    HrTableHeader(QList<HrCol> columns, QMargins padding = QMargins(18, 11, 18, 11), QMap<int, QWidget *> trailing = {},
                  QWidget *parent = nullptr);
    HrGridRow *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HrGridRow *m_grid;
};

// One data row of a simple table. Without a tap action it is only drawn;
// with one it tints on hover, takes the keyboard focus (a 2 px ring), runs
// the action on a click anywhere on it and on Return or Space, and reads as a
// button named `semanticLabel`. A `background` stays under hover.
class HrTableRow : public Pressable
{
    Q_OBJECT
public:
    HrTableRow(QList<HrCol> columns, QList<QWidget *> cells, QMargins padding = QMargins(18, 10, 18, 10),
               QWidget *parent = nullptr);
    HrGridRow *grid() const { return m_grid; }

    void setOnTap(std::function<void()> onTap) { setOnPressed(std::move(onTap)); }
    void setBackground(std::optional<QColor> background);
    void setContentOpacity(qreal opacity);
    void setSemanticLabel(const QString &label) { setAccessibleName(label); }

    // The fill the row shows now (transparent: none), at the end of its animation.
    QColor fillTarget() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    HrGridRow *m_grid;
    QMargins m_padding;
    std::optional<QColor> m_background;
    AnimatedValue *m_hover;
    AnimatedValue *m_focus;
};

} // namespace vuv::staff
