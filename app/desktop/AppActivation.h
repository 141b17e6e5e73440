#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QDBusConnection;
class QWidget;

namespace vuv {
class FreedesktopNotifications;
}

namespace vuv::host {

// The running program on the session bus, under its application id: a later
// start of the program (a reminder shown while this one runs, see
// ReminderPost) asks it to open Today rather than starting a second window.
class AppActivation final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    AppActivation(QWidget *window, FreedesktopNotifications *notifications, QObject *parent = nullptr);

    // Takes the application id's name on the session bus and exports this
    // object at its path. False when the bus is not there or the name is taken.
    bool exportOn(QDBusConnection bus);

public slots:
    void Activate(const QVariantMap &platformData);
    void ActivateAction(const QString &action, const QVariantList &parameter, const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);

private:
    void raise();

    QPointer<QWidget> m_window;
    QPointer<FreedesktopNotifications> m_notifications;
};

} // namespace vuv::host
