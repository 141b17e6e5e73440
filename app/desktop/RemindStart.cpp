#include "RemindStart.h"

#include "AppIdentity.h"

#include "platform/linux/ReminderPost.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

namespace vuv::host {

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
    QCoreApplication::setApplicationName(appName);
    ReminderPost post(QDBusConnection::sessionBus(), {appId, appName, QCoreApplication::applicationFilePath()});
    QObject::connect(
        &post, &ReminderPost::finished, &app, [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    post.start(*request);
    return QCoreApplication::exec();
}

} // namespace vuv::host
