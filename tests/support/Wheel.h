#pragma once

#include <QPoint>

class QWidget;

namespace vuv::test {

// Turns the mouse wheel by `notches` (negative: towards the user, scrolling
// down) over `window` at `pos`, as the window system would. Qt offers a real
// wheel event first to the widget under the pointer and then to its parents
// until one takes it; an event a test sends itself goes to one widget only,
// so it cannot show a widget that takes the wheel from the page around it.
// True when some widget took it.
bool turnWheel(QWidget *window, QPoint pos, int notches = -1);

} // namespace vuv::test
