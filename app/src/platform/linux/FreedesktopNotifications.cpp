#include "platform/linux/FreedesktopNotifications.h"

#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/linux/SystemdUserTimers.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>

namespace vuv {

namespace {

const QString kNotificationsInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotifications::FreedesktopNotifications(std::optional<QDBusConnection> bus, QObject *parent)
    : LocalNotifications(parent), m_bus(std::move(bus))
{
    m_timer = Clock::instance().createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &FreedesktopNotifications::check);
}

QDBusConnection FreedesktopNotifications::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_listening && m_bus->isConnected()) {
        // Clicks can only come for a notification sent through this
        // connection, so listening from its first use misses none.
        m_listening = true;
        m_bus->connect(service, path, kNotificationsInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
        m_bus->connect(service, path, kNotificationsInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(onClosed(uint, uint)));
    }
    return *m_bus;
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

QCoro::Task<bool> FreedesktopNotifications::requestPermission()
{
    const QDBusConnection session = bus();
    if (!session.isConnected())
        co_return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, kNotificationsInterface, QStringLiteral("GetServerInformation"));
    QDBusPendingCall pending = session.asyncCall(call, callTimeoutMs);
    const QDBusMessage reply = co_await qCoro(pending).waitForFinished();
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

void FreedesktopNotifications::schedule(int id, QDateTime at, QString title, QString body, QString payload,
                                        QString owner)
{
    m_pending.insert(id,
                     Pending{std::move(at), std::move(title), std::move(body), std::move(payload), std::move(owner)});
    check();
    handOver(id);
}

void FreedesktopNotifications::cancel(int id)
{
    if (m_pending.remove(id) > 0)
        arm();
    handOver(id);
}

void FreedesktopNotifications::outlive(std::shared_ptr<SystemdUserTimers> timers)
{
    m_timers = std::move(timers);
}

void FreedesktopNotifications::handOver(int id)
{
    if (!m_timers)
        return;
    m_touched.insert(id);
    // A run cancels and schedules all seven one after the other: they go to
    // the manager together, once the run has handed over the last.
    if (!m_handing) {
        m_handing = true;
        QMetaObject::invokeMethod(
            this, [this] { runDetached(this, handOverTouched()); }, Qt::QueuedConnection);
    }
}

QCoro::Task<void> FreedesktopNotifications::handOverTouched()
{
    QPointer<FreedesktopNotifications> self = this;
    const std::shared_ptr<SystemdUserTimers> timers = m_timers;
    while (!m_touched.isEmpty()) {
        const QList<int> ids = m_touched.values();
        m_touched.clear();
        QMap<int, SystemdUserTimers::Reminder> wanted;
        for (const int id : ids) {
            if (const auto it = m_pending.constFind(id); it != m_pending.constEnd())
                wanted.insert(id, {it->at, it->title, it->body, it->owner});
        }
        auto applied = timers->apply(ids, wanted);
        const bool ok = co_await std::move(applied);
        if (!self)
            co_return;
        for (const int id : ids)
            m_outliving.remove(id);
        if (!wanted.isEmpty() && ok != m_outlives) {
            m_outlives = ok;
            emit remindsWhileClosedChanged();
        }
        if (!ok)
            continue; // they stay here, on this process's timer
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            m_outliving.insert(it.key());
            // Unless it was replaced meanwhile (then it is touched again), the
            // manager has it now.
            const auto pending = m_pending.constFind(it.key());
            if (pending != m_pending.constEnd() && pending->at == it->at && pending->body == it->body &&
                pending->title == it->title && pending->owner == it->owner && !m_touched.contains(it.key()))
                m_pending.erase(pending);
        }
        arm();
    }
    m_handing = false;
    emit settled();
}

void FreedesktopNotifications::check()
{
    const QDateTime now = Clock::instance().now();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->at > now) {
            ++it;
            continue;
        }
        // Late (the machine slept, the clock jumped) but still its day: send
        // it now. A day that has ended has nothing left to remind of.
        if (it->at.date() == now.date())
            send(*it);
        it = m_pending.erase(it);
    }
    arm();
}

void FreedesktopNotifications::arm()
{
    if (!m_timer)
        return;
    if (m_pending.isEmpty()) {
        m_timer->stop();
        return;
    }
    const QDateTime now = Clock::instance().now();
    qint64 wait = checkIntervalMs;
    for (const Pending &p : std::as_const(m_pending))
        wait = std::min(wait, now.msecsTo(p.at));
    m_timer->start(int(std::clamp<qint64>(wait, 0, checkIntervalMs)));
}

void FreedesktopNotifications::send(const Pending &reminder)
{
    const QDBusConnection session = bus();
    if (!session.isConnected())
        return;
    QDBusMessage notify =
        QDBusMessage::createMethodCall(service, path, kNotificationsInterface, QStringLiteral("Notify"));
    // As the reminders a timer shows (ReminderPost): the program's icon, and
    // the entry that lets the desktop group them under the program.
    QVariantMap hints;
    if (!m_desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    notify << appName << uint(0) << m_desktopEntry << reminder.title << reminder.body
           << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(session.asyncCall(notify, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, payload = reminder.payload](QDBusPendingCallWatcher *call) {
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    m_shown.insert(reply.value(), payload);
                call->deleteLater();
            });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd() || action != QLatin1String("default"))
        return;
    emit tapped(*it);
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
    // The server may emit ActionInvoked before closing; by now it has.
    m_shown.remove(id);
}

} // namespace vuv
