/*
 * Collects content as items in points, then works out which page and position each one takes, and
 * only then paints. The add methods measure text and table cells at once but place nothing;
 * layout() replays the items through a Layout, which keeps a cursor on the current page and
 * records drawing closures page by page. paint() runs those closures on a device scaled from
 * points to its resolution. Positions thus depend on the page setup and footer height, not on the
 * device, and the page total is known before the first footer is drawn.
 */
#include "documents/PageFlow.h"

#include "Errors.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace vuv {

namespace {

// A row whose cells are already wrapped to their column widths, so layout can measure and split it
// without wrapping again.
struct PreparedRow
{
    PdfRow row;
    QList<PdfText> texts; // one per column
    // The tallest cell text plus the table's top and bottom padding.
    qreal height = 0;
};

// Which lines of each cell a piece of a row shows.
struct RowPart
{
    // Both lists have one entry per column; `from` is the first line shown and `to` is one past
    // the last, so equal values show nothing.
    QList<int> from;
    QList<int> to;
};

} // namespace

// One piece of content waiting for layout. `kind` decides which of the other fields are filled and
// read.
struct PageFlow::Item
{
    enum class Kind { space, text, block, bottom, table, pageBreak };
    Kind kind = Kind::space;
    qreal height = 0;
    PdfText text;
    PdfPaint paint;
    // Tables.
    PdfTable table;
    // Left edges measured from the left of the content area, not of the page.
    QList<qreal> columnX;
    QList<qreal> columnWidth;
    std::optional<PreparedRow> header;
    QList<PreparedRow> rows;
};

// One drawing step of a page, with its position already fixed inside the closure.
struct PageFlow::Placed
{
    std::function<void(QPainter &)> draw;
};

// Fills pages from top to bottom, one item at a time in the order they were added. Pages are only
// ever appended, so an item never returns to an earlier one.
class PageFlow::Layout
{
public:
    explicit Layout(const PageFlow &flow)
        : m_left(flow.m_setup.margins.left()), m_top(flow.m_setup.margins.top()),
          m_height(qMax<qreal>(1, flow.m_setup.size.height() - flow.m_setup.margins.top() -
                                      flow.m_setup.margins.bottom() - flow.m_footerHeight)),
          m_width(flow.contentWidth())
    {
        // The first page exists from the start, so pages.last() is valid and a flow without
        // content still has one page.
        pages.append(QList<Placed>());
    }

    QList<QList<Placed>> pages;

    void run(const Item &item)
    {
        switch (item.kind) {
        case Item::Kind::space:
            // A page that overflowed starts with its content, not with the
            // gap that was meant to separate it from what went before.
            if (m_y == 0 && m_automatic)
                return;
            // Stopping at the page end drops the rest of the gap instead of carrying it over to
            // the next page.
            m_y = qMin(m_height, m_y + item.height);
            return;
        case Item::Kind::pageBreak:
            // Tests m_used, not m_y: a page holding only space counts as empty. Passing false
            // keeps a gap that opens the new page, since the content was sent there on purpose.
            if (m_used)
                breakPage(false);
            return;
        case Item::Kind::text:
            placeText(item.text);
            return;
        case Item::Kind::block:
            // At the top of a page a block is placed even when it is too tall, because another
            // page would offer no more room.
            if (item.height > remaining() && m_y > 0)
                breakPage(true);
            placeRect(item.paint, item.height);
            return;
        case Item::Kind::bottom:
            if (item.height > remaining() && m_used)
                breakPage(true);
            // With a page 700 high, a block of 50 and the cursor at 300, the block starts at 650;
            // content that already reaches further down pushes it lower.
            m_y = qMax(m_y, m_height - item.height);
            placeRect(item.paint, item.height);
            // Marks the page as full, so the next item with any height starts a new one.
            m_y = m_height;
            return;
        case Item::Kind::table:
            placeTable(item);
            return;
        }
    }

private:
    // Can be negative after a block taller than the page; the fit tests then fail and lead to a
    // break.
    qreal remaining() const { return m_height - m_y; }

    // `automatic` tells an overflow from a requested break, which decides whether a gap at the top
    // of the new page is dropped.
    void breakPage(bool automatic)
    {
        pages.append(QList<Placed>());
        m_y = 0;
        m_used = false;
        m_automatic = automatic;
    }

