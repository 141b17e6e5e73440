#include "platform/linux/FreedesktopNotifications.h"

#include "AsyncTest.h"
#include "FakeClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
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
    uint nextId = 41;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QDBusConnection bus(connection);
        if (message.member() == u"GetServerInformation")
            return bus.send(message.createReply(QVariantList{u"fake"_s, u"vuv"_s, u"1"_s, u"1.2"_s}));
        if (message.member() == u"Notify") {
            notified << message.arguments();
            return bus.send(message.createReply(QVariant(nextId++)));
        }
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    }
};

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

private:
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

QTEST_GUILESS_MAIN(tst_Notifications)
#include "tst_notifications.moc"
