/*
 * Lays out a table of fixed bands around a scrolling body and keeps its hovered row and keyboard
 * cursor. setParams() takes new data, brings the cursor back into range and calls place(), which
 * decides on the scroll bars and sets the geometry. The two scroll bars hold the scroll offsets;
 * row and part rectangles, as well as the bands, are derived from them. Cursor moves go through
 * setCurrentRow() and setCurrentPart(), which store the new state first, then repaint, scroll it
 * into view, notify assistive technology and emit cursorChanged().
 */
#include "features/staff/widgets/FrozenTable.h"

#include "features/staff/widgets/FrozenTableParts.h"
#include "theme/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

int barExtent(const QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

// A band widget that new params do not hand in again goes.
void swapWidget(QWidget *old, QWidget *now)
{
    // Hidden at once, but deleted only from the event loop, so that a band widget may itself set
    // off the setParams() call that replaces it.
    if (old && old != now) {
        old->hide();
        old->deleteLater();
    }
}

} // namespace

FrozenTable::FrozenTable(FrozenTableParams params, QWidget *parent)
    : QWidget(parent), m_header(new FrozenBand(this, false)), m_footer(new FrozenBand(this, true)),
      m_body(new FrozenBody(this)), m_hBar(new QScrollBar(Qt::Horizontal, this)),
      m_vBar(new QScrollBar(Qt::Vertical, this))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The bands follow the body at once, so both are drawn at the same offset
    // in the frame that shows the scroll.
    connect(m_hBar, &QScrollBar::valueChanged, this, [this] {
        syncBands();
        m_body->update();
    });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this] {
        m_body->update();
        // Scrolling moves other rows under a mouse that stands still, so the hovered row is worked
        // out anew.
        m_body->hoverFromCursor();
    });
    followTheme(this);
    // Comes last because it uses the bands, the body and the bars created above.
    setParams(std::move(params));
}

FrozenTable::~FrozenTable() = default;

void FrozenTable::setParams(FrozenTableParams params)
{
    // The old params are kept until the end: their widgets are compared with the new ones, and the
    // body is told the old row count.
    const FrozenTableParams old = std::exchange(m_params, std::move(params));
    swapWidget(old.headerFrozen, m_params.headerFrozen);
    swapWidget(old.headerCells, m_params.headerCells);
    swapWidget(old.footerFrozen, m_params.footerFrozen);
    swapWidget(old.footerCells, m_params.footerCells);
    m_header->setWidgets(m_params.headerFrozen, m_params.headerCells);
    if (hasFooter()) {
        m_footer->setWidgets(m_params.footerFrozen, m_params.footerCells);
    } else {
        // One half alone makes no footer; it is kept (the caller handed it
        // over) but never shown.
        m_footer->setWidgets(nullptr, nullptr);
        for (QWidget *w : {m_params.footerFrozen, m_params.footerCells}) {
            if (w) {
                w->setParent(this);
                w->hide();
            }
        }
    }
    m_footer->setVisible(hasFooter());
    m_body->setAccessibleName(m_params.name);
    // Keeps the cursor on the last row when rows go: row 4 becomes 2 when three rows are left, and
    // -1 when none are.
    if (m_current >= m_params.rowCount)
        m_current = m_params.rowCount - 1;
    // A part that is gone falls back to the row's last part with a cell cursor (part 30 becomes 27
    // when 28 parts are left), otherwise to the row as a whole. This needs the row settled above.
    if (!partStops(m_current, m_currentPart))
        m_currentPart =
            m_params.cellCursor && m_currentPart >= 0 && partCount(m_current) > 0 ? partCount(m_current) - 1 : -1;
    m_body->rowsChanged(old.rowCount);
    updateGeometry();
    place();
    update();
    m_body->update();
}

bool FrozenTable::hasFooter() const
{
    return m_params.footerFrozen && m_params.footerCells;
}

QColor FrozenTable::bandColor()
{
    const ColorRoles &c = theme().colors();
    return theme().isDark() ? c.surfaceContainerHigh : c.surfaceContainerLow;
}

QColor FrozenTable::rowBackground(int row) const
{
    const bool hovered = row == m_hovered;
    // A colour from rowColor wins even while the row is hovered; it is passed the hover flag to
    // make its own tint.
    if (m_params.rowColor) {
        if (const std::optional<QColor> own = m_params.rowColor(row, hovered))
            return *own;
    }
    if (hovered && m_params.onRowTap)
        return theme().colors().surfaceContainerLow;
    return SurfaceX::cardColor();
}

