/*
 * Maps an attendance code to the text, icon and fill that stand for it. The lookups for text, icon
 * and label keep no state, while attendanceFill() reads the current theme and returns a DayFill
 * holding finished colours, which paint() then draws. A DayFill kept across a theme change still
 * has the old colours, so it has to be fetched again.
 */
#include "ui/AttendanceUi.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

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
    case AttendanceCode::present:
        return 0xE668;
    case AttendanceCode::absent:
        return 0xE5CD;
    case AttendanceCode::halfDay:
        return 0xEB37;
    case AttendanceCode::wfhFull:
    case AttendanceCode::wfhHalf:
        return 0xE9B2;
    case AttendanceCode::earnedLeave:
        return 0xEB3E;
    case AttendanceCode::unpaidLeave:
        return 0xE615;
    case AttendanceCode::compOff:
        return 0xE8D4;
    case AttendanceCode::holiday:
        return 0xEA65;
    case AttendanceCode::weeklyOff:
        return 0xE16B;
    }
    // The switch has no default, so a compiler that checks enum switches can report a code without
    // a case. A value outside the enum gets the icon of `present`.
    return 0xE668;
}

QString chipLabel(AttendanceCode c)
{
    switch (c) {
    case AttendanceCode::present:
        return u"Present"_s;
    case AttendanceCode::absent:
        return u"Absent"_s;
    case AttendanceCode::halfDay:
        return u"Half day"_s;
    case AttendanceCode::wfhFull:
        return u"Full paid"_s;
    case AttendanceCode::wfhHalf:
        return u"Half paid"_s;
    case AttendanceCode::earnedLeave:
        return u"Earned"_s;
    case AttendanceCode::unpaidLeave:
        return u"0 paid"_s;
    case AttendanceCode::compOff:
        return u"Comp off"_s;
    case AttendanceCode::holiday:
        return u"Holiday"_s;
    case AttendanceCode::weeklyOff:
        return u"Weekly off"_s;
    }
    return code(c);
}

} // namespace AttendanceUi

// The edge is the line through the centre at right angles to the
// top-left → bottom-right diagonal, as a linear gradient along that diagonal
// with both middle stops at 0.5 would draw it. Qt's gradients blend such
// stops, so the two halves are painted separately.
void DayFill::paint(QPainter &p, const QRectF &box) const
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(lowerRight);
    // The whole box takes the lower-right colour first and the other half goes over it, so no gap
    // can show along the edge.
    p.drawRoundedRect(box, radius, radius);
    if (isSplit()) {
        QPainterPath clip;
        clip.addRoundedRect(box, radius, radius);
        p.setClipPath(clip, Qt::IntersectClip);
        p.translate(box.center());
        // After the turn the x axis runs along the diagonal and x < 0 is the upper-left half. A 44
        // × 48 box turns by about 47.5°.
        p.rotate(qRadiansToDegrees(std::atan2(box.height(), box.width())));
        // Width plus height exceeds half the diagonal (92 against about 33 for 44 × 48), so the
        // rectangle covers its half and the clip trims the rest.
        const qreal reach = box.width() + box.height();
        p.fillRect(QRectF(-reach, -reach, reach, 2 * reach), upperLeft);
    }
    p.restore();
}

DayFill attendanceFill(AttendanceCode code, qreal radius)
{
    const VuvColors &vuv = theme().vuv();
    const QColor own = vuv.attendance(code).fill;
    // Equal colours make isSplit() false, so only the two half-day codes start from a different
    // first colour.
    QColor first = own;
    if (code == AttendanceCode::wfhHalf)
        first = vuv.attendance(AttendanceCode::wfhFull).fill;
    else if (code == AttendanceCode::halfDay)
        first = mix(own, theme().colors().surface, 0.5);
    return {first, own, radius};
}

} // namespace vuv
