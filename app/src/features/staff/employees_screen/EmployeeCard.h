#pragma once

#include "models/Employee.h"

#include <QRect>
#include <QString>

class QPainter;

namespace vuv::staff {

// One employee of the directory on a narrow window, painted as a row of the
// directory's list: who, the code with the designation and department, the
// status and a chevron.
//
//  |14| avatar 38 |10| name / line (cut) |10| pill |10| chevron 20 |10|
//  12 above and below the avatar, or the two lines when large text makes them taller.
struct EmployeeCard
{
    static int height();
    // Between two cards.
    static constexpr int gap = 8;

    // "VUV-007 · Designer · Sales"; empty parts are left out.
    static QString lineFor(const Employee &employee);
    static void paint(QPainter &p, const QRect &rect, const Employee &employee, bool hovered, bool focused);
};

} // namespace vuv::staff
