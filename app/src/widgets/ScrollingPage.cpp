#include "widgets/ScrollingPage.h"

#include "ui/SnackRoom.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vuv {

QSize ScrollColumn::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth())
        hint.setHeight(0);
    return hint;
}

QScrollArea *scrollingPage(QWidget *owner, QWidget *column)
{
    auto *scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to what the page holds, and the area scrolls to show it: the
    // area itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(column);
    // setWidget() turns the fill on; the owner's background shows through.
    column->setAutoFillBackground(false);
    keepSnackRoom(scroll);
    return scroll;
}

QScrollArea *scrollingColumn(QWidget *owner, QWidget **list, QMargins margins, int spacing)
{
    *list = new ScrollColumn;
    auto *column = new QVBoxLayout(*list);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    column->addStretch(1);
    return scrollingPage(owner, *list);
}

} // namespace vuv
