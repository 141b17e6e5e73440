/*
 * Checks desktop reminders against a private D-Bus daemon: scheduled in the process, handed to
 * systemd user timers, and shown by the short-lived process such a timer starts. The code under
 * test uses one bus connection and the fake notification server another, so calls and signals
 * cross a real bus. The daemon starts once; a new fake is exported before a test, which claims the
 * service name itself if it wants a server. Most timing runs on a FakeClock, but the last three
 * tests start the built program in real time. The fake answers from this process, so waiting for a
 * call must keep the event loop turning.
 */
#include "data/api/HttpClient.h"
#include "data/session/SessionStore.h"
#include "features/employee/reminders/ReminderOwner.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/ReminderPost.h"
#include "platform/linux/SystemdUserTimers.h"

#include "AsyncTest.h"
#include "FakeClock.h"
#include "MemorySecureStorage.h"
#include "ReminderStandIns.h"
#include "TestServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <signal.h>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kInterface = u"org.freedesktop.Notifications"_s;

// A systemctl that logs its calls and succeeds, or fails when told.
struct FakeSystemctl
{
    // Holds the script, its log and the unit files, and deletes them with this object, so it has
    // to outlive the timers that use its paths.
    QTemporaryDir dir;
    QString program() const { return dir.filePath(u"systemctl"_s); }
    QString units() const { return dir.filePath(u"units"_s); }

    // The status becomes the script's exit code: with 0 each call succeeds, with 1 each call
    // fails. Either way the script first appends its arguments to the log.
    explicit FakeSystemctl(int status)
    {
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write(
            QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1/log'\nexit %2\n").arg(dir.path()).arg(status).toUtf8());
        // Closed before anything runs it: Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Sorted by name, so a test can compare with a list written in id order. A units folder that
    // does not exist yet gives an empty list.
    QStringList timers() const { return QDir(units()).entryList({u"*.timer"_s}, QDir::Files, QDir::Name); }
};

// The appId serves several checks: it is the icon and desktop entry of a notification, the bus
// name of the running program, and the source of its object path. The last value is a path with no
// program behind it; tests that need the real program use VUV_PROGRAM.
const ReminderPost::Identity kIdentity{u"org.vozivida.Vozivida"_s, u"Vozivida"_s, u"/nonexistent/vozivida"_s};

} // namespace

class tst_Notifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void permission_data();
    void permission();
    void notifiesAtTheDueTime();
    void cancelledBeforeItsTime();
    void wallClockJumps_data();
    void wallClockJumps();
    void clickDeliversThePayload();
    void handedToTheUserManager();
    void keptInProcessWithoutAUserManager();
    void reminderStartShowsItAndEnds();
    void reminderStartClickOpensTheRunningProgram();
    void reminderStartOfAnotherDay();
    void reminderStartForWhomItWasWritten_data();
    void reminderStartForWhomItWasWritten();
    void reminderStartAsksTheServer_data();
    void reminderStartAsksTheServer();
    void reminderStartArguments_data();
    void reminderStartArguments();
    void programStartedByATimer();
    void clickOpensTheProgramUnderTheUnit_data();
    void clickOpensTheProgramUnderTheUnit();
    void openWhileAnotherStartsHandsOver();

private:
    void emitSignal(const QString &name, const QVariantList &args);
    // Looks up the connection by the name it was opened under in initTestCase(); it does not open
    // one.
    QDBusConnection clientBus() const { return QDBusConnection(u"vuv-notify-client"_s); }
    // Connected between init() and cleanup() only, since it is opened and dropped around each
    // test.
    QDBusConnection serviceBus() const { return QDBusConnection(u"vuv-notify-service"_s); }
    // Kept apart from init() so that a test can also run with no notification server on the bus.
    void startServer();

    QProcess m_daemon;
    // Also passed to child processes as DBUS_SESSION_BUS_ADDRESS, so that they meet the fake
    // server instead of the desktop's own.
    QString m_address;
    // Registered on the service connection as a plain pointer, which does not keep it alive: the
    // connection has to go before this is reset.
    std::unique_ptr<FakeNotificationServer> m_fake;
};

// A skip or a failure here keeps the test functions from running, so they can rely on m_address
// and the client connection.
void tst_Notifications::initTestCase()
{
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // With --nofork the daemon stays the very process m_daemon started, so terminate() reaches it
    // later. The address goes to descriptor 1, its standard output, where readLine() picks it up.
    m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(m_daemon.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    // The line ends in a newline, which must not become part of the address.
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QVERIFY(QDBusConnection::connectToBus(m_address, u"vuv-notify-client"_s).isConnected());
}

void tst_Notifications::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"vuv-notify-client"_s);
    // The daemon may not be running, for instance when set-up was skipped because it is not
    // installed.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