int FrozenTable::horizontalOffset() const
{
    return m_hBar->value();
}

int FrozenTable::verticalOffset() const
{
    return m_vBar->value();
}

int FrozenTable::headerOffset() const
{
    return m_header->offset();
}

int FrozenTable::footerOffset() const
{
    return hasFooter() ? m_footer->offset() : -1;
}

QWidget *FrozenTable::body() const
{
    return m_body;
}

QRect FrozenTable::frozenRect(int row) const
{
    return {0, row * m_params.rowHeight - m_vBar->value(), m_params.frozenWidth, m_params.rowHeight};
}

QRect FrozenTable::scrollRect(int row) const
{
    // Moves left with the sideways offset: a frozen width of 200 and an offset of 50 put the left
    // edge at 150, so the first 50 px lie behind the frozen column.
    return {m_params.frozenWidth - m_hBar->value(), row * m_params.rowHeight - m_vBar->value(), m_params.scrollWidth,
            m_params.rowHeight};
}

int FrozenTable::bodyContentHeight() const
{
    return std::max(0, m_params.rowCount) * m_params.rowHeight;
}

bool FrozenTable::needsHorizontalBar(int width, bool verticalBar) const
{
    return m_params.scrollWidth > width - m_params.frozenWidth - (verticalBar ? barExtent(this) : 0);
}

int FrozenTable::bodyHeightFor(int tableHeight) const
{
    const int bands = m_params.headerHeight + (hasFooter() ? m_params.footerHeight : 0);
    return std::max(0, tableHeight - bands);
}

int FrozenTable::viewportWidth() const
{
    return std::max(0, width() - m_params.frozenWidth - (m_vBar->isVisible() ? barExtent(this) : 0));
}

QSize FrozenTable::sizeHint() const
{
    // Includes the thickness of a vertical bar, so at this width the columns fit without a
    // horizontal one even when the rows scroll.
    const int w = m_params.frozenWidth + m_params.scrollWidth + barExtent(this);
    return {w, heightForWidth(w)};
}

QSize FrozenTable::minimumSizeHint() const
{
    // Leaves at least four bar thicknesses beside the frozen column for the bar and the scrolling
    // cells.
    return {m_params.frozenWidth + barExtent(this) * 4, heightForWidth(m_params.frozenWidth + barExtent(this) * 4)};
}

bool FrozenTable::hasHeightForWidth() const
{
    return true;
}

int FrozenTable::heightForWidth(int width) const
{
    const int bands = m_params.headerHeight + (hasFooter() ? m_params.footerHeight : 0);
    const auto natural = [&](bool hBar) { return bands + bodyContentHeight() + (hBar ? barExtent(this) : 0); };
    bool hBar = needsHorizontalBar(width, false);
    // Capped, the rows scroll, and the vertical bar narrows the view.
    if (m_params.maxHeight > 0 && natural(hBar) > m_params.maxHeight)
        hBar = needsHorizontalBar(width, true);
    // A maxHeight of 0 means no cap. A header of 40, ten rows of 30 and a 15 px bar take 355, or
    // 300 with a maxHeight of 300.
    return m_params.maxHeight > 0 ? std::min(natural(hBar), m_params.maxHeight) : natural(hBar);
}

void FrozenTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FrozenTable::place()
{
    const int ext = barExtent(this);
    const int w = width();
    const int bodyArea = bodyHeightFor(height());
    // Each bar can make the other necessary; two rounds settle it.
    bool hBar = needsHorizontalBar(w, false);
    // For example, 395 px of columns fit a 400 px view, but 310 px of rows in 300 px need a
    // vertical bar of 15. That leaves 385 px, so the horizontal bar comes too and the rows keep
    // 285 px.
    bool vBar = bodyContentHeight() > bodyArea - (hBar ? ext : 0);
    hBar = needsHorizontalBar(w, vBar);
    vBar = bodyContentHeight() > bodyArea - (hBar ? ext : 0);
    const int rowsHeight = std::max(0, bodyArea - (hBar ? ext : 0));
    const int bodyWidth = std::max(0, w - (vBar ? ext : 0));
    const int viewport = std::max(0, bodyWidth - m_params.frozenWidth);
    const int top = m_params.headerHeight;

    m_header->setGeometry(0, 0, w, m_params.headerHeight);
    m_header->place(m_params.frozenWidth, viewport, m_params.scrollWidth);
    if (hasFooter()) {
        // `bodyArea` includes the horizontal bar, so the footer stands below that bar.
        m_footer->setGeometry(0, top + bodyArea, w, m_params.footerHeight);
        m_footer->place(m_params.frozenWidth, viewport, m_params.scrollWidth);
    }
    m_body->setGeometry(0, top, bodyWidth, rowsHeight);

    m_vBar->setVisible(vBar);
    m_vBar->setGeometry(w - ext, top, ext, rowsHeight);
    // The range ends where the last row touches the bottom: 310 px of rows in 285 px scroll by up
    // to 25. Setting it also pulls a value that is now too large back into range, while a valid
    // offset stays.
    m_vBar->setRange(0, std::max(0, bodyContentHeight() - rowsHeight));
    m_vBar->setPageStep(std::max(1, rowsHeight));
    m_vBar->setSingleStep(std::max(1, m_params.rowHeight));

    m_hBar->setVisible(hBar);
    m_hBar->setGeometry(m_params.frozenWidth, top + rowsHeight, viewport, ext);
    m_hBar->setRange(0, std::max(0, m_params.scrollWidth - viewport));
    m_hBar->setPageStep(std::max(1, viewport));
    m_hBar->setSingleStep(30);
    // Called even when the bar's value did not change, because the bands were just placed anew.
    syncBands();
}

void FrozenTable::syncBands()
{
    const int offset = m_hBar->value();
    m_header->follow(offset);
    if (hasFooter())
        m_footer->follow(offset);
}

void FrozenTable::setHovered(int row)
{
    if (row == m_hovered)
        return;
    // Either row may be -1 or already gone; repaintRow() skips those.
    const int old = std::exchange(m_hovered, row);
    repaintRow(old);
    repaintRow(row);
}

void FrozenTable::rowEntered(int row)
{
    setHovered(row);
}

void FrozenTable::rowLeft(int row)
{
    // A leave that arrives after the next row's enter must not clear it.
    if (m_hovered == row)
        setHovered(-1);
}

