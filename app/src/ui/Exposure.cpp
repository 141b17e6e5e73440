/*
 * Combines a widget's shown state, its window's minimised state and the native window's exposure
 * into one flag. The event filter keeps the watched windows current through attach(), then
 * reconsider() works out the flag and signals a change.
 */
#include "ui/Exposure.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vuv {

ExposureWatch *ExposureWatch::of(QWidget *widget)
{
    // Searches direct children only, so a watch on a nested widget is not mistaken for this one's.
    if (auto *watch = widget->findChild<ExposureWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new ExposureWatch(widget);
}

ExposureWatch::ExposureWatch(QWidget *widget) : QObject(widget), m_widget(widget)
{
    // Earlier show events were missed, so the state starts from isVisible(). No one can be
    // connected yet: callers read isSeen() first, then follow seenChanged().
    m_shown = widget->isVisible();
    widget->installEventFilter(this);
    attach();
    m_seen = false;
    reconsider();
}

void ExposureWatch::attach()
{
    QWidget *top = m_widget ? m_widget->window() : nullptr;
    if (top != m_top) {
        // When the widget is its own window, the constructor's filter serves both roles; removing
        // it here would deafen the watch.
        if (m_top && m_top != m_widget)
            m_top->removeEventFilter(this);
        m_top = top;
        if (m_top && m_top != m_widget)
            m_top->installEventFilter(this);
    }
    // Null until the native window exists; a later Show or WinIdChange brings another look.
    QWindow *window = m_top ? m_top->windowHandle() : nullptr;
    if (window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window)
            m_window->installEventFilter(this);
    }
}

void ExposureWatch::reconsider()
{
    const bool seen = m_widget && m_shown && m_top && m_window && m_window->isExposed() &&
                      !(m_top->windowState() & Qt::WindowMinimized);
    if (seen == m_seen)
        return;
    m_seen = seen;
    emit seenChanged(seen);
}

bool ExposureWatch::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_widget || watched == m_top) {
        // Only the widget's own events set m_shown; its window's events just prompt a new look.
        if (watched == m_widget && (type == QEvent::Show || type == QEvent::Hide))
            m_shown = type == QEvent::Show;
        switch (type) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange: // the widget may have moved to another window
        case QEvent::WindowStateChange:
        case QEvent::WinIdChange:
            attach();
            reconsider();
            break;
        default:
            break;
        }
    } else if (watched == m_window && type == QEvent::Expose) {
        // The window's exposed state is up to date when the event arrives;
        // look again once it is handled, in case a handler changes it.
        reconsider();
        QMetaObject::invokeMethod(this, &ExposureWatch::reconsider, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vuv