// A new fake for each test means empty records and ids counting from 41 again, which is why the
// tests send their signals for 41 and then 42. The object is exported here, but its service name
// stays unclaimed until startServer().
void tst_Notifications::init()
{
    m_fake = std::make_unique<FakeNotificationServer>();
    QVERIFY(QDBusConnection::connectToBus(m_address, u"vuv-notify-service"_s).isConnected());
    QVERIFY(serviceBus().registerVirtualObject(FreedesktopNotifications::path, m_fake.get()));
}

void tst_Notifications::cleanup()
{
    // Disconnecting comes first because the connection still refers to the fake. It also gives up
    // the names the test claimed, so the next test begins without a server.
    QDBusConnection::disconnectFromBus(u"vuv-notify-service"_s);
    m_fake.reset();
}

void tst_Notifications::startServer()
{
    QVERIFY(serviceBus().registerService(FreedesktopNotifications::service));
}

void tst_Notifications::permission_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("a server answers") << true;
    QTest::newRow("no server") << false;
}

// Permission here means that a server can be reached: the answer has to equal whether the service
// name was claimed.
void tst_Notifications::permission()
{
    QFETCH(bool, server);
    if (server)
        startServer();
    FreedesktopNotifications notifications(clientBus());
    QCOMPARE(vuv::test::await(notifications.requestPermission()), server);
}

void tst_Notifications::notifiesAtTheDueTime()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    notifications.setDesktopEntry(kIdentity.appId);
    // Due at 17:00 plus 90 minutes, 18:30. The clock goes to 18:29, where nothing may have been
    // sent, and then one minute further, where the reminder is due.
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"Time to file today's DPR"_s,
                           u"It takes about two minutes."_s, u"today"_s, QString());
    clock.advance(89 * 60 * 1000);
    // Gives a call that was sent too early the chance to reach the fake before the check that
    // there is none.
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());
    clock.advance(60 * 1000);
    QTRY_COMPARE(m_fake->notified.size(), 1);
    const QVariantList args = m_fake->notified.first();
    QCOMPARE(args.value(0).toString(), u"Vozivida"_s);
    // The second argument of Notify is the id of a notification to replace; 0 asks for a new one.
    QCOMPARE(args.value(1).toUInt(), 0u);
    // The program's icon and desktop entry, as on a reminder a timer shows.
    QCOMPARE(args.value(2).toString(), kIdentity.appId);
    // The hints are a nested map, which arrives as a QDBusArgument and has to be unpacked with
    // qdbus_cast.
    QCOMPARE(qdbus_cast<QVariantMap>(args.value(6)).value(u"desktop-entry"_s).toString(), kIdentity.appId);
    QCOMPARE(args.value(3).toString(), u"Time to file today's DPR"_s);
    QCOMPARE(args.value(4).toString(), u"It takes about two minutes."_s);
    // Actions come as pairs of key and label. The key "default" is the one a server reports when
    // the notification itself is clicked.
    QCOMPARE(args.value(5).toStringList(), (QStringList{u"default"_s, u"Open"_s}));
    QVERIFY(notifications.pendingIds().isEmpty());
    // Once nothing is pending, no timer may go on running, not even one that repeats to check the
    // wall clock.
    QCOMPARE(clock.activeTimerCount(), 0);
}

// One reminder is cancelled a minute before it is due and the other stays for tomorrow, so the
// test shows both that the cancelled one is not sent and that cancelling touches no other id.
void tst_Notifications::cancelledBeforeItsTime()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    notifications.schedule(7000, clock.now().addSecs(60), u"t"_s, u"b"_s, u"today"_s, QString());
    notifications.schedule(7001, clock.now().addDays(1), u"t"_s, u"b"_s, u"today"_s, QString());
    notifications.cancel(7000);
    clock.advance(5 * 60 * 1000);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());
    QCOMPARE(notifications.pendingIds(), QList<int>{7001});
}

void tst_Notifications::wallClockJumps_data()
{
    QTest::addColumn<QDateTime>("wokeAt");
    QTest::addColumn<int>("sent");

    // Due at 18:30 on 10 March; the machine slept through it.
    QTest::newRow("woke the same evening") << QDateTime(QDate(2025, 3, 10), QTime(20, 15)) << 1;
    // 07:00 on 11 March is past the due time as well, but on another day: a reminder about today's
    // report would be wrong by then, so it is dropped.
    QTest::newRow("woke the next morning") << QDateTime(QDate(2025, 3, 11), QTime(7, 0)) << 0;
}