    // The one place that marks a page as used; a space does not come through here.
    void add(std::function<void(QPainter &)> draw)
    {
        pages.last().append(Placed{std::move(draw)});
        m_used = true;
    }

    void placeRect(const PdfPaint &paint, qreal height)
    {
        // The rectangle is fixed before the cursor moves on, because the closure runs long after
        // m_y has changed.
        const QRectF rect(m_left, m_top + m_y, m_width, height);
        add([paint, rect](QPainter &p) { paint(p, rect); });
        m_y += height;
    }

    // Places as many lines as fit, breaks, and goes on with the rest. With 50 points left and
    // lines of 14 each, three lines stay and the fourth opens the next page.
    void placeText(const PdfText &text)
    {
        int line = 0;
        while (line < text.lineCount()) {
            int end = line;
            while (end < text.lineCount() && text.linesHeight(line, end + 1) <= remaining())
                ++end;
            if (end == line) {
                // After the break m_y is 0, so a line that still does not fit is forced below
                // rather than breaking again without end.
                if (m_y > 0) {
                    breakPage(true);
                    continue;
                }
                end = line + 1; // a line taller than the page still goes somewhere
            }
            const QPointF at(m_left, m_top + m_y);
            add([text, at, line, end](QPainter &p) { text.draw(p, at, line, end); });
            m_y += text.linesHeight(line, end);
            line = end;
        }
    }

    void placeTable(const Item &table)
    {
        const qreal headerHeight = table.header ? table.header->height : 0;
        // Called at the table's start and after each break inside it, so the header takes its room
        // before the row that follows is measured.
        const auto startHeader = [&] {
            if (!table.header)
                return;
            placeRowPart(table, *table.header, wholeRow(*table.header), headerHeight);
        };
        // The header never stands alone at a page end: it needs the first
        // row (or, for a long row, one line of it) under it.
        const qreal firstNeed = table.rows.isEmpty() ? 0 : minimumPart(table, table.rows.constFirst());
        if (m_y > 0 && headerHeight + firstNeed > remaining())
            breakPage(true);
        startHeader();

        for (const PreparedRow &row : table.rows) {
            // The room a row finds under the header of a new page. With 700 points and a header of
            // 20 that is 680: a row of 100 that does not fit here moves on whole, while one of 900
            // is split, starting on the current page.
            const qreal freshRoom = m_height - headerHeight;
            if (row.height <= remaining()) {
                placeRowPart(table, row, wholeRow(row), row.height);
                continue;
            }
            if (row.height <= freshRoom) {
                breakPage(true);
                startHeader();
                placeRowPart(table, row, wholeRow(row), row.height);
                continue;
            }
            splitRow(table, row, startHeader);
        }
    }

    static RowPart wholeRow(const PreparedRow &row)
    {
        RowPart part;
        for (const PdfText &text : row.texts) {
            part.from.append(0);
            part.to.append(text.lineCount());
        }
        return part;
    }

    static qreal padding(const Item &table) { return table.table.padding.top() + table.table.padding.bottom(); }

    // The least room in which a piece of the row can stand: one line of each
    // cell that has lines.
    static qreal minimumPart(const Item &table, const PreparedRow &row)
    {
        qreal tallest = 0;
        for (const PdfText &text : row.texts)
            tallest = qMax(tallest, text.linesHeight(0, 1));
        return tallest + padding(table);
    }

    void splitRow(const Item &table, const PreparedRow &row, const std::function<void()> &startHeader)
    {
        RowPart next = wholeRow(row);
        for (auto &from : next.from)
            from = 0;
        const auto done = [&] {
            for (int c = 0; c < next.from.size(); ++c)
                if (next.from[c] < row.texts[c].lineCount())
                    return false;
            return true;
        };
        // True once this row has caused a break. From then on each unfinished cell takes at least
        // one line per pass, which guarantees that the loop ends.
        bool fresh = false;
        while (!done()) {
            const qreal room = remaining() - padding(table);
            RowPart part;
            bool advanced = false;
            qreal tallest = 0;
            for (int c = 0; c < row.texts.size(); ++c) {
                const PdfText &text = row.texts[c];
                int end = next.from[c];
                while (end < text.lineCount() && text.linesHeight(next.from[c], end + 1) <= room)
                    ++end;
                if (fresh && end == next.from[c] && end < text.lineCount())
                    end = next.from[c] + 1; // a line taller than the page still goes somewhere
                advanced = advanced || end > next.from[c];
                part.from.append(next.from[c]);
                part.to.append(end);
                tallest = qMax(tallest, text.linesHeight(next.from[c], end));
            }
            // No cell could place a line in what was left of this page, so nothing is drawn here
            // and the same lines are tried again on a new one.
            if (!advanced) {
                breakPage(true);
                startHeader();
                fresh = true;
                continue;
            }
            const qreal height = tallest + padding(table);
            placeRowPart(table, row, part, height);
            next.from = part.to;
            // Breaks only while lines are left, so the next row can follow directly under the last
            // piece.
            if (!done()) {
                breakPage(true);
                startHeader();
                fresh = true;
            }
        }
    }

