#pragma once

class QLayout;
class QWidget;

namespace vuv {

// Keeps `layout`'s left and right margins at the page margin of the window
// that holds `page` (PageFrame::margin), with fixed `top` and `bottom`: set
// now, and again whenever the page is resized or shown, which a change of the
// window's width always brings.
void followPageMargin(QWidget *page, QLayout *layout, int top, int bottom);

} // namespace vuv
