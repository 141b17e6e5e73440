#include "platform/linux/ReminderPost.h"

#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/SystemdUserTimers.h"

#include <QCommandLineParser>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

namespace vuv {

namespace {

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kApplication = QStringLiteral("org.freedesktop.Application");

} // namespace

std::optional<ReminderPost::Request> ReminderPost::parse(const QStringList &arguments, QString *error)
{
    if (!arguments.contains(QStringLiteral("--remind")) &&
        !std::any_of(arguments.begin(), arguments.end(),
                     [](const QString &a) { return a.startsWith(QLatin1String("--remind=")); }))
        return std::nullopt;
    QCommandLineParser parser;
    const QCommandLineOption remind(QStringLiteral("remind"), QString(), QStringLiteral("id"));
    const QCommandLineOption due(QStringLiteral("due"), QString(), QStringLiteral("instant"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("text"));
    const QCommandLineOption body(QStringLiteral("body"), QString(), QStringLiteral("text"));
    const QCommandLineOption account(QStringLiteral("account"), QString(), QStringLiteral("owner"));
    parser.addOptions({remind, due, title, body, account});
    const auto fail = [error](const QString &why) -> std::optional<Request> {
        if (error)
            *error = why;
        return Request{};
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    Request request;
    bool ok = false;
    request.id = parser.value(remind).toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--remind needs the reminder's number"));
    request.due = QDateTime::fromString(parser.value(due), Qt::ISODate);
    if (!request.due.isValid())
        return fail(QStringLiteral("--due needs the reminder's instant (ISO 8601)"));
    request.title = parser.value(title);
    request.body = parser.value(body);
    request.owner = parser.value(account);
    if (error)
        error->clear();
    return request;
}

QString ReminderPost::objectPath(const QString &appId)
{
    QString path = u'/' + appId;
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

ReminderPost::ReminderPost(QDBusConnection bus, Identity identity, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_identity(std::move(identity))
{}

ReminderPost::~ReminderPost() = default;

void ReminderPost::setOwnerCheck(OwnerCheck check, std::shared_ptr<SystemdUserTimers> timers)
{
    m_ownerCheck = std::move(check);
    m_timers = std::move(timers);
}

void ReminderPost::start(const Request &request)
{
    const QDateTime now = Clock::instance().now();
    const QDate day = request.due.toLocalTime().date();
    // A timer that elapsed late (the machine was off) on another day: that
    // day's report is no longer today's.
    if (day != now.date()) {
        finish(0);
        return;
    }
    if (m_ownerCheck && !request.owner.isEmpty()) {
        runDetached(this, postIfOwned(request));
        return;
    }
    post(request);
}

QCoro::Task<void> ReminderPost::postIfOwned(Request request)
{
    QPointer<ReminderPost> self = this;
    std::optional<QString> signedIn;
    try {
        auto check = m_ownerCheck();
        signedIn = co_await std::move(check);
    } catch (...) {
        signedIn.reset();
    }
    if (!self)
        co_return;
    // The one it was written for, or whoever it cannot be told (a keyring
    // that is locked or does not answer): the reminder says nothing private,
    // and a report not filed costs more than a reminder too many.
    if (!signedIn || *signedIn == request.owner) {
        post(request);
        co_return;
    }
    // Somebody else, or nobody (signed out here, or the server no longer
    // accepts the session): the reminders written for that account are no
    // longer anybody's. Another employee's stay.
    if (m_timers) {
        const std::shared_ptr<SystemdUserTimers> timers = m_timers;
        auto removed = timers->removeOwnedBy(request.owner);
        co_await std::move(removed);
        if (!self)
            co_return;
    }
    finish(0);
}

void ReminderPost::post(const Request &request)
{
    const QDateTime now = Clock::instance().now();
    const QDate day = request.due.toLocalTime().date();
    if (!m_bus.isConnected()) {
        finish(1);
        return;
    }
    const QString path = FreedesktopNotifications::path;
    m_bus.connect(kNotifications, path, kNotifications, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kNotifications, path, kNotifications, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));

    // Gone with its day, whether or not the server ever closes it.
    m_expiry = Clock::instance().createTimer(this);
    m_expiry->setSingleShot(true);
    connect(m_expiry, &ClockTimer::timeout, this, [this] { finish(0); });
    const QDateTime endOfDay(day.addDays(1), QTime(0, 0));
    m_expiry->start(int(std::clamp<qint64>(now.msecsTo(endOfDay), 0, 24 * 3600 * 1000)));

    QDBusMessage notify =
        QDBusMessage::createMethodCall(kNotifications, path, kNotifications, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_identity.appId}};
    notify << m_identity.appName << uint(0) << m_identity.appId << request.title << request.body
           << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify, FreedesktopNotifications::callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            finish(1);
            return;
        }
        m_shown = reply.value();
    });
}

void ReminderPost::onActionInvoked(uint id, const QString &action)
{
    if (m_shown != id || action != QLatin1String("default") || m_opening)
        return;
    open();
}

void ReminderPost::onClosed(uint id, uint)
{
    if (m_shown != id)
        return;
    m_closed = true;
    // A click is answered before the program ends.
    if (!m_opening)
        finish(0);
}

void ReminderPost::open()
{
    m_opening = true;
    QDBusMessage activate = QDBusMessage::createMethodCall(m_identity.appId, objectPath(m_identity.appId), kApplication,
                                                           QStringLiteral("ActivateAction"));
    activate << QStringLiteral("today") << QVariantList() << QVariantMap();
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(activate, FreedesktopNotifications::callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        // No instance runs (or it did not answer): a new one, which opens on
        // the employee's day. Another one starting meanwhile (a second click)
        // hands over to it rather than open a second window.
        if (call->isError())
            QProcess::startDetached(m_identity.program, {openArgument});
        finish(0);
    });
}

void ReminderPost::finish(int exitCode)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_expiry)
        m_expiry->stop();
    emit finished(exitCode);
}

} // namespace vuv
