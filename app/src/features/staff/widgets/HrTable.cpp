/*
 * Works out column widths for the staff tables and paints their header band and pressable rows.
 * hrColumnSpans() turns column descriptions and a width into positions, and HrGridRow applies them
 * to its cells. HrTableHeader and HrTableRow each wrap such a grid in a padding, so they line up
 * when given the same columns, width and padding. hrHoldWidestCells() measures several grids
 * together and gives them the same least widths.
 */
#include "features/staff/widgets/HrTable.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

QList<HrColumnSpan> hrColumnSpans(const QList<HrCol> &columns, qreal width)
{
    QList<HrColumnSpan> spans(columns.size());
    if (columns.isEmpty())
        return spans;
    qreal left = width - hrColumnGap * (columns.size() - 1);
    for (const HrCol &c : columns)
        if (c.width)
            left -= *c.width;
    // Fixed columns and gaps wider than the row leave nothing to share; flexible columns then fall
    // to their least and the spans run past the width.
    left = std::max<qreal>(0, left);
    // Flexible columns share what is left; one whose share is under its least
    // is held at it, and the rest share again what remains.
    QList<bool> held(columns.size(), false);
    QList<qreal> widths(columns.size(), 0);
    // With 300 px left and two columns of flex 1 whose least are 200 and 50, the first round gives
    // 150 each. The first column is then held at 200, and the next round gives the second the
    // remaining 100. Every repeat holds at least one more column, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        qreal room = left;
        qint64 weights = 0;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].width)
                widths[i] = *columns[i].width;
            else if (held[i])
                room -= columns[i].least;
            else
                weights += std::llround(columns[i].flex * 100);
        }
        room = std::max<qreal>(0, room);
        for (int i = 0; i < columns.size(); ++i) {
            const HrCol &c = columns[i];
            if (c.width)
                continue;
            if (held[i]) {
                widths[i] = c.least;
                continue;
            }
            // Weights are whole hundredths of flex (1.5 counts as 150). If they add up to zero the
            // share is 0, which avoids a division by zero.
            widths[i] = weights > 0 ? room * qreal(std::llround(c.flex * 100)) / qreal(weights) : 0;
            if (widths[i] < c.least) {
                held[i] = true;
                again = true;
            }
        }
    }
    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        spans[i] = {x, widths[i]};
        x += widths[i] + hrColumnGap;
    }
    return spans;
}

// The width below which hrColumnSpans() can no longer fit the columns: fixed widths, the least of
// the flexible ones, and the gaps.
qreal hrNarrowest(const QList<HrCol> &columns)
{
    qreal w = hrColumnGap * std::max<qsizetype>(0, columns.size() - 1);
    for (const HrCol &c : columns)
        w += c.width.value_or(c.least);
    return w;
}

// The first grid's columns are the pattern for all, so the grids must have the same number of
// columns. A flexible column's earlier least is replaced, by 0 if no grid has a cell there.
QList<HrCol> hrHoldWidestCells(const QList<HrGridRow *> &grids)
{
    if (grids.isEmpty())
        return {};
    QList<HrCol> columns = grids.first()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width)
            continue;
        int widest = 0;
        for (const HrGridRow *grid : grids)
            if (const QWidget *cell = grid->cell(i))
                widest = std::max(widest, cell->sizeHint().width());
        columns[i].least = widest;
    }
    for (HrGridRow *grid : grids)
        grid->setColumns(columns);
    return columns;
}

namespace {

bool separatorLight()
{
    return !theme().isDark();
}

QColor bandColor()
{
    return separatorLight() ? theme().colors().surfaceContainerLow : theme().colors().surfaceContainerHigh;
}

} // namespace

QColor hrTableBand()
{
    return bandColor();
}

HrGridRow::HrGridRow(QList<HrCol> columns, QList<QWidget *> cells, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_cells(std::move(cells))
{
    // Both lists are walked with one index, so a column without content needs a null cell, not a
    // shorter list.
    Q_ASSERT(m_columns.size() == m_cells.size());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QWidget *cell : m_cells)
        if (cell)
            cell->setParent(this);
}

void HrGridRow::setColumns(QList<HrCol> columns)
{
    Q_ASSERT(columns.size() == m_cells.size());
    m_columns = std::move(columns);
    updateGeometry();
    // New columns need not change the row's size, so no resize event can be relied on to move the
    // cells.
    place();
}

QSize HrGridRow::sizeHint() const
{
    int h = 0;
    qreal w = hrColumnGap * std::max<qsizetype>(0, m_columns.size() - 1);
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i])
            h = std::max(h, m_cells[i]->sizeHint().height());
        // A flexible column counts as 60 px here, whatever its least: one fixed at 100 and two
        // flexible ones ask for 220 plus two gaps.
        w += m_columns[i].width.value_or(60);
    }
    return {int(std::ceil(w)), h};
}

