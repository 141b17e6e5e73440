// The program as a reminder's unit starts it, with the session in a real
// keyring (with-keyring.sh gives the test one of its own, on a bus of its
// own), its server a local one, and the unit run as the code writes it.

#include "data/session/SessionStore.h"
#include "features/employee/reminders/ReminderOwner.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/KeychainStorage.h"
#include "platform/linux/SystemdUserTimers.h"

#include "AsyncTest.h"
#include "FakeSystemctl.h"
#include "ReminderStandIns.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const Account kAsha{u"e1"_s, u"EMP001"_s, u"Asha Rao"_s, Role::employee, u"Site"_s};
const QString kBheem = u"e2@http://192.168.1.20:8080"_s;

QString skipReason()
{
    const QByteArray unavailable = qgetenv("VUV_KEYRING_UNAVAILABLE");
    if (!unavailable.isEmpty())
        return QString::fromLocal8Bit(unavailable);
    // Outside the wrapper this would change the keyring of whoever runs it.
    if (qgetenv("VUV_KEYRING_SANDBOX") != "1")
        return u"run through with-keyring.sh, which gives the test a keyring of its own"_s;
    auto *bus = QDBusConnection::sessionBus().interface();
    // The daemon the wrapper started may still be taking its name.
    const QDeadlineTimer deadline(10000);
    while (bus && !bus->isServiceRegistered(u"org.freedesktop.secrets"_s) && !deadline.hasExpired())
        QTest::qWait(50);
    if (!bus || !bus->isServiceRegistered(u"org.freedesktop.secrets"_s))
        return u"no Secret Service on the session bus"_s;
    if (QStandardPaths::findExecutable(u"dbus-monitor"_s).isEmpty())
        return u"dbus-monitor is not installed"_s;
    return {};
}

QDBusMessage callSecretService(const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                                                       u"org.freedesktop.Secret.Service"_s, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

// The keychain as the program reads it (its name and data folder).
KeychainStorage programKeychain()
{
    return KeychainStorage(
        u"Vozivida"_s, KeychainStorage::kDefaultLimit,
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"keyring-entries"_s));
}

// What asks the person to unlock the keyring, as the bus carries it: an
// Unlock of the Secret Service, and any call to a prompt object. A marker
// call of the same kind, sent by the test, shows that the watch is on and
// that everything before it has been printed.
class PromptWatch
{
public:
    bool start()
    {
        m_monitor.start(u"dbus-monitor"_s,
                        {u"--session"_s,
                         u"type='method_call',interface='org.freedesktop.Secret.Service',member='Unlock'"_s,
                         u"type='method_call',interface='org.freedesktop.Secret.Prompt'"_s});
        return m_monitor.waitForStarted() && mark(u"/vuv/watching"_s);
    }
    ~PromptWatch()
    {
        m_monitor.kill();
        m_monitor.waitForFinished(5000);
    }
    // The calls seen since start(), the markers left out.
    QStringList calls()
    {
        if (!mark(u"/vuv/done"_s))
            return {u"the watch saw not even its own marker"_s};
        QStringList seen;
        for (const QString &line : QString::fromUtf8(m_output).split(u'\n')) {
            if (line.startsWith(u"method call") && !line.contains(u"path=/vuv/"))
                seen << line;
        }
        return seen;
    }

private:
    bool mark(const QString &path)
    {
        // From a connection of its own: Qt hands a call to itself over
        // without the bus.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"vuv-prompt-marker"_s);
        QDBusMessage marker = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(), path,
                                                             u"org.freedesktop.Secret.Prompt"_s, u"Prompt"_s);
        marker << QString();
        marker.setAutoStartService(false);
        // Sent again until seen: the monitor takes a moment to start watching.
        const QDeadlineTimer deadline(10000);
        for (int turn = 0; !m_output.contains(("path=" + path).toUtf8()) && !deadline.hasExpired(); ++turn) {
            if (turn % 10 == 0)
                bus.call(marker, QDBus::NoBlock);
            m_monitor.waitForReadyRead(100);
            m_output += m_monitor.readAllStandardOutput();
        }
        return m_output.contains(("path=" + path).toUtf8());
    }

    QProcess m_monitor;
    QByteArray m_output;
};

} // namespace

