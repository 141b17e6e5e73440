/*
 * Works out the brand mark's geometry for a given size and paints it. Painting takes its numbers
 * from pdfBrandMark, so both follow the same proportions.
 */
#include "documents/PdfBrandMark.h"

#include <QPainter>
#include <QPainterPath>

namespace vuv {

PdfBrandMark pdfBrandMark(qreal size)
{
    // Drawn at 40 points and scaled.
    const qreal s = size / 40.0;
    PdfBrandMark mark;
    mark.tile = QRectF(0, 0, 40 * s, 40 * s);
    mark.radius = 11 * s;
    constexpr struct
    {
        qreal top, width, opacity;
    } bars[] = {{10, 13, 1.0}, {17, 19, 0.7}, {24, 10, 0.45}};
    // At size 20 the scale is 0.5, so the second bar starts at (4, 8.5) and is 9.5 wide and 2
    // high.
    for (int i = 0; i < 3; ++i)
        mark.bars[i] = {QRectF(8 * s, bars[i].top * s, bars[i].width * s, 4 * s), 2 * s, bars[i].opacity};
    return mark;
}

void paintPdfBrandMark(QPainter &painter, const QPointF &at, qreal size)
{
    const PdfBrandMark mark = pdfBrandMark(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at);
    QPainterPath tile;
    tile.addRoundedRect(mark.tile, mark.radius, mark.radius);
    painter.setClipPath(tile);
    painter.fillPath(tile, QColor::fromRgb(kPdfBrandColor));
    painter.setPen(Qt::NoPen);
    for (const auto &bar : mark.bars) {
        // Opacity becomes an alpha value: 0.45 gives 115 of 255, letting the tile colour show
        // through.
        painter.setBrush(QColor(255, 255, 255, qRound(bar.opacity * 255)));
        painter.drawRoundedRect(bar.rect, bar.radius, bar.radius);
    }
    painter.restore();
}

} // namespace vuv
