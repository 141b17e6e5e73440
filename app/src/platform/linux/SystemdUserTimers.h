#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vuv {

// Reminders that outlive the program: each one becomes a one-shot timer of the
// user's systemd instance (a .timer and a .service unit written under the
// user's systemd folder) whose service starts this program again with
// `--remind <id>`; that start shows the notification (see ReminderPost).
//
// A reminder is replaced by removing its units and writing new ones; apply()
// does a whole batch with one reload of the manager. It answers false when no
// systemd user instance answers: the caller then keeps its reminders itself.
class SystemdUserTimers
{
public:
    struct Reminder
    {
        QDateTime at;
        QString title;
        QString body;
        // The account the reminder was written for (see ReminderPost); none
        // in units written before they named one.
        QString owner;
    };

    // `program`: the absolute path the units start; `unitFolder`: where they
    // are written (the user's systemd folder); `systemctl`: the program that
    // reaches the user manager (a test puts a fake one in its place).
    SystemdUserTimers(QString program, QString unitFolder, QString systemctl = QStringLiteral("systemctl"));

    // ~/.config/systemd/user (after $XDG_CONFIG_HOME).
    static QString defaultUnitFolder();

    static QString unitName(int id);
    // The unit texts for one reminder.
    static QString timerUnit(int id, const QDateTime &at);
    static QString serviceUnit(int id, const QString &program, const Reminder &reminder);
    // "YYYY-MM-DD HH:MM:SS <zone>": the instant as the wall time of the zone it
    // was planned in, named, so that it stays the same instant whatever zone
    // the machine is in when the timer elapses.
    static QString calendarInstant(const QDateTime &at);
    // One command-line word for ExecStart=: quoted, with every character the
    // unit file would read otherwise (a quote, a backslash, a line break or
    // another control character, "%" and "$") escaped.
    static QString quoteArgument(const QString &text);

    // Removes the units of every id in `ids` and writes those in `wanted`
    // (each of whose ids is in `ids`), then has the manager load and start
    // them. False when the manager did not answer or refused; nothing of this
    // batch is then left behind. With no unit to remove and none to write the
    // manager is not asked at all.
    QCoro::Task<bool> apply(QList<int> ids, QMap<int, Reminder> wanted);

    // Removes every reminder unit in the folder, whichever run wrote it.
    QCoro::Task<bool> removeAll();
    // Removes the reminder units written for `owner` (their --account), and
    // only those: another employee's, and units that name nobody, stay.
    QCoro::Task<bool> removeOwnedBy(QString owner);
    // The account a service unit's reminder was written for; empty when it
    // names none.
    static QString ownerOf(const QString &serviceUnitText);
    // The words of an ExecStart= line that quoteArgument() wrote, unquoted.
    static QStringList execWords(const QString &line);

    QString unitFolder() const { return m_unitFolder; }

private:
    QCoro::Task<bool> systemctl(QStringList arguments);
    QList<int> unitIds() const;
    QString path(int id, const char *suffix) const;
    void removeFiles(int id) const;

    QString m_program;
    QString m_unitFolder;
    QString m_systemctl;
};

} // namespace vuv
