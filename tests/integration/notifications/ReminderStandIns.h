#pragma once

// Stand-ins for the desktop's notification server and the user's service
// manager, for the tests that show reminders and run the program as a
// reminder's unit starts it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <signal.h>

namespace vuv::test {

using namespace Qt::StringLiterals;

// The part of a notification server the client uses: its information, and
// Notify, which records its arguments and answers a fresh id.
class FakeNotificationServer final : public QDBusVirtualObject
{
public:
    QList<QVariantList> notified;
    // ActivateAction calls, when it is exported as the running program.
    QList<QVariantList> activated;
    uint nextId = 41;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QDBusConnection bus(connection);
        if (message.member() == u"GetServerInformation")
            return bus.send(message.createReply(QVariantList{u"fake"_s, u"vuv"_s, u"1"_s, u"1.2"_s}));
        if (message.member() == u"ActivateAction") {
            activated << message.arguments();
            return bus.send(message.createReply());
        }
        if (message.member() == u"Notify") {
            notified << message.arguments();
            return bus.send(message.createReply(QVariant(nextId++)));
        }
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    }
};

// The words of an ExecStart= line as the manager reads them.
inline QStringList execWords(const QString &line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quoted && c == u' ') {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar next = line.at(++i);
            if (next == u'n')
                word += u'\n';
            else if (next == u'r')
                word += u'\r';
            else if (next == u't')
                word += u'\t';
            else if (next == u'u') {
                word += QChar(line.mid(i + 1, 4).toUShort(nullptr, 16));
                i += 4;
            } else
                word += next;
        } else if ((c == u'%' || c == u'$') && i + 1 < line.size() && line.at(i + 1) == c) {
            word += c;
            ++i;
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// A stand-in for the user manager where none runs (a container): it runs a
// service unit's ExecStart= as the main process, and when that ends applies
// the unit's KillMode= to what the main process started, as the manager does
// with the unit's control group: under control-group (the default) every
// process started from it ends, under process they stay. Membership is
// traced through the environment, which every process started from the main
// one inherits, whatever session or parent it moves to.
struct UserManagerStandIn
{
    QString mark = u"VUV_UNIT_"_s + QUuid::createUuid().toString(QUuid::Id128);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString journal = QProcess::nullDevice();

    // Starts the service; the caller waits for it to end and then calls stopped().
    void start(QProcess &main, const QString &unit)
    {
        QString exec;
        for (const QString &line : unit.split(u'\n')) {
            if (line.startsWith(u"ExecStart="))
                exec = line.mid(10);
        }
        const QStringList words = execWords(exec);
        QProcessEnvironment env = environment;
        env.insert(mark, u"1"_s);
        main.setProcessEnvironment(env);
        // The manager's journal takes the output, and stays open when the
        // main process ends; a pipe to this test would not.
        main.setStandardOutputFile(journal, QIODevice::Append);
        main.setStandardErrorFile(journal, QIODevice::Append);
        main.start(words.first(), words.mid(1));
    }
    static QString killMode(const QString &unit)
    {
        for (const QString &line : unit.split(u'\n')) {
            if (line.startsWith(u"KillMode="))
                return line.mid(9);
        }
        return u"control-group"_s;
    }
    // The live processes started from the unit's main process.
    QList<qint64> members() const
    {
        QList<qint64> out;
        const QByteArray needle = mark.toLatin1() + "=1";
        const QStringList pids = QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs);
        for (const QString &pid : pids) {
            QFile environ(u"/proc/"_s + pid + u"/environ"_s);
            QFile stat(u"/proc/"_s + pid + u"/stat"_s);
            if (!environ.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> variables = environ.readAll().split('\0');
            const QByteArray state = stat.readAll();
            const qsizetype close = state.lastIndexOf(')');
            if (variables.contains(needle) && close > 0 && state.mid(close + 2, 1) != "Z")
                out << pid.toLongLong();
        }
        return out;
    }
    void stopped(const QString &unit) const
    {
        if (killMode(unit) == u"process")
            return;
        end();
    }
    void end() const
    {
        for (const qint64 pid : members())
            ::kill(pid_t(pid), SIGKILL);
    }
};

// Waits, at most `ms`, until `done` holds, turning the event loop. Empty when
// it came to hold; otherwise why not: `program` ended first (with what it
// wrote to `journal`, or to its own error channel), or the bound passed. A
// program that ends without what was awaited fails at once, not at the bound.
template<typename Done>
QString waitWhileRunning(QProcess &program, Done done, int ms, const QString &what, const QString &journal = {})
{
    const QDeadlineTimer deadline(ms);
    while (!done() && program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    if (done())
        return {};
    QString said;
    if (!journal.isEmpty()) {
        QFile file(journal);
        if (file.open(QIODevice::ReadOnly))
            said = QString::fromLocal8Bit(file.readAll().right(2000));
    } else if (program.processChannelMode() != QProcess::ForwardedChannels) {
        said = QString::fromLocal8Bit(program.readAllStandardError().right(2000));
    }
    if (program.state() == QProcess::NotRunning)
        return u"%1: the program ended first (exit status %2)%3"_s.arg(what)
            .arg(program.exitCode())
            .arg(said.isEmpty() ? QString() : u"; it said: "_s + said.trimmed());
    return u"%1: not within %2 s"_s.arg(what).arg(ms / 1000.0);
}

} // namespace vuv::test