// A reminder slept through is sent late on the same day and dropped on a later one. In both cases
// it must leave the pending list, or the next check would take it up again.
void tst_Notifications::wallClockJumps()
{
    QFETCH(QDateTime, wokeAt);
    QFETCH(int, sent);
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    notifications.schedule(7000, QDateTime(QDate(2025, 3, 10), QTime(18, 30)), u"t"_s, u"b"_s, u"today"_s, QString());
    // Asleep: the wall clock moves, the timers do not.
    clock.setNow(wokeAt);
    // The repeated check compares the due time with the wall clock, which is how the jump is
    // noticed. The second round shows that a reminder already sent is not sent twice.
    clock.advance(FreedesktopNotifications::checkIntervalMs);
    clock.advance(FreedesktopNotifications::checkIntervalMs);
    // Waiting makes sense only where a notification is expected: with 0 the comparison would hold
    // at once and prove nothing. The count is compared again below, after another turn of the
    // loop.
    if (sent)
        QTRY_COMPARE(m_fake->notified.size(), sent);
    QCoreApplication::processEvents();
    QCOMPARE(m_fake->notified.size(), sent);
    QVERIFY(notifications.pendingIds().isEmpty());
}

void tst_Notifications::clickDeliversThePayload()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    QSignalSpy taps(&notifications, &LocalNotifications::tapped);
    notifications.schedule(7000, clock.now(), u"t"_s, u"b"_s, u"today"_s, QString());
    QTRY_COMPARE(m_fake->notified.size(), 1);

    // Hides the member function of the same name and sends the same signal.
    const auto emitSignal = [this](const QString &name, const QVariantList &args) {
        QDBusMessage signal = QDBusMessage::createSignal(FreedesktopNotifications::path, kInterface, name);
        signal.setArguments(args);
        serviceBus().send(signal);
    };
    // Another action, another program's notification: nothing.
    emitSignal(u"ActionInvoked"_s, {41u, u"snooze"_s});
    // The fake gave out 41, so 99 belongs to somebody else even though the action key matches.
    emitSignal(u"ActionInvoked"_s, {99u, u"default"_s});
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    // The signals arrive in the order sent, so by the time the third one counts, the first two
    // have been passed over.
    QTRY_COMPARE(taps.size(), 1);
    QCOMPARE(taps.first().first().toString(), u"today"_s);
    // Closed: a late click is no longer ours. The bus keeps the order, so
    // once the next notification's click has arrived the late one has too.
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    notifications.schedule(7001, clock.now(), u"t"_s, u"b"_s, u"second"_s, QString());
    QTRY_COMPARE(m_fake->notified.size(), 2);
    emitSignal(u"ActionInvoked"_s, {42u, u"default"_s});
    QTRY_COMPARE(taps.size(), 2);
    // Checks the payload as well as the count: had the late click on 41 been counted, the second
    // tap could have been "today" again.
    QCOMPARE(taps.last().first().toString(), u"second"_s);
}

// Sends from the connection that owns the service name, as a real server would, with the id first
// and then the action key or the reason for closing.
void tst_Notifications::emitSignal(const QString &name, const QVariantList &args)
{
    QDBusMessage signal = QDBusMessage::createSignal(FreedesktopNotifications::path, kInterface, name);
    signal.setArguments(args);
    serviceBus().send(signal);
}

// With a working systemctl the reminders become timer units and this process lets go of them,
// since keeping them too would show each one twice.
void tst_Notifications::handedToTheUserManager()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FakeSystemctl systemctl(0);
    FreedesktopNotifications notifications(clientBus());
    notifications.outlive(
        std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program()));
    // Attached before the first change, so that the count of batches is complete.
    QSignalSpy settled(&notifications, &FreedesktopNotifications::settled);
    // A run: all seven cancelled, then its reminders.
    for (int id = 7000; id < 7007; ++id)
        notifications.cancel(id);
    // 7000 was cancelled just above and is scheduled again before the loop turns. The later call
    // has to win: its timer is among the two expected.
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"t"_s, u"b"_s, u"today"_s, QString());
    notifications.schedule(7001, clock.now().addDays(1), u"t"_s, u"b"_s, u"today"_s, QString());
    QTRY_VERIFY(notifications.isSettled());
    QCOMPARE(settled.size(), 1); // one batch for the whole run
    QCOMPARE(systemctl.timers(), (QStringList{u"vozivida-reminder-7000.timer"_s, u"vozivida-reminder-7001.timer"_s}));
    QCOMPARE(notifications.outlivingIds().size(), 2);
    QVERIFY(notifications.remindsWhileClosed());
    // The manager shows them now, not this process.
    QVERIFY(notifications.pendingIds().isEmpty());
    // Two hours lead to 19:00, past the 18:30 of the first reminder, so an in-process copy would
    // have shown by now.
    clock.advance(2 * 3600 * 1000);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());

    // Signing out or switching reminders off cancels them: the timers go.
    for (int id = 7000; id < 7007; ++id)
        notifications.cancel(id);
    // The second batch consists of cancellations alone, and it still has to reach the unit files.
    QTRY_COMPARE(settled.size(), 2);
    QVERIFY(systemctl.timers().isEmpty());
    QVERIFY(notifications.outlivingIds().isEmpty());
}

