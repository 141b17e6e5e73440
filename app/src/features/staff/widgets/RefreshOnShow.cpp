#include "features/staff/widgets/RefreshOnShow.h"

#include "platform/async/RunDetached.h"

#include <QEvent>
#include <QMetaObject>

namespace vuv::staff {

RefreshOnShow::RefreshOnShow(QWidget *page, std::function<void()> onShow)
    : QObject(page), m_page(page), m_onShow(std::move(onShow))
{
    page->installEventFilter(this);
    // The router parents and selects a new page within the request that built
    // it; whether it ended up hidden is known once that request is over.
    QMetaObject::invokeMethod(
        this, [this] { checkBuiltHidden(); }, Qt::QueuedConnection);
}

void RefreshOnShow::checkBuiltHidden()
{
    if (m_checked || !m_page)
        return;
    m_checked = true;
    // A page outside any window (not placed yet) is not "hidden in a branch".
    if (m_page->parentWidget() && !m_page->isVisibleTo(m_page->window()))
        m_waitingFirstShow = true;
}

void RefreshOnShow::shownAgain()
{
    m_checked = true;
    m_waitingFirstShow = false;
    fire();
}

bool RefreshOnShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show && !event->spontaneous()) {
        if (!m_checked) {
            // Shown before the check ran: built in front, nothing to do.
            m_checked = true;
        } else if (m_waitingFirstShow && m_page->isVisibleTo(m_page->window())) {
            m_waitingFirstShow = false;
            fire();
        }
    }
    return QObject::eventFilter(watched, event);
}

void RefreshOnShow::fire()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_page || !m_onShow)
                return;
            ++m_fired;
            runGuarded(m_onShow);
        },
        Qt::QueuedConnection);
}

} // namespace vuv::staff
