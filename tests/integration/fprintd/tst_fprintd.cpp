#include "platform/linux/FprintdBiometric.h"

#include "AsyncTest.h"
#include "FakeClock.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace vuv;

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kDeviceInterface = QStringLiteral("net.reactivated.Fprint.Device");
// Both device paths lie below /net/reactivated/Fprint, the subtree init() registers, so calls to
// either reach the same fake.
const QString kDevice0 = QStringLiteral("/net/reactivated/Fprint/Device/0");
const QString kDevice1 = QStringLiteral("/net/reactivated/Fprint/Device/1");

using Status = QPair<QString, bool>;

// The part of fprintd the client uses: the manager's device list, and per
// device the enrolled fingers, claim/release and a verification that plays
// back `script` as VerifyStatus signals. Every call is recorded as
// "<method> <first argument>" (without the argument when there is none).
class FakeFprintd final : public QDBusVirtualObject
{
public:
    QHash<QString, QStringList> fingers; // device path → enrolled fingers, in GetDevices order
    // Kept beside the hash because QHash has no stable order, and the client's calls depend on
    // which device is listed first.
    QStringList deviceOrder;
    // Left empty, VerifyStart still gets its reply but no status follows, so the verification
    // stays open until the client ends it.
    QList<Status> script;
    // D-Bus error name to answer Claim with; when empty, Claim succeeds.
    QString claimError;
    QStringList calls;

    void addDevice(const QString &path, const QStringList &enrolled)
    {
        deviceOrder << path;
        fingers[path] = enrolled;
    }

    QString introspect(const QString &) const override { return {}; }

    // Dispatches on the member name alone, ignoring interface and argument values. The returned
    // value tells QtDBus whether the message was dealt with, so unknown methods also get their
    // error reply from here.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString method = message.member();
        const QVariantList args = message.arguments();
        // Recorded before any branch runs, so refused calls show up too. Claim with the argument
        // alice becomes "Claim alice", and Release without arguments stays "Release".
        calls << (args.isEmpty() ? method : method + u' ' + args.constFirst().toString());
        QDBusConnection bus(connection);

        if (method == QLatin1String("GetDevices")) {
            QDBusArgument list;
            // The element type is given up front so that an empty device list still goes out as an
            // array of object paths, which the row without a reader needs.
            list.beginArray(qMetaTypeId<QDBusObjectPath>());
            for (const QString &path : deviceOrder)
                list << QDBusObjectPath(path);
            list.endArray();
            return bus.send(message.createReply(QVariant::fromValue(list)));
        }
        if (method == QLatin1String("ListEnrolledFingers")) {
            // A path that was never added yields an empty list as well and so gets the same error
            // as a reader with nothing enrolled.
            const QStringList enrolled = fingers.value(message.path());
            if (enrolled.isEmpty())
                return bus.send(
                    message.createErrorReply(QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints"),
                                             QStringLiteral("No fingers enrolled")));
            return bus.send(message.createReply(QVariant(enrolled)));
        }
        if (method == QLatin1String("Claim") && !claimError.isEmpty())
            return bus.send(message.createErrorReply(claimError, QStringLiteral("Device was already claimed")));
        if (method == QLatin1String("VerifyStart")) {
            // The reply is sent before any status is scheduled, so the client sees the start
            // succeed before the first result.
            bus.send(message.createReply());
            const QString path = message.path();
            int delay = 0;
            // Each status is a result name plus a flag saying whether the verification is
            // finished. Delays add up, so three entries go out after 5, 10 and 15 ms and keep
            // their order.
            for (const Status &status : script) {
                // Everything is captured by value because this call has returned, and its message
                // and locals are gone, by the time the timer fires.
                QTimer::singleShot(delay += 5, [bus, path, status]() mutable {
                    QDBusMessage signal =
                        QDBusMessage::createSignal(path, kDeviceInterface, QStringLiteral("VerifyStatus"));
                    signal << status.first << status.second;
                    bus.send(signal);
                });
            }
            return true;
        }
        if (method == QLatin1String("Claim") || method == QLatin1String("VerifyStop") ||
            method == QLatin1String("Release"))
            return bus.send(message.createReply());
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, method));
    }
};

} // namespace

class tst_Fprintd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void availability_data();
    void availability();
    void verify_data();
    void verify();
    void endsWithoutAFinger_data();
    void endsWithoutAFinger();
    void oneVerificationAtATime();

private:
    // Looks up the connection that initTestCase() opened under this name; it does not open a new
    // one.
    QDBusConnection clientBus() const { return QDBusConnection(QStringLiteral("vuv-fprintd-client")); }

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<FakeFprintd> m_fake;
};