// When systemctl fails, the reminder stays with this process, which can show it only while it
// runs. The change is announced so that the interface can say so.
void tst_Notifications::keptInProcessWithoutAUserManager()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FakeSystemctl systemctl(1);
    FreedesktopNotifications notifications(clientBus());
    notifications.outlive(
        std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program()));
    QSignalSpy settled(&notifications, &FreedesktopNotifications::settled);
    QSignalSpy told(&notifications, &LocalNotifications::remindsWhileClosedChanged);
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"t"_s, u"b"_s, u"today"_s, QString());
    // A failed hand-over settles too; otherwise whoever waits for the signal would wait for ever.
    QTRY_COMPARE(settled.size(), 1);
    // No unit file may stay behind, as the same reminder is now pending in the process.
    QVERIFY(systemctl.timers().isEmpty());
    QCOMPARE(notifications.pendingIds(), QList<int>{7000});
    // What Me says beside the reminder time.
    QVERIFY(!notifications.remindsWhileClosed());
    QCOMPARE(told.size(), 1);
    clock.advance(90 * 60 * 1000);
    QTRY_COMPARE(m_fake->notified.size(), 1);
}

// The life of a reminder's own process: show the notification, stay while it is open because a
// click must still be answered, and finish with 0 once it closes.
void tst_Notifications::reminderStartShowsItAndEnds()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    // The last field names the employee the reminder was written for; empty, as here, it names
    // nobody.
    post.start({7000, clock.now(), u"Time to file today's DPR"_s, u"Keep your 3-day streak going."_s, {}});
    QTRY_COMPARE(m_fake->notified.size(), 1);
    const QVariantList args = m_fake->notified.first();
    QCOMPARE(args.value(0).toString(), u"Vozivida"_s);
    QCOMPARE(args.value(3).toString(), u"Time to file today's DPR"_s);
    QCOMPARE(args.value(4).toString(), u"Keep your 3-day streak going."_s);
    QCOMPARE(args.value(5).toStringList(), (QStringList{u"default"_s, u"Open"_s}));
    QCOMPARE(args.value(2).toString(), kIdentity.appId);
    QCOMPARE(qdbus_cast<QVariantMap>(args.value(6)).value(u"desktop-entry"_s).toString(), kIdentity.appId);
    QCoreApplication::processEvents();
    QVERIFY(finished.isEmpty());
    // Another program's notification closing is not ours.
    emitSignal(u"NotificationClosed"_s, {99u, 2u});
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 0);
    // Closed without a click, so no program was asked to open.
    QVERIFY(m_fake->activated.isEmpty());
}

// A click while the program runs is passed on over the bus. The fake plays both sides here: the
// notification server at one object path and the running program at another.
void tst_Notifications::reminderStartClickOpensTheRunningProgram()
{
    startServer();
    // The running program answers under the application id.
    QVERIFY(serviceBus().registerVirtualObject(ReminderPost::objectPath(kIdentity.appId), m_fake.get()));
    // Owning the application id on the bus is what marks the program as running.
    QVERIFY(serviceBus().registerService(kIdentity.appId));
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, clock.now(), u"t"_s, u"b"_s, {}});
    QTRY_COMPARE(m_fake->notified.size(), 1);
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    // The close follows the click at once. The post must still deliver the click before it reports
    // that it finished, which the count of activations below checks.
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(m_fake->activated.size(), 1);
    // The first argument of ActivateAction is the name of the action, here the one that opens
    // Today.
    QCOMPARE(m_fake->activated.first().value(0).toString(), u"today"_s);
    QVERIFY(serviceBus().unregisterService(kIdentity.appId));
}

// At 08:00 on 11 March a reminder due at 18:30 on 10 March is a day old: the post finishes without
// showing it.
void tst_Notifications::reminderStartOfAnotherDay()
{
    startServer();
    // Due at 18:30 yesterday; the machine was off, the timer elapses on boot.
    FakeClock clock(QDateTime(QDate(2025, 3, 11), QTime(8, 0)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, QDateTime(QDate(2025, 3, 10), QTime(18, 30)), u"t"_s, u"b"_s, {}});
    QTRY_COMPARE(finished.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());
}

