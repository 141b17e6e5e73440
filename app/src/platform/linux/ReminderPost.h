#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vuv {

class ClockTimer;
class SystemdUserTimers;

// What the program does when a reminder's timer starts it (`--remind <id>`,
// see SystemdUserTimers): shows that one reminder through the desktop's
// notification server, opens no window, and ends (finished()) once the
// notification is closed, or when the reminder's day is over. Choosing it
// opens the program on Today: a running instance is asked over the session
// bus, under the application id (org.freedesktop.Application's
// ActivateAction "today"); when none answers, the program is started.
//
// A reminder names the account it was written for. Given a way to learn who
// is signed in (setOwnerCheck), it is shown only to that account: for anybody
// else (or nobody) it shows nothing and removes the timers written for that
// account, which concern an employee no longer signed in here. When it cannot
// be told who is signed in, it is shown.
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
        // "--account": whom it is for; empty in timers written before they
        // named one, which are shown as they were.
        QString owner;
    };

    // Whom the reminders are for now (see reminderOwner): the employee signed
    // in, an empty text when nobody gets reminders, none when it cannot be
    // told (the keyring is locked or did not answer). It must never ask the
    // person anything: the reminder's process has no window to ask from.
    using OwnerCheck = std::function<QCoro::Task<std::optional<QString>>()>;

    struct Identity
    {
        QString appId;
        QString appName;
        QString program;
    };

    // What the program is started with when Open finds none running.
    static inline const QString openArgument = QStringLiteral("--today");

    // The reminder named on the command line, or none when `arguments` (a
    // program's, the program's own name first) do not ask for one. `error`
    // says what is wrong with a `--remind` start that cannot be read.
    static std::optional<Request> parse(const QStringList &arguments, QString *error = nullptr);
    // The object path of the application id ("org.a.B" → "/org/a/B").
    static QString objectPath(const QString &appId);

    ReminderPost(QDBusConnection bus, Identity identity, QObject *parent = nullptr);
    ~ReminderPost() override;

    void setOwnerCheck(OwnerCheck check, std::shared_ptr<SystemdUserTimers> timers);

    void start(const Request &request);

signals:
    // 0: shown and closed, chosen, expired, or not shown because its day has
    // passed; 1: the notification server did not take it.
    void finished(int exitCode);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    QCoro::Task<void> postIfOwned(Request request);
    void post(const Request &request);
    void open();
    void finish(int exitCode);

    QDBusConnection m_bus;
    Identity m_identity;
    OwnerCheck m_ownerCheck;
    std::shared_ptr<SystemdUserTimers> m_timers;
    std::optional<uint> m_shown;
    bool m_opening = false;
    bool m_closed = false;
    bool m_finished = false;
    QPointer<ClockTimer> m_expiry;
};

} // namespace vuv