void tst_Fprintd::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // Without forking, the daemon stays the direct child of m_daemon and can be terminated later.
    // Its address is printed to descriptor 1, standard output, where it is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(m_daemon.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    // Trimming drops the line break, which would otherwise become part of the address.
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("vuv-fprintd-client")).isConnected());
}

void tst_Fprintd::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("vuv-fprintd-client"));
    // When initTestCase() skipped, the daemon was never started and there is nothing to stop.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

// Each test gets a fresh service connection, so the name and objects of the
// previous one are gone.
void tst_Fprintd::init()
{
    m_fake = std::make_unique<FakeFprintd>();
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("vuv-fprintd-service"));
    QVERIFY(service.isConnected());
    // SubPath lets the one object answer for the manager and every device below this path. The
    // service name is not claimed here: each test does that once its fake is filled, and the row
    // without a daemon leaves it out.
    QVERIFY(service.registerVirtualObject(QStringLiteral("/net/reactivated/Fprint"), m_fake.get(),
                                          QDBusConnection::SubPath));
}

void tst_Fprintd::cleanup()
{
    // The connection is dropped before the object registered on it is destroyed.
    QDBusConnection::disconnectFromBus(QStringLiteral("vuv-fprintd-service"));
    m_fake.reset();
}

void tst_Fprintd::availability_data()
{
    QTest::addColumn<bool>("daemon");
    QTest::addColumn<QStringList>("first");  // fingers of device 0; absent device when null
    QTest::addColumn<QStringList>("second"); // fingers of device 1; absent device when null
    QTest::addColumn<bool>("available");

    const QStringList finger{QStringLiteral("right-index-finger")};
    const QStringList none{QString()};
    QTest::newRow("enrolled finger") << true << finger << QStringList() << true;
    QTest::newRow("reader without a finger") << true << none << QStringList() << false;
    QTest::newRow("no reader") << true << QStringList() << QStringList() << false;
    // The first reader answers with an error, and the client has to go on to the next one instead
    // of giving up.
    QTest::newRow("finger on the second reader") << true << none << finger << true;
    QTest::newRow("no daemon") << false << finger << QStringList() << false;
}

void tst_Fprintd::availability()
{
    QFETCH(bool, daemon);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, available);

    // A list holding one empty text stands for a reader with nothing enrolled.
    auto enrolled = [](const QStringList &list) { return list == QStringList{QString()} ? QStringList() : list; };
    if (!first.isEmpty())
        m_fake->addDevice(kDevice0, enrolled(first));
    if (!second.isEmpty())
        m_fake->addDevice(kDevice1, enrolled(second));
    if (daemon)
        QVERIFY(QDBusConnection(QStringLiteral("vuv-fprintd-service")).registerService(kService));

    FprintdBiometric biometric(clientBus(), QStringLiteral("alice"));
    QCOMPARE(test::await(biometric.isAvailable()), available);
    // Index 0 is expected to hold GetDevices, so index 1 is the first query about fingers. If
    // there were fewer calls, value() would give an empty string and the comparison would fail
    // cleanly.
    if (daemon && !first.isEmpty())
        QCOMPARE(m_fake->calls.value(1), QStringLiteral("ListEnrolledFingers alice"));
    // Asking about availability must not take the reader away from other programs.
    QVERIFY(!m_fake->calls.contains(QStringLiteral("Claim alice")));
}

void tst_Fprintd::verify_data()
{
    QTest::addColumn<QList<Status>>("script");
    QTest::addColumn<QString>("claimError");
    QTest::addColumn<BiometricOutcome>("outcome");
    QTest::addColumn<QStringList>("calls");

    // The complete exchange in order. Even a failed or disconnected scan must end with VerifyStop
    // and Release.
    const QStringList full{QStringLiteral("GetDevices"),  QStringLiteral("ListEnrolledFingers alice"),
                           QStringLiteral("Claim alice"), QStringLiteral("VerifyStart any"),
                           QStringLiteral("VerifyStop"),  QStringLiteral("Release")};
    QTest::newRow("match") << QList<Status>{{"verify-match", true}} << QString() << BiometricOutcome::Success << full;
    QTest::newRow("no match") << QList<Status>{{"verify-no-match", true}} << QString() << BiometricOutcome::Failure
                              << full;
    // The first two entries carry false and must not end the verification; only the third, sent
    // after 15 ms, decides the outcome.
    QTest::newRow("retry, then match") << QList<Status>{{"verify-retry-scan", false},
                                                        {"verify-swipe-too-short", false},
                                                        {"verify-match", true}}
                                       << QString() << BiometricOutcome::Success << full;
    QTest::newRow("reader unplugged") << QList<Status>{{"verify-disconnected", true}} << QString()
                                      << BiometricOutcome::Failure << full;
    QTest::newRow("unknown final result")
        << QList<Status>{{"verify-something-new", true}} << QString() << BiometricOutcome::Failure << full;
    // The first three calls end with the refused Claim. Nothing was claimed, so no start, stop or
    // release may follow, and the scripted match is never played.
    QTest::newRow("reader claimed by another program")
        << QList<Status>{{"verify-match", true}} << QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse")
        << BiometricOutcome::Failure << full.mid(0, 3);
}