void tst_Notifications::reminderStartForWhomItWasWritten_data()
{
    QTest::addColumn<QString>("writtenFor");
    QTest::addColumn<bool>("known");
    // Together with "known" this is the answer of the owner check: not known means it could not
    // tell, while known and empty means that nobody who gets reminders is signed in.
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("timersKept");

    // An owner is the employee's id joined to the server's address, because the same id on two
    // servers means two different people.
    const QString asha = u"e1@http://192.168.1.20:8080"_s;
    const QString bheem = u"e2@http://192.168.1.20:8080"_s;
    QTest::newRow("the employee it was written for") << asha << true << asha << true << true;
    QTest::newRow("another employee") << asha << true << bheem << false << false;
    QTest::newRow("the same id on another server") << asha << true << u"e1@http://10.0.0.5"_s << false << false;
    // Signed out, signed out by the server, a staff account, a damaged session.
    QTest::newRow("nobody who gets reminders") << asha << true << QString() << false << false;
    // The keyring is locked or did not answer: shown, and the week's timers stay.
    QTest::newRow("cannot be told") << asha << false << QString() << true << true;
    // With no name in the timer there is nothing to compare, so whoever is signed in sees it.
    QTest::newRow("a timer that names nobody") << QString() << true << bheem << true << true;
}

// Before showing, the post compares the name in the timer with the owner check. For a timer of e1
// while e2 is signed in, nothing is shown and 7000 and 7001 are removed, while 7002, written for
// e2, and 7003, which names nobody, stay.
void tst_Notifications::reminderStartForWhomItWasWritten()
{
    QFETCH(QString, writtenFor);
    QFETCH(bool, known);
    QFETCH(QString, signedIn);
    QFETCH(bool, shown);
    QFETCH(bool, timersKept);
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    FakeSystemctl systemctl(0);
    // Shared, because the post gets the same timers and removes from them those of an owner who is
    // gone.
    auto timers = std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    QMap<int, SystemdUserTimers::Reminder> week;
    for (int k = 0; k < 2; ++k)
        week.insert(7000 + k, {clock.now().addDays(k), u"t"_s, u"b"_s, writtenFor});
    // Written meanwhile for the employee signed in now (whose sign-in
    // replaced this week's reminders while this one's timer elapsed), and
    // one of a run that named nobody: never this reminder's to remove.
    week.insert(7002, {clock.now().addDays(2), u"t"_s, u"b"_s, u"e2@http://192.168.1.20:8080"_s});
    week.insert(7003, {clock.now().addDays(3), u"t"_s, u"b"_s, QString()});
    // The units are really written before the post starts, so that what is missing afterwards was
    // removed by the post.
    QVERIFY(vuv::test::await(timers->apply(week.keys(), week)));

    ReminderPost post(clientBus(), kIdentity);
    post.setOwnerCheck(
        [known, signedIn]() -> QCoro::Task<std::optional<QString>> {
            // An empty optional says "cannot tell", an empty string says "nobody". Mixing them up
            // would delete the timers of an employee whose keyring is merely locked.
            co_return known ? std::optional<QString>(signedIn) : std::nullopt;
        },
        timers);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, clock.now(), u"Time to file today's DPR"_s, u"b"_s, writtenFor});
    // Shown, or over without: whichever comes first says which it was.
    QTRY_VERIFY2(!m_fake->notified.isEmpty() || !finished.isEmpty(), "the reminder neither shows nor ends");
    QCOMPARE(m_fake->notified.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(m_fake->notified.first().value(3).toString(), u"Time to file today's DPR"_s);
        // A shown reminder ends only when its notification closes, so the test has to close it;
        // one that is not shown ends by itself.
        emitSignal(u"NotificationClosed"_s, {41u, 2u});
    }
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 0);
    // Compared again after the end, in case a notification was sent after the first look.
    QCOMPARE(m_fake->notified.size(), shown ? 1 : 0);
    const QStringList others{u"vozivida-reminder-7002.timer"_s, u"vozivida-reminder-7003.timer"_s};
    const QStringList hers{u"vozivida-reminder-7000.timer"_s, u"vozivida-reminder-7001.timer"_s};
    // The ids of the first list come before those of the second, so joining them gives the sorted
    // order that timers() returns.
    QCOMPARE(systemctl.timers(), timersKept ? hers + others : others);
}

