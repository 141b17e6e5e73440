#pragma once

#include <QColor>
#include <QtGlobal>

#include <functional>

class QScrollArea;
class QWidget;

namespace vuv {

// A strip that scrolls sideways without a scroll bar (a row of tabs or
// chips) fades out at each edge where it holds more than it shows, so a cut
// reads as "more this way" instead of as the strip's end. The fade is a
// gradient into `ground`, the colour the strip lies on (the page's surface
// when not given), read from the theme whenever it paints. It follows the
// strip as it scrolls and is resized; an edge showing the strip's end stays
// sharp. Calling it again does nothing.
void fadeStripEdges(QScrollArea *strip, std::function<QColor()> ground = {});

// The edges of `strip` that fade now (none when it is not a faded strip).
Qt::Edges fadedStripEdges(const QScrollArea *strip);

// The dynamic property, true on the layer that fades a strip's cut edge: a
// text under it is cut on purpose and is not there to be read.
inline constexpr char kFadesStripEdge[] = "vuvFadesStripEdge";

// How every faded strip moves, in one place:
//  - it opens at its start, and comes back to it whenever its width changes,
//    going only as far as its first selected item (in reading order) needs
//    to show whole;
//  - a vertical wheel over it scrolls it sideways (a horizontal one as
//    well); a wheel it cannot follow any further goes on to the page.

// Scrolls the sideways strip holding `item` (if any) so that all of `item`
// shows, with a little room beside it for the fade: only when it is hidden
// now (in part, or under a fade), and never so far that another selected
// item of the strip that shows now goes out of view (the strip's selectors
// each keep theirs; the first of them wins).
void bringIntoStripView(QWidget *item);

// Whether `item` counts as a selected item of its strip: a checked button
// does; a selectable widget that is no checkable button says so here.
inline constexpr char kStripSelected[] = "vuvStripSelected";
void markStripSelected(QWidget *item, bool selected);
bool isStripSelected(const QWidget *item);

} // namespace vuv
