#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/ReminderPost.h"
#include "platform/linux/SystemdUserTimers.h"

#include "AsyncTest.h"
#include "FakeClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kInterface = u"org.freedesktop.Notifications"_s;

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

// A systemctl that logs its calls and succeeds, or fails when told.
struct FakeSystemctl
{
    QTemporaryDir dir;
    QString program() const { return dir.filePath(u"systemctl"_s); }
    QString units() const { return dir.filePath(u"units"_s); }

    explicit FakeSystemctl(int status)
    {
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write(
            QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1/log'\nexit %2\n").arg(dir.path()).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList timers() const { return QDir(units()).entryList({u"*.timer"_s}, QDir::Files, QDir::Name); }
};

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
    void reminderStartArguments_data();
    void reminderStartArguments();
    void programStartedByATimer();

private:
    void emitSignal(const QString &name, const QVariantList &args);
    QDBusConnection clientBus() const { return QDBusConnection(u"vuv-notify-client"_s); }
    QDBusConnection serviceBus() const { return QDBusConnection(u"vuv-notify-service"_s); }
    void startServer();

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<FakeNotificationServer> m_fake;
};

void tst_Notifications::initTestCase()
{
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(m_daemon.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QVERIFY(QDBusConnection::connectToBus(m_address, u"vuv-notify-client"_s).isConnected());
}

void tst_Notifications::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"vuv-notify-client"_s);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

void tst_Notifications::init()
{
    m_fake = std::make_unique<FakeNotificationServer>();
    QVERIFY(QDBusConnection::connectToBus(m_address, u"vuv-notify-service"_s).isConnected());
    QVERIFY(serviceBus().registerVirtualObject(FreedesktopNotifications::path, m_fake.get()));
}

void tst_Notifications::cleanup()
{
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
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"Time to file today's DPR"_s,
                           u"It takes about two minutes."_s, u"today"_s);
    clock.advance(89 * 60 * 1000);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());
    clock.advance(60 * 1000);
    QTRY_COMPARE(m_fake->notified.size(), 1);
    const QVariantList args = m_fake->notified.first();
    QCOMPARE(args.value(0).toString(), u"Vozivida"_s);
    QCOMPARE(args.value(1).toUInt(), 0u);
    QCOMPARE(args.value(3).toString(), u"Time to file today's DPR"_s);
    QCOMPARE(args.value(4).toString(), u"It takes about two minutes."_s);
    QCOMPARE(args.value(5).toStringList(), (QStringList{u"default"_s, u"Open"_s}));
    QVERIFY(notifications.pendingIds().isEmpty());
    QCOMPARE(clock.activeTimerCount(), 0);
}

void tst_Notifications::cancelledBeforeItsTime()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    notifications.schedule(7000, clock.now().addSecs(60), u"t"_s, u"b"_s, u"today"_s);
    notifications.schedule(7001, clock.now().addDays(1), u"t"_s, u"b"_s, u"today"_s);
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
    QTest::newRow("woke the next morning") << QDateTime(QDate(2025, 3, 11), QTime(7, 0)) << 0;
}

void tst_Notifications::wallClockJumps()
{
    QFETCH(QDateTime, wokeAt);
    QFETCH(int, sent);
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FreedesktopNotifications notifications(clientBus());
    notifications.schedule(7000, QDateTime(QDate(2025, 3, 10), QTime(18, 30)), u"t"_s, u"b"_s, u"today"_s);
    // Asleep: the wall clock moves, the timers do not.
    clock.setNow(wokeAt);
    clock.advance(FreedesktopNotifications::checkIntervalMs);
    clock.advance(FreedesktopNotifications::checkIntervalMs);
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
    notifications.schedule(7000, clock.now(), u"t"_s, u"b"_s, u"today"_s);
    QTRY_COMPARE(m_fake->notified.size(), 1);

    const auto emitSignal = [this](const QString &name, const QVariantList &args) {
        QDBusMessage signal = QDBusMessage::createSignal(FreedesktopNotifications::path, kInterface, name);
        signal.setArguments(args);
        serviceBus().send(signal);
    };
    // Another action, another program's notification: nothing.
    emitSignal(u"ActionInvoked"_s, {41u, u"snooze"_s});
    emitSignal(u"ActionInvoked"_s, {99u, u"default"_s});
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    QTRY_COMPARE(taps.size(), 1);
    QCOMPARE(taps.first().first().toString(), u"today"_s);
    // Closed: a late click is no longer ours. The bus keeps the order, so
    // once the next notification's click has arrived the late one has too.
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    notifications.schedule(7001, clock.now(), u"t"_s, u"b"_s, u"second"_s);
    QTRY_COMPARE(m_fake->notified.size(), 2);
    emitSignal(u"ActionInvoked"_s, {42u, u"default"_s});
    QTRY_COMPARE(taps.size(), 2);
    QCOMPARE(taps.last().first().toString(), u"second"_s);
}

void tst_Notifications::emitSignal(const QString &name, const QVariantList &args)
{
    QDBusMessage signal = QDBusMessage::createSignal(FreedesktopNotifications::path, kInterface, name);
    signal.setArguments(args);
    serviceBus().send(signal);
}

