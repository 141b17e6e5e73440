/*
 * Lays out a single item at the layout's rectangle shifted by an offset. Size questions go
 * straight to the item and ignore the offset, so moving it does not ask the parent for a new size.
 */
#include "features/employee/widgets/OffsetLayout.h"

#include <QWidget>

namespace vuv::employee {

OffsetLayout::OffsetLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

OffsetLayout::~OffsetLayout()
{
    delete m_item;
}

void OffsetLayout::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    // geometry() is the unshifted rectangle kept by the base class, so successive offsets replace
    // each other and do not add up.
    if (m_item)
        setGeometry(geometry());
}

void OffsetLayout::addItem(QLayoutItem *item)
{
    // There is one slot: a new item replaces the old. Deleting a widget item does not delete its
    // widget.
    delete m_item;
    m_item = item;
}

QLayoutItem *OffsetLayout::itemAt(int index) const
{
    return index == 0 ? m_item : nullptr;
}

QLayoutItem *OffsetLayout::takeAt(int index)
{
    if (index != 0)
        return nullptr;
    // The caller now owns the item; emptying the slot keeps the destructor from deleting it too.
    return std::exchange(m_item, nullptr);
}

QSize OffsetLayout::sizeHint() const
{
    return m_item ? m_item->sizeHint() : QSize();
}

QSize OffsetLayout::minimumSize() const
{
    return m_item ? m_item->minimumSize() : QSize();
}

bool OffsetLayout::hasHeightForWidth() const
{
    return m_item && m_item->hasHeightForWidth();
}

int OffsetLayout::heightForWidth(int width) const
{
    return m_item ? m_item->heightForWidth(width) : -1;
}

Qt::Orientations OffsetLayout::expandingDirections() const
{
    return m_item ? m_item->expandingDirections() : Qt::Orientations();
}

void OffsetLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    // Straight onto the widget: a widget item keeps a child inside the
    // layout's rectangle, and the offset must be free to leave it.
    const QRect moved = rect.translated(m_offset.toPoint());
    if (QWidget *widget = m_item->widget())
        widget->setGeometry(moved);
    else
        m_item->setGeometry(moved);
}

} // namespace vuv::employee