void FrozenTable::setCurrentRow(int row)
{
    // Rows out of range are clamped, not refused: 12 in a table of ten rows becomes 9. An empty
    // table has no current row.
    row = m_params.rowCount > 0 ? std::clamp(row, 0, m_params.rowCount - 1) : -1;
    if (row == m_current)
        return;
    const int old = std::exchange(m_current, row);
    // The keyboard keeps to the same part in the next row when it has one
    // (a shorter row of cells: its last).
    if (!partStops(row, m_currentPart))
        m_currentPart = m_params.cellCursor && m_currentPart >= 0 && partCount(row) > 0 ? partCount(row) - 1 : -1;
    repaintRow(old);
    repaintRow(row);
    revealPart();
    revealRow(row);
    // Announced only while the body has the focus; otherwise a screen reader would be told of a
    // focus that is elsewhere.
    if (row >= 0 && m_body->hasFocus()) {
        QAccessibleEvent focused(m_currentPart >= 0 ? m_body->partInterface(row, m_currentPart)
                                                    : m_body->rowInterface(row),
                                 QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
    emit cursorChanged();
}

void FrozenTable::setCurrentPart(int index)
{
    // An index the keyboard cannot stand on means the row as a whole.
    if (!partStops(m_current, index))
        index = -1;
    if (index == m_currentPart)
        return;
    m_currentPart = index;
    repaintRow(m_current);
    // Sideways first, so that the row's reveal finds it where it stays.
    revealPart();
    revealRow(m_current);
    if (m_current >= 0 && m_body->hasFocus()) {
        QAccessibleEvent focused(index >= 0 ? m_body->partInterface(m_current, index) : m_body->rowInterface(m_current),
                                 QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
    emit cursorChanged();
}

void FrozenTable::revealPart()
{
    if (m_currentPart < 0)
        return;
    // With a frozen width of 200 and 400 px in view, parts must lie between 200 and 600: one from
    // 580 to 620 scrolls the columns by 20. Fractions are rounded up so that the edge shows whole.
    const QRectF box = partRect(m_current, m_currentPart);
    const int left = m_params.frozenWidth;
    const int right = left + viewportWidth();
    if (box.left() < left)
        m_hBar->setValue(m_hBar->value() - int(std::ceil(left - box.left())));
    else if (box.right() > right)
        m_hBar->setValue(m_hBar->value() + int(std::ceil(box.right() - right)));
}

void FrozenTable::revealCurrent()
{
    revealPart();
    revealRow(m_current);
}

bool FrozenTable::isFocusShown() const
{
    return m_body->isFocusShown();
}

bool FrozenTable::partActs(int row, int index) const
{
    // Without onCellTap nothing could carry out the press, so no part counts as acting, whatever
    // its flag says.
    if (!m_params.rowParts || !m_params.onCellTap || row < 0 || row >= m_params.rowCount || index < 0)
        return false;
    const QList<FrozenRowPart> parts = m_params.rowParts(row);
    return index < parts.size() && parts[index].acts;
}

bool FrozenTable::partStops(int row, int index) const
{
    if (m_params.cellCursor)
        return row >= 0 && row < m_params.rowCount && index >= 0 && index < partCount(row);
    return partActs(row, index);
}

int FrozenTable::partCount(int row) const
{
    if (!m_params.rowParts || row < 0 || row >= m_params.rowCount)
        return 0;
    return int(m_params.rowParts(row).size());
}

int FrozenTable::actingPart(int row, int from, int step) const
{
    const bool cells = m_params.cellCursor;
    if (!m_params.rowParts || (!cells && !m_params.onCellTap) || row < 0 || row >= m_params.rowCount)
        return -1;
    const QList<FrozenRowPart> parts = m_params.rowParts(row);
    // `from` itself is not tried, so -1 with step 1 starts at the first part, and the part count
    // with step -1 at the last. If only parts 1 and 3 act, going on from 1 gives 3 and going back
    // from 1 gives -1.
    for (int i = from + step; i >= 0 && i < parts.size(); i += step) {
        if (cells || parts[i].acts)
            return i;
    }
    return -1;
}

QRectF FrozenTable::partRect(int row, int index) const
{
    if (!m_params.rowParts || row < 0 || row >= m_params.rowCount || index < 0)
        return {};
    const QList<FrozenRowPart> parts = m_params.rowParts(row);
    // Part rectangles are relative to the scrolling half: x = 50 with a frozen width of 200 and an
    // offset of 30 lands at 220 in the body.
    return index < parts.size() ? parts[index].rect.translated(scrollRect(row).topLeft()) : QRectF();
}

bool FrozenTable::partShown(int row, int index) const
{
    // Checks the sideways extent only; a row scrolled out of view vertically does not matter here.
    const QRectF box = partRect(row, index);
    return !box.isEmpty() && box.left() >= m_params.frozenWidth &&
           box.right() <= m_params.frozenWidth + viewportWidth();
}

void FrozenTable::revealRow(int row)
{
    if (row < 0 || row >= m_params.rowCount)
        return;
    const int top = row * m_params.rowHeight;
    const int view = m_body->height();
    // Scrolls no further than needed. Row 12 at 30 px a row ends at 390, so a 285 px view at
    // offset 0 moves to 105.
    if (top < m_vBar->value())
        m_vBar->setValue(top);
    else if (top + m_params.rowHeight > m_vBar->value() + view)
        m_vBar->setValue(top + m_params.rowHeight - view);
    // A table that is not capped grows with its rows: the page scrolls instead.
    const QRect box = frozenRect(row);
    // Goes through all ancestors, so nested scroll areas each bring the row into view. `box` was
    // taken after the body scrolled and so holds the row's new place.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(m_body))
            continue;
        const QPoint at = m_body->mapTo(area->widget(), box.center());
        // The margin is measured from the row's centre: half a row plus 8 px shows the whole row
        // with a little space around it.
        area->ensureVisible(at.x(), at.y(), 0, m_params.rowHeight / 2 + 8);
    }
}

void FrozenTable::repaintRow(int row)
{
    if (row < 0 || row >= m_params.rowCount)
        return;
    // Only the row's own strip is marked, in body coordinates; a strip outside the visible body
    // causes no painting.
    m_body->update(QRect(0, row * m_params.rowHeight - m_vBar->value(), m_body->width(), m_params.rowHeight));
}

} // namespace vuv::staff
