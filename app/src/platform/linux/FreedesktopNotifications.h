#pragma once

#include "platform/services/LocalNotifications.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPointer>

#include <QSet>

#include <memory>
#include <optional>

namespace vuv {

class ClockTimer;
class SystemdUserTimers;

// Reminders through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). The desktop keeps no
// notification for later. Given the user's systemd instance (outlive()), each
// reminder is handed to it as a timer that starts this program again to show
// it, so that it comes while the program is closed; cancelling removes that
// timer. Without one (no systemd user instance answers), the reminders wait in
// this process: a timer checks the wall clock at least once a minute and sends
// each one when its time has come. Either way a reminder whose time passed
// while the machine slept is sent once on waking, but never once its own day
// has ended.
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
    void schedule(int id, QDateTime at, QString title, QString body, QString payload, QString owner) override;
    void cancel(int id) override;
    // Until a hand-over has been refused: a hand-over that the user's systemd
    // instance took says yes, one it refused (or none to hand to) says no.
    bool remindsWhileClosed() const override { return m_timers && m_outlives; }

    // Hands the reminders to the user's systemd instance from now on (see
    // above); those it does not take stay in this process.
    void outlive(std::shared_ptr<SystemdUserTimers> timers);
    // The desktop entry the notifications name, and whose icon they carry:
    // the application id.
    void setDesktopEntry(QString appId) { m_desktopEntry = std::move(appId); }
    // Reminders waiting for their time in this process, by id.
    QList<int> pendingIds() const { return m_pending.keys(); }
    // Reminders handed to the systemd user instance, by id.
    QList<int> outlivingIds() const { return m_outliving.values(); }
    // No hand-over to the systemd user instance is on its way.
    bool isSettled() const { return !m_handing && m_touched.isEmpty(); }

    // Shows the program's answer to a click that reached it from elsewhere (a
    // reminder shown by a later start of the program): as a click here.
    void deliverTap(const QString &payload) { emit tapped(payload); }

signals:
    // A hand-over to the systemd user instance has ended.
    void settled();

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
        QString owner;
    };

    void check();
    void arm();
    void send(const Pending &reminder);
    void handOver(int id);
    QCoro::Task<void> handOverTouched();

    QDBusConnection bus();

    std::optional<QDBusConnection> m_bus;
    bool m_listening = false;
    QMap<int, Pending> m_pending;
    // The server's id of each notification on screen → its payload.
    QHash<uint, QString> m_shown;
    QPointer<ClockTimer> m_timer;
    std::shared_ptr<SystemdUserTimers> m_timers;
    // Ids scheduled or cancelled since the last hand-over, and those the
    // systemd user instance holds.
    QSet<int> m_touched;
    QSet<int> m_outliving;
    bool m_handing = false;
    bool m_outlives = true;
    QString m_desktopEntry;
};

} // namespace vuv
