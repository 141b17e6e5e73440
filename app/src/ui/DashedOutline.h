#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

class QPainter;
class QPen;

namespace vuv {

// The dashes along each closed contour of `outline`: a piece `dash` long at
// every `step` from the contour's start, the last one cut at the contour's
// end. A contour shorter than one dash is one solid piece. Measured along the
// path rather than left to QPen's dash pattern, so that a rounded corner gets
// the same dashes as a straight edge and a border starts with a whole dash.
QList<QPolygonF> dashPieces(const QPainterPath &outline, qreal dash = 5, qreal step = 9);

// Strokes `outline` as those dashes with `pen` (dashed drop zones, empty
// slots, missed days).
void strokeDashed(QPainter &p, const QPainterPath &outline, const QPen &pen, qreal dash = 5, qreal step = 9);

} // namespace vuv
