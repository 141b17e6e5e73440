/*
 * Sets up a scroll area that fits its content to the viewport's width.
 */
#include "features/staff/inbox/ScrollColumn.h"

#include <QLayout>

namespace vuv::staff {

ScrollContent::ScrollContent(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

QScrollArea *verticalScroll(QWidget *content, QScrollArea *area)
{
    if (!area)
        area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // Otherwise the layout could set a minimum size on the content, which would override its
    // minimumSizeHint().
    if (content->layout())
        content->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    area->setWidget(content);
    return area;
}

} // namespace vuv::staff