QSize HrGridRow::minimumSizeHint() const
{
    // A least width of 0 lets the parent make the row narrower than its columns.
    return {0, sizeHint().height()};
}

bool HrGridRow::event(QEvent *event)
{
    // The row has no QLayout, so it answers a cell's changed size hint itself: it reports its own
    // new hint and places the cells again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void HrGridRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void HrGridRow::place()
{
    const QList<HrColumnSpan> spans = hrColumnSpans(m_columns, width());
    for (int i = 0; i < m_cells.size(); ++i) {
        QWidget *cell = m_cells[i];
        if (!cell)
            continue;
        // Edges are rounded, not widths, so neighbours never drift apart.
        const int left = int(std::lround(spans[i].x));
        const int right = int(std::lround(spans[i].x + spans[i].width));
        const int column = right - left;
        const QSize hint = cell->sizeHint();
        // A cell keeps its hinted width unless its policy expands or the hint is too wide for the
        // column. In a column from 100 to 180, a cell 50 wide sits at 100, or at 130 when aligned
        // right.
        const bool fill = (cell->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) || hint.width() > column;
        const int w = fill ? column : hint.width();
        const int h = std::min(height(), hint.height());
        const int x = m_columns[i].alignRight ? right - w : left;
        cell->setGeometry(x, (height() - h) / 2, w, h);
    }
}

HrTableHeader::HrTableHeader(QList<HrCol> columns, QMargins padding, QMap<int, QWidget *> trailing, QWidget *parent)
    : QWidget(parent)
{
    followTheme(this);
    QList<QWidget *> cells;
    for (int i = 0; i < columns.size(); ++i) {
        auto *label = new VuvLabel(columns[i].label.toUpper(), vuvText(11.5, {.weight = 800, .tracking = 0.04}));
        label->setColorRole(&ColorRoles::onSurfaceVariant);
        QWidget *trail = trailing.value(i);
        if (!trail) {
            // A policy that does not expand lets place() keep the label at its own width and move
            // it to the right edge of a right-aligned column.
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            label->setAlignment(columns[i].alignRight ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
            cells << label;
            continue;
        }
        auto *cell = new QWidget;
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(label, 1);
        row->addWidget(trail);
        cells << cell;
    }
    // The columns are moved away only now, after the loop has read their labels and alignment.
    m_grid = new HrGridRow(std::move(columns), cells, this);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(padding);
    box->addWidget(m_grid);
}

void HrTableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), bandColor());
}

HrTableRow::HrTableRow(QList<HrCol> columns, QList<QWidget *> cells, QMargins padding, QWidget *parent)
    : Pressable(parent), m_grid(new HrGridRow(std::move(columns), std::move(cells), this)), m_padding(padding),
      m_hover(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_focus(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setInertWithoutAction(true);
    setOnPressed({});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize HrTableRow::sizeHint() const
{
    return m_grid->sizeHint().grownBy(m_padding);
}

QSize HrTableRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void HrTableRow::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    // Takes off the same padding that sizeHint() adds, so the grid gets its hinted height back.
    m_grid->setGeometry(rect().marginsRemoved(m_padding));
}

void HrTableRow::setBackground(std::optional<QColor> background)
{
    m_background = background;
    update();
}

void HrTableRow::setContentOpacity(qreal opacity)
{
    if (opacity >= 1) {
        m_grid->setGraphicsEffect(nullptr);
        return;
    }
    // The effect sits on the grid, so the row's background, top line and focus frame keep their
    // full strength. Setting an effect deletes the one before it.
    auto *effect = new QGraphicsOpacityEffect(m_grid);
    effect->setOpacity(opacity);
    m_grid->setGraphicsEffect(effect);
}

// The fill the row is heading for, without the fade; paintEvent() blends towards the hover colour
// through m_hover.
QColor HrTableRow::fillTarget() const
{
    if (m_background)
        return *m_background;
    return hasAction() && isHovered() ? bandColor() : QColor(Qt::transparent);
}

void HrTableRow::interactionUpdated()
{
    m_hover->animateTo(hasAction() && isHovered() ? 1 : 0, motion::surfaceMs, standardEasing());
    m_focus->animateTo(isFocusShown() ? 1 : 0, motion::surfaceMs, standardEasing());
}

void HrTableRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A background set by the owner replaces the hover tint altogether.
    if (m_background)
        p.fillRect(rect(), *m_background);
    else if (m_hover->value() > 0)
        p.fillRect(rect(), withAlpha(bandColor(), bandColor().alphaF() * m_hover->value()));
    // The line between rows has the hover fill's colour, so it merges into a fully hovered row.
    p.fillRect(QRect(0, 0, width(), 1), bandColor());
    if (m_focus->value() > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withAlpha(theme().colors().primary, m_focus->value()), 2));
        p.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on the path, so an inset of 1 keeps the frame whole inside the
        // row.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace vuv::staff
