#pragma once

#include <QPoint>
#include <QStringList>

class QScrollArea;
class QWidget;

namespace vuv::test {

// Turns the mouse wheel by `notches` (negative: towards the user, scrolling
// down) over `window` at `pos`, as the window system would. Qt offers a real
// wheel event first to the widget under the pointer and then to its parents
// until one takes it; an event a test sends itself goes to one widget only,
// so it cannot show a widget that takes the wheel from the page around it.
// True when some widget took it.
bool turnWheel(QWidget *window, QPoint pos, int notches = -1);

// Turns the wheel once over the middle of every visible innermost widget of
// `page`'s scrolled content (each time from the top) and names those under
// which `page` did not scroll: a widget that takes the wheel from the page.
// Widgets inside a scrolling area of their own are left out, as are those
// the page cannot reach at its top. Sets `tried` to how many were tried.
QStringList wheelLeftUnscrolled(QWidget *window, QScrollArea *page, int *tried = nullptr);

} // namespace vuv::test