// Only a clear answer withholds the reminder: a 401, or a session that must first change its
// password. No connection, a 503 or silence past the limit leave the question open, and then the
// reminder is shown.
void tst_Notifications::reminderStartAsksTheServer_data()
{
    QTest::addColumn<int>("status"); // how the server answers "/api/me"; 0: it cannot be reached
    QTest::addColumn<bool>("mustChange");
    QTest::addColumn<bool>("late"); // the answer comes only after the reminder's limit
    QTest::addColumn<bool>("shown");

    QTest::newRow("the server knows the session") << 200 << false << false << true;
    // Signed out elsewhere, or the password changed: nobody's reminders.
    QTest::newRow("the server ended the session") << 401 << false << false << false;
    QTest::newRow("the server cannot be reached") << 0 << false << false << true;
    QTest::newRow("the server is down for a while") << 503 << false << false << true;
    // The reminder does not wait for ever, nor take silence for a refusal.
    QTest::newRow("the server answers too late") << 401 << false << true << true;
    // The next start asks for a new password before anything else.
    QTest::newRow("a new password is wanted first") << 200 << true << false << false;
}

void tst_Notifications::reminderStartAsksTheServer()
{
    // The reminder's own check, as its process makes it: the session the
    // keychain holds, and what its server says of it.
    QFETCH(int, status);
    QFETCH(bool, mustChange);
    QFETCH(bool, late);
    QFETCH(bool, shown);
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    TestServer server;
    QUrl address = server.url();
    if (status == 0)
        address.setPort(TestServer::unusedPort());
    const Account asha{u"e1"_s, u"EMP001"_s, u"Asha Rao"_s, Role::employee, u"Site"_s};
    const QJsonObject me{{"account", asha.toJson()}, {"mustChangePassword", mustChange}};
    Reply answer =
        status == 200 ? Reply::json(200, me) : Reply::json(status, QJsonObject{{"error", u"Session expired"_s}});
    // An hour on the test's clock lies far beyond the 20 s limit, and the test moves the clock by
    // no more than that, so the 401 does not arrive in time.
    if (late) {
        answer.delayMs = 3600 * 1000;
        answer.onClock = true;
    }
    server.on("GET", "/api/me", answer);
    test::MemorySecureStorage keychain;
    SessionStore store(keychain);
    // The coroutine reads its captures from the lambda object, which lives until the end of this
    // expression; awaiting within it keeps them valid.
    QVERIFY(vuv::test::await([&]() -> QCoro::Task<bool> {
        // The address is saved with the changed port where there is one, so the check asks exactly
        // the server the row describes.
        co_await store.saveServer(address.toString());
        co_await store.saveSession(u"tok-1"_s, asha, false);
        co_return true;
    }()));
    // Derived from the stored session by the program's own function, so the name in the timers
    // matches what the check will find.
    const QString owner = employee::reminderOwner(vuv::test::await(store.load())).value_or(QString());
    // An empty name would turn these into timers that name nobody, and the rows that expect a
    // reminder would then pass without testing the owner.
    QVERIFY(!owner.isEmpty());

    FakeSystemctl systemctl(0);
    auto timers = std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    QMap<int, SystemdUserTimers::Reminder> week;
    for (int k = 0; k < 2; ++k)
        week.insert(7000 + k, {clock.now().addDays(k), u"t"_s, u"b"_s, owner});
    week.insert(7002, {clock.now().addDays(2), u"t"_s, u"b"_s, u"e2@http://192.168.1.20:8080"_s});
    QVERIFY(vuv::test::await(timers->apply(week.keys(), week)));

    HttpClient http;
    ReminderPost post(clientBus(), kIdentity);
    // The check uses the keychain and the HTTP client by reference. Both are declared before the
    // post and therefore outlive it.
    post.setOwnerCheck(
        [&keychain, &http] { return employee::reminderOwnerNow(keychain, &http, std::chrono::seconds(20)); }, timers);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, clock.now(), u"Time to file today's DPR"_s, u"b"_s, owner});
    if (late) {
        // The clock may move only after the request has arrived; moved earlier, it could pass
        // before the limit had begun to run.
        QTRY_COMPARE(server.count(), 1);
        // Exactly the 20 s given to the check above, so the wait ends by its limit.
        clock.advance(20 * 1000);
    }
    QTRY_VERIFY2(!m_fake->notified.isEmpty() || !finished.isEmpty(), "the reminder neither shows nor ends");
    QCOMPARE(m_fake->notified.size(), shown ? 1 : 0);
    if (shown)
        emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QTRY_COMPARE(finished.size(), 1);
    // The server was asked with the session's own token.
    if (status != 0)
        QCOMPARE(server.last().header("authorization"), QByteArray("Bearer tok-1"));
    const QStringList others{u"vozivida-reminder-7002.timer"_s};
    const QStringList hers{u"vozivida-reminder-7000.timer"_s, u"vozivida-reminder-7001.timer"_s};
    QCOMPARE(systemctl.timers(), shown ? hers + others : others);
}

