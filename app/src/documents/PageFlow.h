#pragma once

#include "documents/PdfText.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace vuv {

// A4 portrait in points.
inline constexpr QSizeF kA4Points(595.28, 841.89);

struct PdfPageSetup
{
    QSizeF size = kA4Points;
    QMarginsF margins;
};

// Paints into a rectangle given in points.
using PdfPaint = std::function<void(QPainter &, const QRectF &)>;
// Paints a page footer, told its page (from 1) and how many pages there are.
using PdfFooterPaint = std::function<void(QPainter &, const QRectF &, int page, int pageCount)>;

struct PdfCell
{
    QString text;
    PdfTextStyle style;
    Qt::Alignment align = Qt::AlignLeft;
};

struct PdfRow
{
    QList<PdfCell> cells;
    QColor fill; // invalid: none
};

// A column is `width` points wide, or, with a `flex` weight, takes that share
// of what the fixed columns leave.
struct PdfColumn
{
    qreal width = 0;
    qreal flex = 0;
};

enum class PdfRules {
    grid,      // around and between all cells
    underRows, // under every row, header included; none above the header, none upright
};

struct PdfTable
{
    QList<PdfColumn> columns;
    std::optional<PdfRow> header; // repeated at the top of every page the table reaches
    QList<PdfRow> rows;
    QMarginsF padding{5, 5, 5, 5};
    PdfRules rules = PdfRules::grid;
    qreal ruleWidth = 0.5;
    QColor ruleColor = Qt::black;
};

// Lays out blocks of content top to bottom over as many pages as they need
// and paints them onto any paged device (PDF writer or printer), whatever its
// resolution: every size here is in points.
//
// - Text breaks between lines at a page end.
// - A block keeps its height: it moves to the next page when it does not fit.
// - A bottom block sits at the bottom of the page (after the content before
//   it); what follows starts a new page.
// - A table repeats its header row on each page; a row that does not fit
//   moves on whole, and one taller than a page splits between lines of its
//   cells. Nothing is clipped, and every page takes at least one line, so the
//   layout always ends.
// - A footer is painted on every page, told the page number and count.
class PageFlow
{
public:
    explicit PageFlow(PdfPageSetup setup = {});

    const PdfPageSetup &setup() const { return m_setup; }
    qreal contentWidth() const;

    void addSpace(qreal height);
    // A paragraph over the content width.
    void addText(const QString &text, const PdfTextStyle &style, Qt::Alignment align = Qt::AlignLeft);
    void addText(const PdfText &text);
    void addBlock(qreal height, PdfPaint paint);
    void addBottomBlock(qreal height, PdfPaint paint);
    void addTable(const PdfTable &table);
    // Content after this starts on a new page (nothing when the page is still empty).
    void newPage();
    // Reserves `height` points at the bottom of every page's content area.
    void setFooter(qreal height, PdfFooterPaint paint);

    int pageCount() const;
    // Throws StateError when the device cannot be painted on.
    void paint(QPagedPaintDevice &device) const;

private:
    struct Item;
    struct Placed;
    class Layout;
    QList<QList<Placed>> layout() const;
    void addPainted(bool atBottom, qreal height, PdfPaint paint);

    PdfPageSetup m_setup;
    QList<std::shared_ptr<Item>> m_items;
    qreal m_footerHeight = 0;
    PdfFooterPaint m_footer;
};

} // namespace vuv
