/*
 * Gives every bar its alert marking and a default click shape covering its whole rectangle.
 */
#include "ui/FloatingBar.h"

#include "platform/accessibility/AccessibleTree.h"

namespace vuv {

FloatingBar::FloatingBar(QWidget *parent) : QWidget(parent)
{
    accessibleTree::markAlert(this);
}

QPainterPath FloatingBar::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(rect()));
    return path;
}

} // namespace vuv