    void placeRowPart(const Item &table, const PreparedRow &row, const RowPart &part, qreal height)
    {
        const QRectF rect(m_left, m_top + m_y, m_width, height);
        const PdfTable &look = table.table;
        const QList<qreal> xs = table.columnX;
        const QList<qreal> widths = table.columnWidth;
        // Draws from copies when the page is painted. The fill comes first so that text and rules
        // lie on top of it.
        add([row, part, rect, look, xs, widths](QPainter &p) {
            if (row.row.fill.isValid())
                p.fillRect(rect, row.row.fill);
            for (int c = 0; c < row.texts.size(); ++c) {
                const QPointF at(rect.left() + xs[c] + look.padding.left(), rect.top() + look.padding.top());
                row.texts[c].draw(p, at, part.from[c], part.to[c]);
            }
            // A Qt pen of width 0 still draws a hairline, so no rules has to mean drawing nothing.
            if (look.ruleWidth <= 0)
                return;
            p.save();
            QPen pen(look.ruleColor, look.ruleWidth);
            // Square caps reach half a pen width past the ends, which closes the corners where
            // rules meet.
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            // The bottom rule is drawn for both styles; a grid adds the top, the left edge of each
            // column and the right edge of the content area.
            if (look.rules == PdfRules::grid) {
                p.drawLine(rect.topLeft(), rect.topRight());
                for (int c = 0; c < xs.size(); ++c) {
                    const qreal x = rect.left() + xs[c];
                    p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
                }
                p.drawLine(rect.topRight(), rect.bottomRight());
            }
            p.restore();
        });
        m_y += height;
    }

    const qreal m_left;
    const qreal m_top;
    const qreal m_height;
    const qreal m_width;
    // Distance from the top of the content area to where the next item goes.
    qreal m_y = 0;
    // Whether something has been drawn on the current page.
    bool m_used = false;
    // Whether the current page began through overflow.
    bool m_automatic = false;
};

PageFlow::PageFlow(PdfPageSetup setup) : m_setup(setup) {}

qreal PageFlow::contentWidth() const
{
    // The floor of 1 keeps a width to wrap text in even when the margins use up the page.
    return qMax<qreal>(1, m_setup.size.width() - m_setup.margins.left() - m_setup.margins.right());
}

void PageFlow::addSpace(qreal height)
{
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::space;
    item->height = height;
    m_items.append(item);
}

void PageFlow::addText(const QString &text, const PdfTextStyle &style, Qt::Alignment align)
{
    addText(PdfText(text, style, contentWidth(), align));
}

void PageFlow::addText(const PdfText &text)
{
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::text;
    item->text = text;
    m_items.append(item);
}

void PageFlow::addBlock(qreal height, PdfPaint paint)
{
    addPainted(false, height, std::move(paint));
}

void PageFlow::addBottomBlock(qreal height, PdfPaint paint)
{
    addPainted(true, height, std::move(paint));
}

void PageFlow::addPainted(bool atBottom, qreal height, PdfPaint paint)
{
    auto item = std::make_shared<Item>();
    item->kind = atBottom ? Item::Kind::bottom : Item::Kind::block;
    item->height = height;
    item->paint = std::move(paint);
    m_items.append(item);
}

