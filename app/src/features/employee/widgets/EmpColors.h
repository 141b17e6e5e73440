#pragma once

#include <QColor>

namespace vuv::employee {

// The employee side's own colours, for the theme in effect.
namespace EmpColors {

struct Pair
{
    QColor fill;
    QColor text;
};

// The garden's calls to action (filing a report, the garden card, the empty
// report list): the completed-task green in both themes.
Pair gardenCta();
// The warm fill paired with the accent for a highlighted item (a highlighted
// report row, the album month still growing).
QColor newFill();
// The "on" track of VuvSwitch: the same green as gardenCta's fill.
QColor switchOn();

} // namespace EmpColors

} // namespace vuv::employee
