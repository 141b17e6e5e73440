#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace vuv {

class ClockTimer;

// What the program does when a reminder's timer starts it (`--remind <id>`,
// see SystemdUserTimers): shows that one reminder through the desktop's
// notification server, opens no window, and ends (finished()) once the
// notification is closed, or when the reminder's day is over. Choosing it
// opens the program on Today: a running instance is asked over the session
// bus, under the application id (org.freedesktop.Application's
// ActivateAction "today"); when none answers, the program is started.
class ReminderPost final : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        int id = 0;
        QDateTime due;
        QString title;
        QString body;
    };

    struct Identity
    {
        QString appId;
        QString appName;
        QString program;
    };

    // The reminder named on the command line, or none when `arguments` (a
    // program's, the program's own name first) do not ask for one. `error`
    // says what is wrong with a `--remind` start that cannot be read.
    static std::optional<Request> parse(const QStringList &arguments, QString *error = nullptr);
    // The object path of the application id ("org.a.B" → "/org/a/B").
    static QString objectPath(const QString &appId);

    ReminderPost(QDBusConnection bus, Identity identity, QObject *parent = nullptr);
    ~ReminderPost() override;

    void start(const Request &request);

signals:
    // 0: shown and closed, chosen, expired, or not shown because its day has
    // passed; 1: the notification server did not take it.
    void finished(int exitCode);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    void open();
    void finish(int exitCode);

    QDBusConnection m_bus;
    Identity m_identity;
    std::optional<uint> m_shown;
    bool m_opening = false;
    bool m_closed = false;
    bool m_finished = false;
    QPointer<ClockTimer> m_expiry;
};

} // namespace vuv
