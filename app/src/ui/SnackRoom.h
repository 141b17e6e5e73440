#pragma once

class QScrollArea;
class QWidget;

namespace vuv {

// While a snack (or toast) covers the bottom of a vertical scroll area, the
// area's column gets that much more room at its end, so its last row can
// still be scrolled clear of it; the area's property "vuvSnackRoom" says how
// much. The room goes to the column's own contents margins, on top of what
// the page set there, and is taken back when the snack goes (the part the
// person scrolled into, as they scroll out of it, so nothing drops under
// them). Only an area the person scrolled to its very end, with a field
// there the snack would stand over, follows the room as it comes, so the
// field shows clear of the snack; any other stays put.
//
// The overlay host gives every vertical scroll area of its window this room
// while a bar shows (areas shown later too); keepSnackRoom() gives it to one
// area ahead of time. Calling it again does nothing.
void keepSnackRoom(QScrollArea *area);

// Gives the room to every vertical scroll area inside `root` that has none yet.
void keepSnackRoomBelow(QWidget *root);

// Called by the overlay host of `window` whenever a bar comes or goes: while
// one covers the window, every vertical scroll area in it, and every one
// shown there later, keeps the room.
void keepSnackRoomWhileCovered(QWidget *window, bool covered);

} // namespace vuv