// Settles column widths and wraps each cell now, so layout only has to compare heights. The table
// is copied into the item, and later changes to the caller's copy have no effect.
void PageFlow::addTable(const PdfTable &table)
{
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::table;
    item->table = table;

    qreal fixed = 0;
    qreal flex = 0;
    for (const PdfColumn &column : table.columns) {
        // A flex weight overrides a width given for the same column.
        fixed += column.flex > 0 ? 0 : column.width;
        flex += qMax<qreal>(0, column.flex);
    }
    // With 500 points of content, one fixed column of 100 and weights 1 and 3, a share is 100 and
    // the flexible columns get 100 and 300. If the fixed columns already fill the width, flexible
    // ones get 0.
    const qreal share = flex > 0 ? qMax<qreal>(0, contentWidth() - fixed) / flex : 0;
    qreal x = 0;
    for (const PdfColumn &column : table.columns) {
        const qreal width = column.flex > 0 ? column.flex * share : column.width;
        item->columnX.append(x);
        item->columnWidth.append(width);
        x += width;
    }

    const auto prepare = [&](const PdfRow &row) {
        PreparedRow prepared{row, {}, 0};
        qreal tallest = 0;
        for (int c = 0; c < table.columns.size(); ++c) {
            // A row shorter than the column list is filled up with empty cells, and surplus cells
            // are ignored. Each prepared row thus has one text per column, as the drawing loops
            // expect.
            const PdfCell cell = c < row.cells.size() ? row.cells[c] : PdfCell{};
            const qreal width = qMax<qreal>(1, item->columnWidth[c] - table.padding.left() - table.padding.right());
            PdfText text(cell.text, cell.style, width, cell.align);
            tallest = qMax(tallest, text.height());
            prepared.texts.append(text);
        }
        // An empty row keeps the height of one line of its first cell's style.
        if (tallest == 0 && !row.cells.isEmpty())
            tallest = PdfText(QStringLiteral(" "), row.cells.constFirst().style).height();
        prepared.height = tallest + table.padding.top() + table.padding.bottom();
        return prepared;
    };
    if (table.header)
        item->header = prepare(*table.header);
    for (const PdfRow &row : table.rows)
        item->rows.append(prepare(row));
    m_items.append(item);
}

void PageFlow::newPage()
{
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::pageBreak;
    m_items.append(item);
}

void PageFlow::setFooter(qreal height, PdfFooterPaint paint)
{
    // Read when layout runs, so the footer may be set before or after the content.
    m_footerHeight = height;
    m_footer = std::move(paint);
}

// Starts afresh on each call and leaves the items untouched, so counting pages and painting give
// the same result as long as nothing is added in between.
QList<QList<PageFlow::Placed>> PageFlow::layout() const
{
    Layout layout(*this);
    for (const auto &item : m_items)
        layout.run(*item);
    return layout.pages;
}

int PageFlow::pageCount() const
{
    return int(layout().size());
}

void PageFlow::paint(QPagedPaintDevice &device) const
{
    const auto pages = layout();
    const QSizeF size = m_setup.size;
    const auto orientation = size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // QPageSize wants the upright size and the orientation turns it: 841.89 by 595.28 becomes
    // 595.28 by 841.89 with Landscape.
    const QSizeF portrait(qMin(size.width(), size.height()), qMax(size.width(), size.height()));
    // The margins are zero because the placed positions already include those of the setup.
    const QPageLayout pageLayout(QPageSize(portrait, QPageSize::Point), orientation, QMarginsF());
    if (!device.setPageLayout(pageLayout))
        device.setPageSize(pageLayout.pageSize());

    QPainter painter;
    if (!painter.begin(&device))
        throw StateError(QStringLiteral("The document could not be started."));
    painter.setRenderHint(QPainter::Antialiasing);
    // A point is 1/72 inch, so a device at 1200 dpi gets a scale of about 16.67.
    const qreal sx = device.logicalDpiX() / 72.0;
    const qreal sy = device.logicalDpiY() / 72.0;
    // Sits just above the bottom margin, in the strip that Layout left out of its page height.
    const QRectF footerRect(m_setup.margins.left(), size.height() - m_setup.margins.bottom() - m_footerHeight,
                            contentWidth(), m_footerHeight);
    for (int i = 0; i < pages.size(); ++i) {
        // painter.begin has already opened the first page, so a new one is requested only from the
        // second on.
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw StateError(QStringLiteral("The document could not take another page."));
        }
        // Saved and restored around each page, so the scale does not multiply from page to page
        // and painter settings do not carry over.
        painter.save();
        painter.scale(sx, sy);
        for (const Placed &placed : pages[i])
            placed.draw(painter);
        if (m_footer)
            m_footer(painter, footerRect, i + 1, int(pages.size()));
        painter.restore();
    }
    if (!painter.end())
        throw StateError(QStringLiteral("The document could not be finished."));
}

} // namespace vuv
