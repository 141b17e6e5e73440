#include "features/root/AppLifecycle.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vuv {

namespace {
bool countsAsWindow(const QWidget *w)
{
    // Tool tips, menus and other popups come and go on their own; only the
    // program's real windows say whether the user can see it.
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}
} // namespace

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent), m_background(false)
{
    qApp->installEventFilter(this);
}

AppLifecycle::~AppLifecycle()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool AppLifecycle::allWindowsAway()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (countsAsWindow(w) && w->isVisible() && !w->isMinimized())
            return false;
    return true;
}

void AppLifecycle::check()
{
    m_checkQueued = false;
    const bool background = allWindowsAway();
    if (background == m_background)
        return;
    m_background = background;
    if (background)
        emit paused();
    else
        emit resumed();
}

bool AppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() && !m_checkQueued) {
        // Decided once the event has been handled and the window's state settled.
        m_checkQueued = true;
        QMetaObject::invokeMethod(this, &AppLifecycle::check, Qt::QueuedConnection);
    }
    return false;
}

} // namespace vuv
