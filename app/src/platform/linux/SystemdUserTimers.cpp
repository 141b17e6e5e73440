#include "platform/linux/SystemdUserTimers.h"

#include "platform/async/OffThread.h"

#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

namespace vuv {

namespace {

// A manager that takes longer than this to answer counts as none.
constexpr int kSystemctlTimeoutMs = 20000;

const QString kUnitPrefix = QStringLiteral("vozivida-reminder-");

bool writeFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

SystemdUserTimers::SystemdUserTimers(QString program, QString unitFolder, QString systemctl)
    : m_program(std::move(program)), m_unitFolder(std::move(unitFolder)), m_systemctl(std::move(systemctl))
{}

QString SystemdUserTimers::defaultUnitFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("systemd/user"));
}

QString SystemdUserTimers::unitName(int id)
{
    return kUnitPrefix + QString::number(id);
}

QString SystemdUserTimers::calendarInstant(const QDateTime &at)
{
    QByteArray zone;
    QDateTime wall = at;
    switch (at.timeSpec()) {
    case Qt::LocalTime:
        zone = QTimeZone::systemTimeZoneId();
        break;
    case Qt::TimeZone:
        zone = at.timeZone().id();
        break;
    default:
        break;
    }
    // An offset without a zone name, or a zone systemd would not know by its
    // name: the same instant in UTC.
    if (zone.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(zone)) {
        zone = QByteArrayLiteral("UTC");
        wall = at.toUTC();
    }
    return wall.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QString::fromLatin1(zone);
}

