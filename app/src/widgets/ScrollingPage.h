#pragma once

#include <QMargins>
#include <QScrollArea>

namespace vuv {

// The column of a scroll area. A wrapped label asks for its height at its
// narrowest as its minimum, which made a scroll area scroll content that fits;
// when the column's height follows its width, its height at the area's width
// decides instead.
class ScrollColumn : public QWidget
{
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override;
};

// A vertical scroll area over its owner's background holding `column`, which
// takes the area's width (no horizontal scrolling). The column's own size
// hints decide when it scrolls. While a snack covers the area's bottom, the
// column gets that much more room at its end (see SnackRoom.h), so its last
// row can be scrolled clear.
QScrollArea *scrollingPage(QWidget *owner, QWidget *column);

// A list that scrolls when its items do not fit: a scrolling page whose
// column is a plain widget with a vertical layout ending in a stretch.
// Returns the scroll area; `list` receives the column to put the items in
// (insert them before the stretch).
QScrollArea *scrollingColumn(QWidget *owner, QWidget **list, QMargins margins, int spacing);

} // namespace vuv