void tst_Notifications::handedToTheUserManager()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(17, 0)));
    ScopedClock use(clock);
    FakeSystemctl systemctl(0);
    FreedesktopNotifications notifications(clientBus());
    notifications.outlive(
        std::make_shared<SystemdUserTimers>(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program()));
    QSignalSpy settled(&notifications, &FreedesktopNotifications::settled);
    // A run: all seven cancelled, then its reminders.
    for (int id = 7000; id < 7007; ++id)
        notifications.cancel(id);
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"t"_s, u"b"_s, u"today"_s);
    notifications.schedule(7001, clock.now().addDays(1), u"t"_s, u"b"_s, u"today"_s);
    QTRY_VERIFY(notifications.isSettled());
    QCOMPARE(settled.size(), 1); // one batch for the whole run
    QCOMPARE(systemctl.timers(), (QStringList{u"vozivida-reminder-7000.timer"_s, u"vozivida-reminder-7001.timer"_s}));
    QCOMPARE(notifications.outlivingIds().size(), 2);
    // The manager shows them now, not this process.
    QVERIFY(notifications.pendingIds().isEmpty());
    clock.advance(2 * 3600 * 1000);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());

    // Signing out or switching reminders off cancels them: the timers go.
    for (int id = 7000; id < 7007; ++id)
        notifications.cancel(id);
    QTRY_COMPARE(settled.size(), 2);
    QVERIFY(systemctl.timers().isEmpty());
    QVERIFY(notifications.outlivingIds().isEmpty());
}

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
    notifications.schedule(7000, clock.now().addSecs(90 * 60), u"t"_s, u"b"_s, u"today"_s);
    QTRY_COMPARE(settled.size(), 1);
    QVERIFY(systemctl.timers().isEmpty());
    QCOMPARE(notifications.pendingIds(), QList<int>{7000});
    clock.advance(90 * 60 * 1000);
    QTRY_COMPARE(m_fake->notified.size(), 1);
}

void tst_Notifications::reminderStartShowsItAndEnds()
{
    startServer();
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, clock.now(), u"Time to file today's DPR"_s, u"Keep your 3-day streak going."_s});
    QTRY_COMPARE(m_fake->notified.size(), 1);
    const QVariantList args = m_fake->notified.first();
    QCOMPARE(args.value(0).toString(), u"Vozivida"_s);
    QCOMPARE(args.value(3).toString(), u"Time to file today's DPR"_s);
    QCOMPARE(args.value(4).toString(), u"Keep your 3-day streak going."_s);
    QCOMPARE(args.value(5).toStringList(), (QStringList{u"default"_s, u"Open"_s}));
    QCoreApplication::processEvents();
    QVERIFY(finished.isEmpty());
    // Another program's notification closing is not ours.
    emitSignal(u"NotificationClosed"_s, {99u, 2u});
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(m_fake->activated.isEmpty());
}

void tst_Notifications::reminderStartClickOpensTheRunningProgram()
{
    startServer();
    // The running program answers under the application id.
    QVERIFY(serviceBus().registerVirtualObject(ReminderPost::objectPath(kIdentity.appId), m_fake.get()));
    QVERIFY(serviceBus().registerService(kIdentity.appId));
    FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, clock.now(), u"t"_s, u"b"_s});
    QTRY_COMPARE(m_fake->notified.size(), 1);
    emitSignal(u"ActionInvoked"_s, {41u, u"default"_s});
    emitSignal(u"NotificationClosed"_s, {41u, 2u});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(m_fake->activated.size(), 1);
    QCOMPARE(m_fake->activated.first().value(0).toString(), u"today"_s);
    QVERIFY(serviceBus().unregisterService(kIdentity.appId));
}

void tst_Notifications::reminderStartOfAnotherDay()
{
    startServer();
    // Due at 18:30 yesterday; the machine was off, the timer elapses on boot.
    FakeClock clock(QDateTime(QDate(2025, 3, 11), QTime(8, 0)));
    ScopedClock use(clock);
    ReminderPost post(clientBus(), kIdentity);
    QSignalSpy finished(&post, &ReminderPost::finished);
    post.start({7000, QDateTime(QDate(2025, 3, 10), QTime(18, 30)), u"t"_s, u"b"_s});
    QTRY_COMPARE(finished.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_fake->notified.isEmpty());
}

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
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    program.setProcessEnvironment(env);
    const QString due = QDateTime::currentDateTime()
                            .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                            .toString(Qt::ISODate);
    program.start(QStringLiteral(VUV_PROGRAM),
                  {u"--remind"_s, u"7000"_s, u"--due="_s + due, u"--title=Time to file today's DPR"_s,
                   u"--body=It takes about two minutes."_s});
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->notified.size(), 1, 30000);
    QCOMPARE(m_fake->notified.first().value(4).toString(), u"It takes about two minutes."_s);
    QCOMPARE(program.state(), QProcess::Running);
    emitSignal(u"NotificationClosed"_s, {41u, 1u});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_Notifications)
#include "tst_notifications.moc"