// Both spellings of an option occur, with the value as the next argument and after an equals sign.
// The body carries a percent sign, quotes, a semicolon and a line break, which must come through
// unchanged.
void tst_Notifications::reminderStartArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("reminder");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("body");

    QTest::newRow("an ordinary start") << QStringList{u"vozivida"_s} << false << QString() << QString();
    QTest::newRow("a reminder") << QStringList{u"vozivida"_s,  u"--remind"_s,
                                               u"7003"_s,      u"--due=2025-03-10T18:30:00+05:30"_s,
                                               u"--title=t"_s, u"--body=100% \"done\";\nnext"_s}
                                << true << QString() << u"100% \"done\";\nnext"_s;
    // A faulty reminder start still counts as one: parse() returns a request and fills in the
    // error, so the caller can tell it from an ordinary start.
    QTest::newRow("no due instant") << QStringList{u"vozivida"_s, u"--remind"_s, u"7003"_s} << true
                                    << u"--due needs the reminder's instant (ISO 8601)"_s << QString();
    QTest::newRow("not a number") << QStringList{u"vozivida"_s, u"--remind=x"_s, u"--due=2025-03-10T18:30:00Z"_s}
                                  << true << u"--remind needs the reminder's number"_s << QString();
}

void tst_Notifications::reminderStartArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, reminder);
    QFETCH(QString, error);
    QFETCH(QString, body);
    QString said;
    const auto request = ReminderPost::parse(arguments, &said);
    QCOMPARE(request.has_value(), reminder);
    QCOMPARE(said, error);
    if (reminder && error.isEmpty()) {
        QCOMPARE(request->id, 7003);
        // 18:30 at +05:30 is 13:00 UTC. QDateTime compares instants, so the offset kept in the
        // parsed value does not matter.
        QCOMPARE(request->due, QDateTime(QDate(2025, 3, 10), QTime(13, 0), Qt::UTC));
        QCOMPARE(request->body, body);
    }
}

