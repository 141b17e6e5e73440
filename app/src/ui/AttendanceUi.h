#pragma once

#include "enums/AttendanceCode.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vuv {

// What every attendance view shows for a code.
namespace AttendanceUi {
// "WFH½" for wfhHalf, else the wire code.
QString display(AttendanceCode code);
// The icon-font code point; both work-from-home codes share one.
char32_t icon(AttendanceCode code);
// The short label of filter chips ("Present", "Half paid", "0 paid" …).
QString chipLabel(AttendanceCode code);
} // namespace AttendanceUi

// The fill of one attendance day. Half days are split along the box's
// top-left → bottom-right gradient line with a hard edge in the middle:
// `upperLeft` before it, `lowerRight` after it. Other codes fill plainly
// (both colours equal). No border: callers add their own.
struct DayFill
{
    QColor upperLeft;
    QColor lowerRight;
    qreal radius = 0;

    bool isSplit() const { return upperLeft != lowerRight; }
    void paint(QPainter &p, const QRectF &box) const;
};

// Colours come from the theme in effect.
DayFill attendanceFill(AttendanceCode code, qreal radius);

} // namespace vuv
