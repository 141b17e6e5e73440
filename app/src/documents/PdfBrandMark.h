#pragma once

#include <QPointF>
#include <QRectF>
#include <array>

class QPainter;

namespace vuv {

// The brand mark of the documents: flat, without the screen mark's gradient
// and accent dot. Lengths in points, relative to the mark's top left corner.
struct PdfBrandMark
{
    struct Bar
    {
        QRectF rect;
        qreal radius = 0;
        qreal opacity = 1;
    };

    QRectF tile;
    qreal radius = 0;
    std::array<Bar, 3> bars;
};

inline constexpr unsigned kPdfBrandColor = 0x4A3AD0;

// The geometry of a mark `size` points square (40 when not given).
PdfBrandMark pdfBrandMark(qreal size = 40);
// Paints it with its top left corner at `at`.
void paintPdfBrandMark(QPainter &painter, const QPointF &at, qreal size = 40);

} // namespace vuv
