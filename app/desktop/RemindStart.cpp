#include "RemindStart.h"

#include "AppIdentity.h"
#include "Host.h"

#include "data/api/HttpClient.h"
#include "features/employee/reminders/ReminderOwner.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/KeychainStorage.h"
#include "platform/linux/ReminderPost.h"
#include "platform/linux/SystemdUserTimers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <cstdio>

namespace vuv::host {

namespace {

// How long a reminder waits for the keyring, and for the server, before it
// reminds all the same: nobody waits for it, but it should not linger.
constexpr std::chrono::milliseconds kKeyringLimit{10000};
constexpr std::chrono::milliseconds kServerLimit{10000};

// Whom reminders are for now: the session the program's next start would
// restore, as the server sees it. Read without a keyring prompt: this
// process has no window, and a prompt from it would not say who asks.
QCoro::Task<std::optional<QString>> ownerSignedIn()
{
    const std::unique_ptr<KeychainStorage> keychain = sessionKeychain(kKeyringLimit);
    keychain->neverAskToUnlock();
    HttpClient http;
    auto owner = employee::reminderOwnerNow(*keychain, &http, kServerLimit);
    co_return co_await std::move(owner);
}

} // namespace

std::optional<int> joinRunningInstance(const QStringList &arguments)
{
    if (!arguments.contains(ReminderPost::openArgument))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed = bus.interface()->registerService(
        appId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() == QDBusConnectionInterface::ServiceRegistered)
        return std::nullopt;
    // One that is still starting may not answer yet; it opens on Today all the same.
    QDBusMessage activate =
        QDBusMessage::createMethodCall(appId, ReminderPost::objectPath(appId),
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
    activate << QStringLiteral("today") << QVariantList() << QVariantMap();
    bus.call(activate, QDBus::Block, FreedesktopNotifications::callTimeoutMs);
    return 0;
}

std::optional<int> runRemindStart(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<ReminderPost::Request> request = ReminderPost::parse(arguments, &error);
    if (!request)
        return std::nullopt;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(error));
        return 2;
    }
    // No display is needed: a notification goes over the session bus.
    QCoreApplication app(argc, argv);
    // Named as the program names itself, so that its keychain is the one read.
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(appName);
    ReminderPost post(QDBusConnection::sessionBus(), {appId, appName, QCoreApplication::applicationFilePath()});
    post.setOwnerCheck(&ownerSignedIn, std::make_shared<SystemdUserTimers>(QCoreApplication::applicationFilePath(),
                                                                           SystemdUserTimers::defaultUnitFolder()));
    QObject::connect(
        &post, &ReminderPost::finished, &app, [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    post.start(*request);
    return QCoreApplication::exec();
}

} // namespace vuv::host
