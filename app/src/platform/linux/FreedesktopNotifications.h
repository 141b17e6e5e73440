#pragma once

#include "platform/services/LocalNotifications.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPointer>

#include <optional>

namespace vuv {

class ClockTimer;

// Reminders through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). The desktop keeps no
// notification for later, so the reminders wait in this process: a timer
// checks the wall clock at least once a minute and sends each one when its
// time has come. A reminder whose time passed while the machine slept is sent
// once on waking, but never once its own day has ended. Nothing outlives the
// program, so an earlier run can never remind a user who has since signed out.
//
// Permission is granted when the notification server answers. A click on a
// sent notification (its "default" action) emits tapped() with its payload.
class FreedesktopNotifications final : public LocalNotifications
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString appName = QStringLiteral("Vozivida");
    // Each call on the bus; a server that does not answer in time counts as none.
    static constexpr int callTimeoutMs = 5000;
    // The longest wait between two looks at the wall clock.
    static constexpr int checkIntervalMs = 60000;

    // The bus is a parameter so that tests can point it at a private bus.
    // Without one the session bus is connected on first use, which keeps the
    // bus (and its autolaunch, where there is none) off the program's start.
    explicit FreedesktopNotifications(std::optional<QDBusConnection> bus = std::nullopt, QObject *parent = nullptr);
    ~FreedesktopNotifications() override;

    QCoro::Task<bool> requestPermission() override;
    void schedule(int id, QDateTime at, QString title, QString body, QString payload) override;
    void cancel(int id) override;

    // Reminders waiting for their time, by id.
    QList<int> pendingIds() const { return m_pending.keys(); }

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    struct Pending
    {
        QDateTime at;
        QString title;
        QString body;
        QString payload;
    };

    void check();
    void arm();
    void send(const Pending &reminder);

    QDBusConnection bus();

    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    QMap<int, Pending> m_pending;
    // The server's id of each notification on screen → its payload.
    QHash<uint, QString> m_shown;
    QPointer<ClockTimer> m_timer;
};

} // namespace vuv