void tst_Fprintd::verify()
{
    QFETCH(QList<Status>, script);
    QFETCH(QString, claimError);
    QFETCH(BiometricOutcome, outcome);
    QFETCH(QStringList, calls);

    m_fake->addDevice(kDevice0, {QStringLiteral("right-index-finger")});
    m_fake->script = script;
    m_fake->claimError = claimError;
    QVERIFY(QDBusConnection(QStringLiteral("vuv-fprintd-service")).registerService(kService));

    FprintdBiometric biometric(clientBus(), QStringLiteral("alice"));
    QCOMPARE(test::await(biometric.verify(QStringLiteral("Unlock Vozivida"))), outcome);
    // Compared at once, without retrying, so Release must already have reached the fake when the
    // outcome is delivered.
    QCOMPARE(m_fake->calls, calls);
}

void tst_Fprintd::endsWithoutAFinger_data()
{
    QTest::addColumn<bool>("timeOut"); // else cancelled by the caller
    QTest::newRow("cancelled") << false;
    QTest::newRow("timed out") << true;
}

void tst_Fprintd::endsWithoutAFinger()
{
    QFETCH(bool, timeOut);
    test::FakeClock clock;
    // Put in place before the verification starts, so that its time limit runs on the fake clock.
    test::ScopedClock useClock(clock);
    m_fake->addDevice(kDevice0, {QStringLiteral("left-thumb")});
    QVERIFY(QDBusConnection(QStringLiteral("vuv-fprintd-service")).registerService(kService));

    FprintdBiometric biometric(clientBus(), QStringLiteral("alice"));
    auto running = biometric.verify(QStringLiteral("Unlock Vozivida"));
    // Waits until the scan is under way, so that cancelling or timing out hits a claimed reader.
    // The script is empty, so no result can get in first.
    QTRY_VERIFY(m_fake->calls.contains(QStringLiteral("VerifyStart any")));
    if (timeOut) {
        // The time limit is armed once VerifyStart's reply is back, which on a
        // loaded machine can come after the fake service has seen the call.
        QTRY_COMPARE(clock.msUntilNextTimer(), qint64(FprintdBiometric::verifyTimeoutMs));
        // Stops one millisecond short of the limit. The 20 ms of real waiting give a premature
        // VerifyStop time to arrive and be recorded, and the last millisecond then reaches the
        // limit exactly.
        clock.advance(FprintdBiometric::verifyTimeoutMs - 1);
        QTest::qWait(20);
        QVERIFY(!m_fake->calls.contains(QStringLiteral("VerifyStop")));
        clock.advance(1);
    } else {
        biometric.cancel();
    }
    QCOMPARE(test::await(std::move(running)), BiometricOutcome::Cancelled);
    // The reader is handed back either way.
    QCOMPARE(m_fake->calls.mid(m_fake->calls.size() - 2), (QStringList{"VerifyStop", "Release"}));
}

void tst_Fprintd::oneVerificationAtATime()
{
    m_fake->addDevice(kDevice0, {QStringLiteral("left-thumb")});
    m_fake->script = {{"verify-match", true}};
    QVERIFY(QDBusConnection(QStringLiteral("vuv-fprintd-service")).registerService(kService));

    FprintdBiometric biometric(clientBus(), QStringLiteral("alice"));
    auto first = biometric.verify(QStringLiteral("Unlock Vozivida"));
    // Started while the first is still pending, so it must be refused without disturbing that one,
    // which still ends in the scripted match.
    QCOMPARE(test::await(biometric.verify(QStringLiteral("Unlock Vozivida"))), BiometricOutcome::Failure);
    QCOMPARE(test::await(std::move(first)), BiometricOutcome::Success);
    // A single Claim shows that the refused attempt never got as far as the reader.
    QCOMPARE(m_fake->calls.count(QStringLiteral("Claim alice")), 1);
}

// Provides a QCoreApplication, whose event loop D-Bus and the timers need, without requiring a
// display.
QTEST_GUILESS_MAIN(tst_Fprintd)
#include "tst_fprintd.moc"
