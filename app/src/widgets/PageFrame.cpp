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
    return margin(window ? window->width() : 0);
}

int PageFrame::childWidth(int width) const
{
    return std::max(0, std::min(width, m_maxWidth));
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
    const int w = std::min(m_child->sizeHint().width(), m_maxWidth);
    return {w, childHeight(w)};
}

QSize PageFrame::minimumSizeHint() const
{
    if (!m_child)
        return {0, 0};
    return {std::min(m_child->minimumSizeHint().width(), m_maxWidth), 0};
}

int PageFrame::heightForWidth(int width) const
{
    return childHeight(width);
}

void PageFrame::resizeEvent(QResizeEvent *)
{
    place();
}

bool PageFrame::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void PageFrame::place()
{
    if (!m_child)
        return;
    const int w = childWidth(width());
    m_child->setGeometry((width() - w) / 2, 0, w, childHeight(width()));
}

} // namespace vuv
