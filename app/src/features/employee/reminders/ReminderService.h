#pragma once

// The daily report reminders: the service that hands them to the desktop's
// notifications, and the scheduler that decides which of the coming week's
// evenings get one.
//
//   container.watch(this, reminderSchedulerProvider, [](const AsyncValue<int> &) {});   // keeps it running
//   connect(container.read(reminderServiceProvider).get(), &ReminderService::taps, ...);
//   bool allowed = co_await container.read(reminderServiceProvider)->requestPermission();

#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/TimeZoneQuery.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace vuv::employee {

class ReminderService : public QObject
{
    Q_OBJECT
public:
    static constexpr int firstId = 7000;
    static constexpr int idCount = 7;
    static inline const QString title = QStringLiteral("Time to file today's DPR");
    static inline const QString payload = QStringLiteral("today");
    static inline const QByteArray fallbackZone = QByteArrayLiteral("Asia/Kolkata");

    // Either service may be null: no notifications (every call that needs
    // them fails with "Notifications are not available on this computer."),
    // or an unknown zone.
    explicit ReminderService(LocalNotifications *notifications, TimeZoneQuery *zone = nullptr,
                             QObject *parent = nullptr);

    bool isAvailable() const { return m_notifications != nullptr; }
    // Whether a reminder comes while the program is closed (see
    // LocalNotifications); without notifications there is nothing to add to
    // what turning reminders on says.
    bool remindsWhileClosed() const { return !m_notifications || m_notifications->remindsWhileClosed(); }
    bool isInitialised() const { return m_initialised; }
    // The zone the reminders are planned in; "Asia/Kolkata" when the machine's
    // cannot be read. The slots are local instants, so it moves no reminder.
    QByteArray timeZone() const { return m_zone; }

    QCoro::Task<void> init();
    // Replaces the reminders 7000 … 7006 with one per slot, in order, each
    // for `owner` (see reminderOwner). A slot that has passed by the time it
    // is handed over is left out; the later ones are still set. A run that a
    // newer one has overtaken (`run` is no longer current) stops before it
    // touches the notifications.
    QCoro::Task<void> schedule(QList<QDateTime> times, QString body, QString owner = {}, quint64 run = 0);
    // Cancels 7000 … 7006, also those an earlier run of the program set: the
    // desktop keeps them after the program ends, and they concern only the
    // employee signed in.
    QCoro::Task<void> cancelAll(quint64 run = 0);
    // Initialises, then asks the desktop whether it shows notifications.
    QCoro::Task<bool> requestPermission();

    // Scheduler runs, numbered; only the newest may reach the notifications.
    quint64 beginRun() { return ++m_run; }
    bool isCurrent(quint64 run) const { return run == 0 || run == m_run; }

signals:
    // A reminder was clicked; carries its payload, "today" when it had none.
    void taps(const QString &payload);
    void remindsWhileClosedChanged();

private:
    QPointer<LocalNotifications> m_notifications;
    QPointer<TimeZoneQuery> m_zoneQuery;
    QByteArray m_zone = fallbackZone;
    bool m_initialised = false;
    quint64 m_run = 0;
};

// The machine's time zone as the host registered it; null without one.
extern const Provider<TimeZoneQuery *> timeZoneQueryProvider;

extern const Provider<std::shared_ptr<ReminderService>> reminderServiceProvider;

namespace detail {
QCoro::Task<int> runReminderScheduler(Ref ref);
}

// One run plans the coming week's reminders from the session, the garden
// preferences and the employee's data; its value is the number set. Every
// watched input that changes runs it again; the root view also invalidates it
// when the program returns to the foreground. Once the session is known and
// holds no employee who gets reminders, every reminder goes, whichever run of
// the program set it. A failure of the report list,
// the settings or this month's attendance fails the run before anything is
// cancelled, so the last run's reminders stay.
extern const FutureProvider<int> reminderSchedulerProvider;

} // namespace vuv::employee
