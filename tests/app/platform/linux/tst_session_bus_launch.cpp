/*
 * Runs SessionBusLaunch against a shell script that takes the place of dbus-launch, and checks
 * when it is started, with which arguments, and what ends up in DBUS_SESSION_BUS_ADDRESS. init()
 * creates a situation that calls for a launch; a case then varies the situation or the script's
 * answer and judges by started(), wait(), the environment and the script's log. All cases share
 * one temporary folder and the process environment, so init() resets both before each row, and the
 * variables' first values are put back at the end.
 */
#include "platform/linux/SessionBusLaunch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vuv;
using namespace std::chrono_literals;

namespace {

// The digits are in mixed case, and the expected launcher arguments contain them unchanged.
constexpr auto kMachineId = "0123456789abcdef0123456789ABCDEF";
constexpr auto kAddress = "unix:path=/tmp/fake-session-bus,guid=00112233445566778899aabbccddeeff";

// The variables the launch reads or writes, put back after every case.
const QList<QByteArray> kTouched{"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR", "FAKE_LAUNCHER_LOG"};

// Leaves a socket file at the path: bind() creates it and close() does not remove it. Nobody
// listens on it. A failed check in here marks the row as failed but returns from this helper only,
// not from the caller.
void bindSocket(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Strictly smaller, so that at least one zero byte of the cleared structure is left to end the
    // path.
    QVERIFY(size_t(name.size()) < sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    QCOMPARE(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
}

} // namespace

class tst_SessionBusLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // An empty optional means the variable was not set, which is kept apart from a variable set to
    // an empty text.
    QMap<QByteArray, std::optional<QByteArray>> m_saved;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A stand-in for dbus-launch that logs its arguments and answers with
    // `answer`, a shell snippet.
    SessionBusLaunch::Setup fakeLauncher(const QString &answer)
    {
        const QString script = path(QStringLiteral("dbus-launch"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the fake launcher");
        file.write("#!/bin/sh\necho \"$@\" > \"$FAKE_LAUNCHER_LOG\"\n");
        file.write(answer.toUtf8() + '\n');
        // The script must be closed before it is run, as Linux refuses to execute a file that is
        // still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {script.toStdString(), {path(QStringLiteral("machine-id")).toStdString()}};
    }

    // Gives the logged arguments, or an empty text if there is no log, which is how a row sees
    // that the script did not run.
    QString launcherLog() const
    {
        QFile log(path(QStringLiteral("launcher.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const QByteArray &name : kTouched)
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    // Where libdbus would autolaunch: no address, no bus of this user in the
    // runtime folder, a display.
    void init()
    {
        QFile id(path(QStringLiteral("machine-id")));
        QVERIFY(id.open(QIODevice::WriteOnly | QIODevice::Truncate));
        id.write(QByteArray(kMachineId) + '\n');
        id.close();
        // Traces of the previous row would falsify this one: an old log would look like a launch,
        // and an old socket in the runtime folder would prevent one.
        QFile::remove(path(QStringLiteral("launcher.log")));
        QDir(path(QStringLiteral("runtime"))).removeRecursively();
        QVERIFY(QDir().mkpath(path(QStringLiteral("runtime"))));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DISPLAY", ":99");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("runtime"))));
        qputenv("FAKE_LAUNCHER_LOG", QFile::encodeName(path(QStringLiteral("launcher.log"))));
    }

    void cleanupTestCase()
    {
        // A variable that was not set before is removed again rather than left as an empty value.
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key(), *it.value());
            else
                qunsetenv(it.key());
        }
    }

    void launchesOnlyWhereLibdbusWould_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("launches");
        QTest::newRow("nothing known") << "" << true;
        QTest::newRow("address in the environment") << "address" << false;
        QTest::newRow("empty address") << "empty address" << true;
        QTest::newRow("user bus socket") << "socket" << false;
        QTest::newRow("a plain file where the socket would be") << "plain file" << true;
        QTest::newRow("no display") << "no display" << false;
        QTest::newRow("no machine id") << "no machine id" << false;
        QTest::newRow("malformed machine id") << "malformed machine id" << false;
    }

    void launchesOnlyWhereLibdbusWould()
    {
        QFETCH(QString, situation);
        QFETCH(bool, launches);
        // The script prints the address, a zero byte and two more bytes. The address ends at the
        // zero byte, and what follows must not reach the environment.
        const auto setup = fakeLauncher(QStringLiteral("printf '%s\\000\\001\\002' '%1'").arg(kAddress));
        const QString busPath = path(QStringLiteral("runtime/bus"));
        if (situation == u"address")
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        else if (situation == u"empty address")
            qputenv("DBUS_SESSION_BUS_ADDRESS", "");
        else if (situation == u"socket")
            bindSocket(busPath);
        else if (situation == u"plain file")
            QVERIFY(QFile(busPath).open(QIODevice::WriteOnly));
        else if (situation == u"no display")
            qunsetenv("DISPLAY");
        else if (situation == u"no machine id")
            QVERIFY(QFile::remove(path(QStringLiteral("machine-id"))));
        else if (situation == u"malformed machine id") {
            QFile id(path(QStringLiteral("machine-id")));
            QVERIFY(id.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The length is right, but the last character, g, is not a hexadecimal digit.
            id.write("0123456789abcdef0123456789abcdeg\n");
        }
        // Taken after the row's own changes, so a row without a launch can show that its value was
        // left as it was.
        const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");

        const SessionBusLaunch launch(setup);
        QCOMPARE(launch.started(), launches);
        QCOMPARE(launch.wait(10s), launches);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), launches ? QByteArray(kAddress) : before);
        // The log proves both sides: the exact arguments after a launch, and no run of the script
        // at all otherwise.
        QCOMPARE(launcherLog(), launches
                                    ? QStringLiteral("--autolaunch=%1 --binary-syntax --close-stderr").arg(kMachineId)
                                    : QString());
    }

    // What libdbus does with the same answer: nothing of it reaches the
    // environment, where "autolaunch:" (its own default) stays.
    void keepsLibdbusDefaultOnABadAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        // The address itself is well formed here; the exit code 1 alone must make the answer count
        // for nothing.
        QTest::newRow("failed") << QStringLiteral("printf '%s\\000' '%1'; exit 1").arg(kAddress);
        QTest::newRow("no terminator") << QStringLiteral("printf '%s' '%1'").arg(kAddress);
        QTest::newRow("empty") << QStringLiteral("printf '\\000'");
        QTest::newRow("not an address") << QStringLiteral("printf 'no bus here\\000'");
        // $$ is the shell's own process id, so the launcher dies from a signal without having
        // answered.
        QTest::newRow("killed") << QStringLiteral("kill -9 $$");
    }

    void keepsLibdbusDefaultOnABadAnswer()
    {
        QFETCH(QString, answer);
        const SessionBusLaunch launch(fakeLauncher(answer));
        QVERIFY(launch.started());
        QVERIFY(!launch.wait(10s));
        // init() removed the variable, so this value was put there by the launch itself and is
        // still there after the failed wait.
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("autolaunch:"));
    }

    void missingLauncherLeavesTheEnvironmentAlone()
    {
        auto setup = fakeLauncher(QString());
        // When the launcher cannot be started at all, not even "autolaunch:" is set, unlike after
        // a bad answer.
        setup.launcher = path(QStringLiteral("no-such-launcher")).toStdString();
        const SessionBusLaunch launch(setup);
        QVERIFY(!launch.started());
        QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    }

    // The bus daemon outlives the program: it must not keep its files open.
    void launcherInheritsNoDescriptors()
    {
        const int open = ::open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
        // Numbers 0 to 2 are the standard streams, which a child may have in any case, so they
        // would prove nothing.
        QVERIFY(open > 2);
        // The shell looks for the number among its own open descriptors. It appends with >>
        // because the script's first line has already written the arguments to the same log.
        const auto setup = fakeLauncher(
            QStringLiteral("[ -e /proc/$$/fd/%1 ] && echo leaked >> \"$FAKE_LAUNCHER_LOG\"; printf '%s\\000' '%2'")
                .arg(open)
                .arg(kAddress));
        const SessionBusLaunch launch(setup);
        const bool ok = launch.wait(10s);
        // Closed before the checks, because a failed check returns at once and would leave the
        // descriptor open for later cases.
        close(open);
        QVERIFY(ok);
        QVERIFY2(!launcherLog().contains(u"leaked"_qs), qPrintable(launcherLog()));
    }

    // The start waits a bounded time; a slow launch still lands later.
    void waitIsBounded()
    {
        const SessionBusLaunch launch(fakeLauncher(QStringLiteral("sleep 1; printf '%s\\000' '%1'").arg(kAddress)));
        QVERIFY(!launch.wait(20ms));
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("autolaunch:"));
        // A wait that timed out does not give up the launch: a second call on the same object
        // still gets the answer after the script's one second of sleep.
        QVERIFY(launch.wait(10s));
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray(kAddress));
    }
};

QTEST_GUILESS_MAIN(tst_SessionBusLaunch)
#include "tst_session_bus_launch.moc"