class tst_ReminderKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void theUnitAsWrittenAsksTheServer_data();
    void theUnitAsWrittenAsksTheServer();
    // Last: it leaves the keyring locked, and nothing here can unlock it again.
    void aLockedKeyringAsksNobody();

private:
    // Saves Asha's session for `server`, writes her week's units (7000 due
    // now) and one of another employee's, and runs 7000's unit as the
    // manager would. Posted or not, the run is over when this returns.
    void runReminder(const QUrl &server, bool lockFirst);

    FakeNotificationServer m_notifications;
    std::unique_ptr<FakeSystemctl> m_systemctl;
    QString m_unitFolder;
    QString m_reason; // why a run failed, for the caller's check
    bool m_ended = false;
    int m_exitCode = -1;
    QStringList m_promptCalls;
};

void tst_ReminderKeyring::initTestCase()
{
    if (const QString reason = skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // Named as the program names itself, so that the keychain's note and the
    // units' folder are the ones it uses.
    QCoreApplication::setApplicationName(u"Vozivida"_s);
    QCoreApplication::setOrganizationName(u"Vozivida"_s);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerVirtualObject(FreedesktopNotifications::path, &m_notifications));
    QVERIFY(bus.registerService(FreedesktopNotifications::service));
    m_unitFolder = SystemdUserTimers::defaultUnitFolder();
}

void tst_ReminderKeyring::cleanupTestCase()
{
    QDBusConnection::sessionBus().unregisterService(FreedesktopNotifications::service);
    QDBusConnection::sessionBus().unregisterObject(FreedesktopNotifications::path);
}

void tst_ReminderKeyring::init()
{
    m_notifications.notified.clear();
    m_systemctl = std::make_unique<FakeSystemctl>();
    QDir(m_unitFolder).removeRecursively();
    m_reason.clear();
    m_ended = false;
    m_exitCode = -1;
    m_promptCalls.clear();
}

