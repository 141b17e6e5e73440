/*
 * Places one child widget centred at the top of the frame, no wider than a cap, and reports size
 * hints that match. The size queries and place() share childWidth() and childHeight(), so the
 * height promised to an outer layout is the one the child gets for that width. A resize, a new
 * cap, changed margins or a child's layout request leads back to place().
 */
#include "widgets/PageFrame.h"

#include <QEvent>

#include <algorithm>

namespace vuv {

PageFrame::PageFrame(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth)
{
    if (m_child)
        m_child->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PageFrame::setMaxContentWidth(int maxWidth)
{
    m_maxWidth = maxWidth;
    updateGeometry();
    place();
}

int PageFrame::margin(int windowWidth)
{
    if (windowWidth >= 1280)
        return 32;
    if (windowWidth >= 600)
        return 24;
    return 16;
}

int PageFrame::margin(const QWidget *page)
{
    const QWidget *window = page ? page->window() : nullptr;
    // No page counts as width 0 and so gets the narrowest margin, 16.
    return margin(window ? window->width() : 0);
}

// The frame's contents margins stand around the child: the snack's room at a
// scrolling page's end is given there (ui/SnackRoom.h).
int PageFrame::childWidth(int width) const
{
    const QMargins m = contentsMargins();
    // With no margins and a cap of 600, a width of 1000 gives 600 and 400 gives 400; margins wider
    // than the frame give 0, not a negative width.
    return std::max(0, std::min(width - m.left() - m.right(), m_maxWidth));
}

int PageFrame::childHeight(int width) const
{
    if (!m_child)
        return 0;
    const int w = childWidth(width);
    if (m_child->hasHeightForWidth())
        return m_child->heightForWidth(w);
    return m_child->sizeHint().height();
}

QSize PageFrame::sizeHint() const
{
    if (!m_child)
        return {0, 0};
    const QMargins m = contentsMargins();
    const int w = std::min(m_child->sizeHint().width(), m_maxWidth) + m.left() + m.right();
    return {w, childHeight(w) + m.top() + m.bottom()};
}

QSize PageFrame::minimumSizeHint() const
{
    if (!m_child)
        return {0, 0};
    const QMargins m = contentsMargins();
    return {std::min(m_child->minimumSizeHint().width(), m_maxWidth) + m.left() + m.right(), 0};
}

int PageFrame::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return childHeight(width) + m.top() + m.bottom();
}

void PageFrame::resizeEvent(QResizeEvent *)
{
    place();
}

bool PageFrame::event(QEvent *event)
{
    // Qt posts LayoutRequest to a parent without a layout when a child's size hint changes.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ContentsRectChange) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void PageFrame::place()
{
    if (!m_child)
        return;
    const QRect room = contentsRect();
    const int w = childWidth(width());
    // In a room 1000 wide a child of 600 starts 200 from its left edge.
    m_child->setGeometry(room.left() + (room.width() - w) / 2, room.top(), w, childHeight(width()));
}

} // namespace vuv
