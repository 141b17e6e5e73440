#pragma once

class QWidget;

namespace vuv {

// Tab and Shift+Tab on `page` go the way a person reads it: the page's
// parts from the top down and, on one line, from left to right; within a
// part (a column, a card, a row) its own stops before the next part's.
// Worked out at each key from where the widgets stand, so what a page builds
// later (rows that arrive from the server, a step of a wizard) takes its
// place too, wherever it was made. From the page's last stop Tab goes on to
// what follows the page in the window (the sidebar), and into the page from
// outside to its first.
//
// A widget whose own order must stand (a grid that moves its focus itself)
// sets the dynamic property `vuvOwnTabOrder`: its stops keep the order Qt
// gives them, at its place on the page. A stop outside the page that sets
// `vuvTabsAfterFocus` and was placed right after the focus in the window's
// order (QWidget::setTabOrder) is the next Tab's, wherever the page goes on.
void followReadingOrder(QWidget *page);

} // namespace vuv