QString SystemdUserTimers::quoteArgument(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        // A specifier and a variable reference, each doubled to stand for itself.
        case '%':
            out += QLatin1String("%%");
            break;
        case '$':
            out += QLatin1String("$$");
            break;
        // A unit file cannot hold one; a notification has no use for it.
        case 0:
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString SystemdUserTimers::timerUnit(int id, const QDateTime &at)
{
    return QStringLiteral("[Unit]\n"
                          "Description=Vozivida daily report reminder\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=%1\n"
                          // Missed while the machine slept or was off: on waking.
                          "Persistent=true\n"
                          "AccuracySec=1s\n"
                          "Unit=%2.service\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(calendarInstant(at), unitName(id));
}

QString SystemdUserTimers::serviceUnit(int id, const QString &program, const Reminder &reminder)
{
    // Every text is an option's value (--title=…): no quoted word can be a
    // lone ";", which ExecStart= would take for the end of the command.
    QStringList words{
        quoteArgument(program),
        QStringLiteral("--remind"),
        QString::number(id),
        quoteArgument(QStringLiteral("--due=") +
                      reminder.at.toOffsetFromUtc(reminder.at.offsetFromUtc()).toString(Qt::ISODate)),
        quoteArgument(QStringLiteral("--title=") + reminder.title),
        quoteArgument(QStringLiteral("--body=") + reminder.body),
    };
    if (!reminder.owner.isEmpty())
        words << quoteArgument(QStringLiteral("--account=") + reminder.owner);
    return QStringLiteral("[Unit]\n"
                          "Description=Vozivida daily report reminder\n"
                          "\n"
                          "[Service]\n"
                          "Type=exec\n"
                          "ExecStart=%1\n"
                          // A click on the reminder starts the program from
                          // here, and the poster ends right after: under the
                          // default (control-group) the manager would end the
                          // program it just started along with it.
                          "KillMode=process\n")
        .arg(words.join(u' '));
}

QString SystemdUserTimers::path(int id, const char *suffix) const
{
    return QDir(m_unitFolder).filePath(unitName(id) + QLatin1String(suffix));
}

void SystemdUserTimers::removeFiles(int id) const
{
    QFile::remove(path(id, ".timer"));
    QFile::remove(path(id, ".service"));
}

QCoro::Task<bool> SystemdUserTimers::systemctl(QStringList arguments)
{
    // QCoro's start waits for a start that never comes when the program is
    // missing: that case is settled here.
    const QString program = m_systemctl.contains(u'/') ? m_systemctl : QStandardPaths::findExecutable(m_systemctl);
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        co_return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    arguments.prepend(QStringLiteral("--user"));
    auto run = qCoro(process).start(program, arguments);
    if (!co_await std::move(run))
        co_return false;
    auto finished = qCoro(process).waitForFinished(kSystemctlTimeoutMs);
    if (!co_await std::move(finished)) {
        process.kill();
        process.waitForFinished(1000);
        co_return false;
    }
    co_return process.exitStatus() == QProcess::NormalExit &&process.exitCode() == 0;
}

QCoro::Task<bool> SystemdUserTimers::apply(QList<int> ids, QMap<int, Reminder> wanted)
{
    // The unit files are read, removed and written from a thread of their
    // own (a home folder on a busy disk or a network share holds whoever
    // touches it), one step at a time, in the order the manager needs them.
    const SystemdUserTimers files = *this;
    // The old timers stop and leave timers.target first, while their files
    // still say what they were.
    auto looking = offThread([files, ids] {
        QStringList old;
        for (const int id : ids) {
            if (QFile::exists(files.path(id, ".timer")))
                old << unitName(id) + QLatin1String(".timer");
        }
        return old;
    });
    const QStringList old = co_await std::move(looking);
    bool removed = !old.isEmpty();
    if (!old.isEmpty()) {
        auto disabled = systemctl(QStringList{QStringLiteral("disable"), QStringLiteral("--now")} + old);
        co_await std::move(disabled);
    }
    auto removing = offThread([files, ids] {
        bool any = false;
        for (const int id : ids) {
            any = QFile::exists(files.path(id, ".service")) || any;
            files.removeFiles(id);
        }
        return any;
    });
    removed = co_await std::move(removing) || removed;
    // A start that finds nothing to remove and nothing to write (signed out,
    // reminders off) leaves the manager alone.
    if (!removed && wanted.isEmpty())
        co_return true;

    QStringList timers;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        timers << unitName(it.key()) + QLatin1String(".timer");
    auto writing = offThread([files, wanted] {
        bool written = wanted.isEmpty() || QDir().mkpath(files.m_unitFolder);
        for (auto it = wanted.cbegin(); written && it != wanted.cend(); ++it)
            written = writeFile(files.path(it.key(), ".service"), serviceUnit(it.key(), files.m_program, *it)) &&
                      writeFile(files.path(it.key(), ".timer"), timerUnit(it.key(), it->at));
        return written;
    });
    bool ok = co_await std::move(writing);
    if (ok) {
        auto reloaded = systemctl({QStringLiteral("daemon-reload")});
        ok = co_await std::move(reloaded);
    }
    if (ok && !timers.isEmpty()) {
        auto enabled = systemctl(QStringList{QStringLiteral("enable"), QStringLiteral("--now")} + timers);
        ok = co_await std::move(enabled);
    }
    if (!ok && !timers.isEmpty()) {
        auto disabled = systemctl(QStringList{QStringLiteral("disable")} + timers);
        co_await std::move(disabled);
        auto cleaning = offThread([files, wanted] {
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                files.removeFiles(it.key());
        });
        co_await std::move(cleaning);
    }
    co_return ok;
}

QList<int> SystemdUserTimers::unitIds() const
{
    QList<int> ids;
    const QStringList files = QDir(m_unitFolder).entryList({kUnitPrefix + u'*'}, QDir::Files);
    for (const QString &file : files) {
        bool number = false;
        const int id = QFileInfo(file).completeBaseName().mid(kUnitPrefix.size()).toInt(&number);
        if (number && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QCoro::Task<bool> SystemdUserTimers::removeAll()
{
    auto listing = offThread([files = *this] { return files.unitIds(); });
    auto removed = apply(co_await std::move(listing), {});
    co_return co_await std::move(removed);
}

QStringList SystemdUserTimers::execWords(const QString &line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quoted && c == u' ') {
            if (started)
                words << word;
            word.clear();
            started = false;
            continue;
        }
        started = true;
        if (c == u'"') {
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
    if (started)
        words << word;
    return words;
}

QString SystemdUserTimers::ownerOf(const QString &serviceUnitText)
{
    const QString account = QStringLiteral("--account=");
    for (const QString &line : serviceUnitText.split(u'\n')) {
        if (!line.startsWith(QLatin1String("ExecStart=")))
            continue;
        const QStringList words = execWords(line.mid(10));
        for (const QString &word : words.mid(1)) {
            if (word.startsWith(account))
                return word.mid(account.size());
        }
    }
    return {};
}

QCoro::Task<bool> SystemdUserTimers::removeOwnedBy(QString owner)
{
    // Another employee's reminders may have been written while this one's
    // timer elapsed; what names nobody was never checked against anyone.
    auto reading = offThread([files = *this, owner] {
        QList<int> ids;
        for (const int id : files.unitIds()) {
            QFile service(files.path(id, ".service"));
            if (!owner.isEmpty() && service.open(QIODevice::ReadOnly) &&
                ownerOf(QString::fromUtf8(service.readAll())) == owner)
                ids << id;
        }
        return ids;
    });
    auto removed = apply(co_await std::move(reading), {});
    co_return co_await std::move(removed);
}

} // namespace vuv
