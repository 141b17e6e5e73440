#include "ui/AttendanceUi.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace vuv {

using namespace Qt::StringLiterals;

namespace AttendanceUi {

QString display(AttendanceCode c)
{
    return c == AttendanceCode::wfhHalf ? u"WFH½"_s : code(c);
}

char32_t icon(AttendanceCode c)
{
    switch (c) {
    case AttendanceCode::present: return 0xE668;
    case AttendanceCode::absent: return 0xE5CD;
    case AttendanceCode::halfDay: return 0xEB37;
    case AttendanceCode::wfhFull:
    case AttendanceCode::wfhHalf: return 0xE9B2;
    case AttendanceCode::earnedLeave: return 0xEB3E;
    case AttendanceCode::unpaidLeave: return 0xE615;
    case AttendanceCode::compOff: return 0xE8D4;
    case AttendanceCode::holiday: return 0xEA65;
    case AttendanceCode::weeklyOff: return 0xE16B;
    }
    return 0xE668;
}

QString chipLabel(AttendanceCode c)
{
    switch (c) {
    case AttendanceCode::present: return u"Present"_s;
    case AttendanceCode::absent: return u"Absent"_s;
    case AttendanceCode::halfDay: return u"Half day"_s;
    case AttendanceCode::wfhFull: return u"Full paid"_s;
    case AttendanceCode::wfhHalf: return u"Half paid"_s;
    case AttendanceCode::earnedLeave: return u"Earned"_s;
    case AttendanceCode::unpaidLeave: return u"0 paid"_s;
    case AttendanceCode::compOff: return u"Comp off"_s;
    case AttendanceCode::holiday: return u"Holiday"_s;
    case AttendanceCode::weeklyOff: return u"Weekly off"_s;
    }
    return code(c);
}

} // namespace AttendanceUi

QBrush DayFill::brush(const QRectF &box) const
{
    if (!isSplit())
        return lowerRight;
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setStops({{0.0, upperLeft}, {0.5, upperLeft}, {0.5, lowerRight}, {1.0, lowerRight}});
    return g;
}

void DayFill::paint(QPainter &p, const QRectF &box) const
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(brush(box));
    p.drawRoundedRect(box, radius, radius);
    p.restore();
}

DayFill attendanceFill(AttendanceCode code, qreal radius)
{
    const VuvColors &vuv = theme().vuv();
    const QColor own = vuv.attendance(code).fill;
    QColor first = own;
    if (code == AttendanceCode::wfhHalf)
        first = vuv.attendance(AttendanceCode::wfhFull).fill;
    else if (code == AttendanceCode::halfDay)
        first = mix(own, theme().colors().surface, 0.5);
    return {first, own, radius};
}

} // namespace vuv
