/*
 * Answers activation calls from the session bus by bringing the program's window forward. Once
 * exportOn has succeeded, other processes reach the three slots by D-Bus; each calls raise(), and
 * ActivateAction can also pass a tap to the notifications.
 */
#include "AppActivation.h"

#include "AppIdentity.h"

#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/ReminderPost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QWidget>

namespace vuv::host {

AppActivation::AppActivation(QWidget *window, FreedesktopNotifications *notifications, QObject *parent)
    : QObject(parent), m_window(window), m_notifications(notifications)
{}

bool AppActivation::exportOn(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    // Exported before the name is claimed, so that a caller who finds the name finds the slots
    // too.
    if (!bus.registerObject(ReminderPost::objectPath(appId), this, QDBusConnection::ExportAllSlots))
        return false;
    // A second copy of the program keeps its own window; only the first answers.
    return bus.interface()->registerService(appId, QDBusConnectionInterface::DontQueueService,
                                            QDBusConnectionInterface::DontAllowReplacement) ==
           QDBusConnectionInterface::ServiceRegistered;
}

void AppActivation::Activate(const QVariantMap &)
{
    raise();
}

void AppActivation::ActivateAction(const QString &action, const QVariantList &, const QVariantMap &)
{
    // An action other than "today" does no more than this.
    raise();
    // The payload every reminder carries: the application opens Today on it.
    if (action == QLatin1String("today") && m_notifications)
        m_notifications->deliverTap(QStringLiteral("today"));
}

void AppActivation::Open(const QStringList &, const QVariantMap &)
{
    raise();
}

void AppActivation::raise()
{
    // The QPointer turns null when the window is destroyed, so a late call does nothing.
    if (!m_window)
        return;
    // show() alone would leave a minimised window minimised.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace vuv::host