void tst_Notifications::programStartedByATimer()
{
    // The program itself, as a timer's service starts it: the reminder on the
    // bus, no window (no display is given), and out once it is closed.
    startServer();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    // Without a display or a chosen platform plugin, a start that tried to open a window would
    // fail here instead of going unnoticed.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    program.setProcessEnvironment(env);
    // A local time written as ISO 8601 carries no offset; converting it to a fixed offset first
    // puts one in the text, so the argument names one instant. The real clock is used because the
    // program is a process of its own.
    const QString due = QDateTime::currentDateTime()
                            .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                            .toString(Qt::ISODate);
    program.start(QStringLiteral(VUV_PROGRAM),
                  {u"--remind"_s, u"7000"_s, u"--due="_s + due, u"--title=Time to file today's DPR"_s,
                   u"--body=It takes about two minutes."_s});
    QVERIFY(program.waitForStarted());
    const QString shown = waitWhileRunning(
        program, [this] { return !m_fake->notified.isEmpty(); }, 30000, u"the reminder"_s);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QCOMPARE(m_fake->notified.first().value(4).toString(), u"It takes about two minutes."_s);
    // The process must stay while the notification is open, or nobody would be left to answer a
    // click.
    QCOMPARE(program.state(), QProcess::Running);
    emitSignal(u"NotificationClosed"_s, {41u, 1u});
    QVERIFY2(program.waitForFinished(30000), "the program goes on after its reminder closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void tst_Notifications::clickOpensTheProgramUnderTheUnit_data()
{
    QTest::addColumn<bool>("asWritten");
    QTest::newRow("the unit as written") << true;
    // What the unit does without its KillMode=: the manager's default.
    QTest::newRow("the manager's default") << false;
}

void tst_Notifications::clickOpensTheProgramUnderTheUnit()
{
    // The program itself under its reminder's unit: the notification's Open
    // starts the program from the reminder's process, which ends right after;
    // the manager then deals with what that process started.
    QFETCH(bool, asWritten);
    startServer();
    QTemporaryDir home;
    UserManagerStandIn manager;
    // The program gets folders of its own, so it neither reads nor changes the settings of whoever
    // runs the test.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(folder));
        manager.environment.insert(QString::fromLatin1(name), folder);
    }
    manager.journal = home.filePath(u"journal"_s);
    manager.environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    manager.environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    manager.environment.remove(u"DISPLAY"_s);
    manager.environment.remove(u"WAYLAND_DISPLAY"_s);
    // Also runs when a check returns early, so no started program is left behind. As the last
    // declared, it acts before the manager and the folders are destroyed.
    const auto cleanUp = qScopeGuard([&manager] { manager.end(); });

    const QDateTime now = QDateTime::currentDateTime();
    // Uses the unit text the program itself produces, so the KillMode= under test is the one that
    // gets installed. Due a second ago, the reminder is shown at once.
    QString unit = SystemdUserTimers::serviceUnit(
        7000, QStringLiteral(VUV_PROGRAM),
        {now.addSecs(-1), u"Time to file today's DPR"_s, u"It takes about two minutes."_s, {}});
    // Without this line killMode() falls back to control-group, under which the opened program is
    // killed together with the reminder.
    if (!asWritten)
        unit.remove(QRegularExpression(u"^KillMode=.*\n"_s, QRegularExpression::MultilineOption));
    QProcess reminder;
    manager.start(reminder, unit);
    QVERIFY(reminder.waitForStarted());
    const QString shown = waitWhileRunning(
        reminder, [this] { return !m_fake->notified.isEmpty(); }, 30000, u"the reminder"_s, manager.journal);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QVERIFY2(reminder.waitForFinished(30000), "the reminder goes on after its click");
    QCOMPARE(reminder.exitCode(), 0);
    // Called only after the reminder's process has ended, as the kill mode applies to what is left
    // of the unit at that point.
    manager.stopped(unit);

    const auto answering = [this] { return clientBus().interface()->isServiceRegistered(kIdentity.appId).value(); };
    if (!asWritten) {
        // Killed processes take a moment to disappear, and the bus releases a name only when its
        // connection is gone, so both checks wait.
        QTRY_VERIFY2_WITH_TIMEOUT(manager.members().isEmpty(), "the manager's default leaves the program", 10000);
        QTRY_VERIFY2(!answering(), "the program ended, yet its name stays on the bus");
        return;
    }
    // The program outlived the reminder, and its window answers on the bus;
    // should the unit have taken it along, it is said as soon as it is gone.
    QTRY_VERIFY2_WITH_TIMEOUT(answering() || manager.members().isEmpty(),
                              "the program the click started neither answers on the bus nor ends", 30000);
    QVERIFY2(answering(),
             qPrintable(u"the program the click started ended with the reminder's unit: "_s + manager.killMode(unit)));
    // Exactly one process may remain, the opened program; its id is kept to recognise it after the
    // second click.
    const QList<qint64> opened = manager.members();
    QCOMPARE(opened.size(), 1);

    // The next reminder's Open goes to that window instead of a second one.
    QProcess next;
    manager.start(next, unit);
    QVERIFY(next.waitForStarted());
    const QString shownAgain = waitWhileRunning(
        next, [this] { return m_fake->notified.size() == 2; }, 30000, u"the next reminder"_s, manager.journal);
    QVERIFY2(shownAgain.isEmpty(), qPrintable(shownAgain));
    // The second notification got id 42. No close follows this time, so the click alone has to end
    // the reminder.
    emitSignal(u"ActionInvoked"_s, {42u, u"default"_s});
    QVERIFY2(next.waitForFinished(30000), "the next reminder goes on after its click");
    QCOMPARE(next.exitCode(), 0);
    manager.stopped(unit);
    // The same process id as before and no other: the click reached the open program, and nothing
    // new stayed running.
    QTRY_COMPARE(manager.members(), opened);
}

void tst_Notifications::openWhileAnotherStartsHandsOver()
{
    // A first start from a reminder's Open holds the application id (still
    // starting or long running); a second one, from a second click, opens no
    // window of its own: it asks that one for Today and ends.
    startServer();
    // The fake stands for the first program: it answers at that program's object path and records
    // the request.
    QVERIFY(serviceBus().registerVirtualObject(ReminderPost::objectPath(kIdentity.appId), m_fake.get()));
    QVERIFY(serviceBus().registerService(kIdentity.appId));
    const auto release = qScopeGuard([this] { serviceBus().unregisterService(kIdentity.appId); });
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VUV_PROGRAM), {ReminderPost::openArgument});
    QVERIFY(second.waitForStarted());
    // Ends the second program if it is still running when the test leaves, for example after the
    // wait below has failed.
    const auto stop = qScopeGuard([&second] {
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished(5000);
        }
    });
    // The loop keeps running: this test answers its call.
    QTRY_VERIFY2_WITH_TIMEOUT(second.state() == QProcess::NotRunning,
                              "the second start did not end: it opened a window of its own", 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // One request for Today reached the first program, so the second start handed over its click
    // before it ended.
    QCOMPARE(m_fake->activated.size(), 1);
    QCOMPARE(m_fake->activated.first().value(0).toString(), u"today"_s);
}

// Creates a QCoreApplication, so the tests themselves need no display; the event loop the bus and
// the processes depend on is still there.
QTEST_GUILESS_MAIN(tst_Notifications)
#include "tst_notifications.moc"