void tst_ReminderKeyring::runReminder(const QUrl &server, bool lockFirst)
{
    KeychainStorage keychain = programKeychain();
    SessionStore store(keychain);
    vuv::test::await(store.saveServer(server.toString()));
    vuv::test::await(store.saveSession(u"tok-1"_s, kAsha, false));
    const QString owner = employee::reminderOwner(vuv::test::await(store.load())).value_or(QString());
    QVERIFY(!owner.isEmpty());

    SystemdUserTimers timers(QStringLiteral(VUV_PROGRAM), m_unitFolder, m_systemctl->program());
    const QDateTime now = QDateTime::currentDateTime();
    QMap<int, SystemdUserTimers::Reminder> week;
    for (int k = 0; k < 2; ++k)
        week.insert(7000 + k, {now.addDays(k), u"Time to file today's DPR"_s, u"It takes about two minutes."_s, owner});
    week.insert(7002, {now.addDays(2), u"Time to file today's DPR"_s, u"It takes about two minutes."_s, kBheem});
    QVERIFY(vuv::test::await(timers.apply(week.keys(), week)));
    QFile unitFile(QDir(m_unitFolder).filePath(u"vozivida-reminder-7000.service"_s));
    QVERIFY(unitFile.open(QIODevice::ReadOnly));
    const QString unit = QString::fromUtf8(unitFile.readAll());

    if (lockFirst) {
        // Locking asks nobody; unlocking would.
        const QDBusMessage alias = callSecretService(u"ReadAlias"_s, {u"default"_s});
        QCOMPARE(alias.type(), QDBusMessage::ReplyMessage);
        const QDBusObjectPath collection = alias.arguments().value(0).value<QDBusObjectPath>();
        QCOMPARE(callSecretService(u"Lock"_s, {QVariant::fromValue(QList<QDBusObjectPath>{collection})}).type(),
                 QDBusMessage::ReplyMessage);
    }

    PromptWatch prompts;
    QVERIFY2(prompts.start(), "dbus-monitor does not watch the bus");
    UserManagerStandIn manager;
    manager.journal = QDir(m_unitFolder).filePath(u"journal"_s);
    // The manager's own systemctl is the test's.
    manager.environment.insert(u"PATH"_s, QFileInfo(m_systemctl->program()).absolutePath() + u':' +
                                              manager.environment.value(u"PATH"_s));
    QProcess reminder;
    const auto stop = qScopeGuard([&reminder, &manager] {
        manager.end();
        reminder.waitForFinished(5000);
    });
    manager.start(reminder, unit);
    QVERIFY(reminder.waitForStarted());
    // Either it shows the reminder or it ends without: whichever comes
    // first settles the run, and the bound only catches one that hangs.
    const QString outcome = waitWhileRunning(
        reminder, [this] { return !m_notifications.notified.isEmpty(); }, 20000, u"the reminder"_s, manager.journal);
    if (!m_notifications.notified.isEmpty()) {
        QDBusMessage closed = QDBusMessage::createSignal(FreedesktopNotifications::path,
                                                         FreedesktopNotifications::service, u"NotificationClosed"_s);
        closed << m_notifications.nextId - 1 << 2u;
        QDBusConnection::sessionBus().send(closed);
    } else if (reminder.state() != QProcess::NotRunning) {
        m_reason = outcome;
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(reminder.state() == QProcess::NotRunning, "the reminder goes on after it closed", 20000);
    m_ended = true;
    m_exitCode = reminder.exitCode();
    m_promptCalls = prompts.calls();
}

void tst_ReminderKeyring::theUnitAsWrittenAsksTheServer_data()
{
    QTest::addColumn<int>("status"); // how the server answers "/api/me"; 0: it cannot be reached
    QTest::addColumn<bool>("shown");

    QTest::newRow("the server knows the session") << 200 << true;
    QTest::newRow("the server ended the session") << 401 << false;
    QTest::newRow("the server cannot be reached") << 0 << true;
}

void tst_ReminderKeyring::theUnitAsWrittenAsksTheServer()
{
    QFETCH(int, status);
    QFETCH(bool, shown);
    TestServer server;
    QUrl address = server.url();
    if (status == 0)
        address.setPort(TestServer::unusedPort());
    server.on("GET", "/api/me",
              status == 200 ? Reply::json(200, QJsonObject{{"account", kAsha.toJson()}, {"mustChangePassword", false}})
                            : Reply::json(status, QJsonObject{{"error", u"Session expired"_s}}));
    runReminder(address, false);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_ended, qPrintable(m_reason));
    QCOMPARE(m_exitCode, 0);
    QCOMPARE(m_notifications.notified.size(), shown ? 1 : 0);
    if (shown)
        QCOMPARE(m_notifications.notified.first().value(3).toString(), u"Time to file today's DPR"_s);
    if (status != 0) {
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.last().header("authorization"), QByteArray("Bearer tok-1"));
    }
    // Her units go with a session the server ended; the other employee's stay.
    const QStringList others{u"vozivida-reminder-7002.service"_s, u"vozivida-reminder-7002.timer"_s};
    const QStringList hers{u"vozivida-reminder-7000.service"_s, u"vozivida-reminder-7000.timer"_s,
                           u"vozivida-reminder-7001.service"_s, u"vozivida-reminder-7001.timer"_s};
    QCOMPARE(QDir(m_unitFolder).entryList({u"vozivida-reminder-*"_s}, QDir::Files, QDir::Name),
             shown ? hers + others : others);
    QVERIFY2(m_promptCalls.isEmpty(), qPrintable(u"asked to unlock the keyring:\n"_s + m_promptCalls.join(u'\n')));
}

void tst_ReminderKeyring::aLockedKeyringAsksNobody()
{
    // The session cannot be read without the person: the reminder is shown
    // as written, nobody is asked, and the server is not asked either.
    TestServer server;
    runReminder(server.url(), true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_ended, qPrintable(m_reason));
    QVERIFY2(m_promptCalls.isEmpty(), qPrintable(u"asked to unlock the keyring:\n"_s + m_promptCalls.join(u'\n')));
    QCOMPARE(m_exitCode, 0);
    QCOMPARE(m_notifications.notified.size(), 1);
    QCOMPARE(m_notifications.notified.first().value(4).toString(), u"It takes about two minutes."_s);
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(QDir(m_unitFolder).entryList({u"vozivida-reminder-*.timer"_s}, QDir::Files, QDir::Name),
             (QStringList{u"vozivida-reminder-7000.timer"_s, u"vozivida-reminder-7001.timer"_s,
                          u"vozivida-reminder-7002.timer"_s}));
}

QTEST_GUILESS_MAIN(tst_ReminderKeyring)
#include "tst_reminder_keyring.moc"
