/*
 * Cuts a painter outline into short polylines by distance along the path and strokes them one by
 * one. dashPieces flattens the path, closes each contour and sums up its edge lengths; piece then
 * cuts one stretch out of that table, and strokeDashed draws the results.
 */
#include "ui/DashedOutline.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

namespace vuv {

namespace {

// The polyline of `contour` between two distances from its start.
QPolygonF piece(const QPolygonF &contour, const QList<qreal> &at, qreal from, qreal to)
{
    QPolygonF out;
    for (qsizetype i = 1; i < contour.size(); ++i) {
        const qreal a = at[i - 1];
        const qreal b = at[i];
        if (b < from || a > to)
            continue;
        const QLineF segment(contour[i - 1], contour[i]);
        const qreal length = b - a;
        // An edge between two equal points has no length to divide by, so it gives its start
        // point.
        const auto pointAt = [&](qreal d) { return length > 0 ? segment.pointAt((d - a) / length) : segment.p1(); };
        // Only the first edge touched adds its entry point. Later edges add just their ends, so a
        // dash that turns a corner keeps the corner as a vertex.
        if (out.isEmpty())
            out << pointAt(std::max(from, a));
        out << pointAt(std::min(to, b));
    }
    return out;
}

} // namespace

QList<QPolygonF> dashPieces(const QPainterPath &outline, qreal dash, qreal step)
{
    QList<QPolygonF> pieces;
    for (QPolygonF contour : outline.toSubpathPolygons()) {
        if (contour.size() < 2)
            continue;
        if (contour.first() != contour.last())
            contour << contour.first();
        QList<qreal> at{0};
        for (qsizetype i = 1; i < contour.size(); ++i)
            at << at.last() + QLineF(contour[i - 1], contour[i]).length();
        const qreal length = at.last();
        // A contour 20 long with dash 5 and step 9 gives 0 to 5, 9 to 14 and 18 to 20. step must
        // be above zero, or the loop would not end.
        for (qreal d = 0; d < length; d += step)
            pieces << piece(contour, at, d, std::min(d + dash, length));
    }
    return pieces;
}

void strokeDashed(QPainter &p, const QPainterPath &outline, const QPen &pen, qreal dash, qreal step)
{
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF &piece : dashPieces(outline, dash, step))
        p.drawPolyline(piece);
    p.restore();
}

} // namespace vuv
