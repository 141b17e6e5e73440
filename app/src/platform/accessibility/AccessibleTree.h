#pragma once

class QWidget;

namespace vuv {

// How the program's widgets stand in the tree an assistive technology walks
// (a screen reader's object navigation, search, any inspector), beyond what
// the toolkit gives by itself.
namespace accessibleTree {

// Once installed, every multi-line text field is one node: a text with its
// name, its text and its caret, without the parts it is built of (the area
// it scrolls, its scroll bars) as unnamed children that say they have the
// focus. Takes effect for widgets whose interface is asked for afterwards:
// called at start-up (the router's view does), and by the widgets that rely
// on it.
void install();

// Hiding a widget is not enough to take it out of the tree: the desktop's
// bridge lists hidden children too (only marked as not showing), texts and
// all. `parent`'s children leave out the ones taken out with setInTree().
// Call in `parent`'s constructor, before anything asks for its interface.
void filterChildrenOf(QWidget *parent);
// Takes `child` (a direct child of a filtering parent) out of the tree, with
// everything under it, or brings it back where it was.
void setInTree(QWidget *child, bool inTree);
bool isInTree(const QWidget *child);

// A box around a field that hands its focus to the field: only the field
// says it can take and has the focus, not an unnamed box around it. Call
// before anything asks for `wrapper`'s interface.
void markFocusWrapper(QWidget *wrapper);

// While `voice` (the lock screen) stands over its window, nothing else of the
// program speaks: no accessibility event from outside it reaches any reader
// (those of the widgets it lies in, the path to it, still do), and every
// object outside it that a reader may have kept from an earlier event or
// walk is forgotten, so it answers nothing; the widgets get new objects when
// asked for again. Null: everything speaks again. Ends by itself when
// `voice` goes.
void speakOnlyFrom(QWidget *voice);
// The widget speakOnlyFrom() gave, null when everything speaks.
QWidget *onlyVoice();

// `widget` is an alert to a reader (a snack, a toast): its role says so,
// and announce() makes it heard.
void markAlert(QWidget *widget);
// `panel` (a dialog, sheet or drawer over the page) is a dialog to a reader.
void markDialog(QWidget *panel);

// Tells readers that the alert `widget` came up, as it comes on screen. Call
// once per showing.
void announce(QWidget *widget);

} // namespace accessibleTree
} // namespace vuv
