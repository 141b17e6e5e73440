#include "platform/linux/KeychainStorage.h"

#include "data/session/SessionStore.h"

#include "AsyncTest.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace vuv;

namespace {

const QString kNoKeyring = QStringLiteral("The system keyring is not available.");

// Owns the Secret Service name and answers nothing for 2.5 s, then refuses:
// a keyring that hangs well past the caller's limit and then wakes up.
class SilentSecretService final : public QDBusVirtualObject
{
public:
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QTimer::singleShot(2500, [message, connection]() mutable {
            connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("woke up too late")));
        });
        return true;
    }
    QString introspect(const QString &) const override { return {}; }
};

// Child mode: a write, then a read, through a KeychainStorage with the given
// limit; each prints "<op> ok" or "<op> error <message>" and its duration.
int writeThenRead(int limitMs, bool silentService)
{
    SilentSecretService service;
    if (silentService) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &service,
                                       QDBusConnection::SubPath) ||
            !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
            std::printf("setup failed %s\n", qPrintable(bus.lastError().message()));
            return 2;
        }
    }
    KeychainStorage storage(QStringLiteral("Vozivida"), std::chrono::milliseconds(limitMs));
    const auto report = [](const char *op, QElapsedTimer &clock, const std::optional<QString> &error) {
        if (error)
            std::printf("%s error %s (%lld ms)\n", op, qPrintable(*error), clock.elapsed());
        else
            std::printf("%s ok (%lld ms)\n", op, clock.elapsed());
        std::fflush(stdout);
    };
    const auto attempt = [](auto task) -> std::optional<QString> {
        try {
            test::await(std::move(task), 60000);
            return std::nullopt;
        } catch (const VuvError &e) {
            return e.message();
        }
    };

    QElapsedTimer clock;
    clock.start();
    report("write", clock, attempt(storage.write(QStringLiteral("vuv.probe"), QStringLiteral("v"))));
    // Let the abandoned call's late answer arrive: the process must survive it.
    QTest::qWait(silentService ? 3000 : 0);
    clock.restart();
    report("read", clock,
           attempt([&]() -> QCoro::Task<void> { co_await storage.read(QStringLiteral("vuv.probe")); }()));
    return 0;
}

QString skipReason()
{
    const QByteArray unavailable = qgetenv("VUV_KEYRING_UNAVAILABLE");
    if (!unavailable.isEmpty())
        return QString::fromLocal8Bit(unavailable);
    // Outside the wrapper this would change the keyring of whoever runs it.
    if (qgetenv("VUV_KEYRING_SANDBOX") != "1")
        return QStringLiteral("run through with-keyring.sh, which gives the test a keyring of its own");
    auto *bus = QDBusConnection::sessionBus().interface();
    if (!bus || !bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
        return QStringLiteral("no Secret Service on the session bus");
    return {};
}

} // namespace

class tst_Keychain : public QObject
{
    Q_OBJECT

private slots:
    void sessionRoundTripThroughRealKeyring();
    void readsNothingBeforeTheProfileWrote();
    void noKeyringFailsWithinLimit_data();
    void noKeyringFailsWithinLimit();
    // Last: it leaves the keyring locked, and nothing here can unlock it again.
    void lockedKeyringReadsAsRefused();
};

void tst_Keychain::sessionRoundTripThroughRealKeyring()
{
    if (const QString reason = skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));

    KeychainStorage storage;
    SessionStore store(storage);
    QCOMPARE(test::await(store.load()), StoredSession{});

    const QString token = QStringLiteral("tok-%1-ümlaut").arg(QCoreApplication::applicationPid());
    const Account account{u"e-7"_qs, u"EMP007"_qs, u"Asha Rao"_qs, Role::employee, u"Site"_qs};
    test::await(store.saveServer(u"https://hr.example.com"_qs));
    test::await(store.saveSession(token, account, true));
    test::await(store.saveTheme(u"dark"_qs));
    test::await(store.saveBiometric(u"on"_qs));

    // A fresh storage object reads what the keyring holds, not a cache.
    KeychainStorage other;
    SessionStore reread(other);
    QCOMPARE(test::await(reread.load()), (StoredSession{u"https://hr.example.com"_qs, token, account, true}));

    // Never qtkeychain's plaintext fallback: the token is in no file under HOME
    // (the keyring's own file is encrypted).
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains(token.toUtf8()), qPrintable(file.fileName()));
    }

    test::await(store.clearSession());
    QCOMPARE(test::await(reread.load()), (StoredSession{u"https://hr.example.com"_qs, {}, {}, false}));
    QCOMPARE(test::await(reread.loadTheme()), std::optional<QString>(u"dark"_qs));
    QCOMPARE(test::await(reread.loadBiometric()), std::optional<QString>(u"on"_qs));
    test::await(store.clearSession()); // removing missing entries is no failure
}

void tst_Keychain::readsNothingBeforeTheProfileWrote()
{
    if (const QString reason = skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));

    const QString key = u"vuv.note-probe"_qs;
    KeychainStorage plain;
    test::await(plain.write(key, u"from before"_qs));

    QTemporaryDir dir;
    const QString notePath = dir.filePath(u"data/keyring-entries"_qs);
    KeychainStorage noted(u"Vozivida"_qs, KeychainStorage::kDefaultLimit, notePath);
    // The keyring holds the entry, but this profile never wrote it: a read
    // does not ask. A removal (signing out) does, or a token left by a run
    // whose data folder was deleted would outlive every sign-out.
    QCOMPARE(test::await(noted.read(key)), std::optional<QString>());
    test::await(noted.remove(key));
    QCOMPARE(test::await(plain.read(key)), std::optional<QString>());
    QVERIFY(!QFileInfo::exists(notePath));

    test::await(noted.write(key, u"ours"_qs));
    QVERIFY(QFileInfo::exists(notePath));
    QCOMPARE(QFileInfo(dir.filePath(u"data"_qs)).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(test::await(noted.read(key)), std::optional<QString>(u"ours"_qs));
    test::await(noted.remove(key));
    QCOMPARE(test::await(plain.read(key)), std::optional<QString>());
}

void tst_Keychain::noKeyringFailsWithinLimit_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("no session bus") << u"none"_qs << 10000;
    QTest::newRow("bus without a Secret Service") << u"bare"_qs << 10000;
    QTest::newRow("Secret Service that does not answer") << u"silent"_qs << 300;
}

void tst_Keychain::noKeyringFailsWithinLimit()
{
    QFETCH(QString, bus);
    QFETCH(int, limitMs);
    const QString runSession = QStandardPaths::findExecutable(u"dbus-run-session"_qs);
    if (bus != u"none" && runSession.isEmpty())
        QSKIP("dbus-run-session is not installed");

    QTemporaryDir dir;
    QFile config(dir.filePath(u"session.conf"_qs));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // A session bus with no service files: nothing can start a keyring on demand.
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:tmpdir=" +
                 dir.path().toUtf8() +
                 "</listen>"
                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                 "</busconfig>\n");
    config.close();

    const QStringList self{QCoreApplication::applicationFilePath(), u"--write-then-read"_qs, QString::number(limitMs),
                           bus == u"silent" ? u"silent"_qs : u"plain"_qs};
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_qs, dir.path());
    env.remove(u"DISPLAY"_qs);
    if (bus == u"none") {
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, u"unix:path="_qs + dir.filePath(u"no-bus"_qs));
        child.setProgram(self.first());
        child.setArguments(self.mid(1));
    } else {
        child.setProgram(runSession);
        child.setArguments(QStringList{u"--config-file="_qs + config.fileName(), u"--"_qs} + self);
    }
    child.setProcessEnvironment(env);
    child.start();
    // Two calls, each ended by its limit at the latest, and the pause for the
    // silent service's late answer: a child still running well past that has
    // a call that outlived its limit.
    if (!child.waitForFinished(2 * limitMs + 8000)) {
        child.kill();
        child.waitForFinished(5000);
        QFAIL(qPrintable(u"a call outlived its limit of %1 ms; the child said: "_qs.arg(limitMs) +
                         QString::fromUtf8(child.readAllStandardOutput())));
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(out + QString::fromUtf8(child.readAllStandardError())));

    for (const QString &op : {u"write"_qs, u"read"_qs}) {
        static const QRegularExpression line(u"^(\\w+) error (.*) \\((\\d+) ms\\)$"_qs,
                                             QRegularExpression::MultilineOption);
        bool seen = false;
        for (auto it = line.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1) != op)
                continue;
            seen = true;
            QCOMPARE(m.captured(2), kNoKeyring);
            // Well before the silent service's late answer: the limit, not the answer, ended the wait.
            QVERIFY2(m.captured(3).toInt() < limitMs + 1500, qPrintable(out));
        }
        QVERIFY2(seen, qPrintable(out));
    }
}

namespace {

QDBusMessage callSecretService(const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_qs, u"/org/freedesktop/secrets"_qs,
                                                       u"org.freedesktop.Secret.Service"_qs, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

// How many entries of ours under this key the keyring holds locked.
int lockedEntries(const QString &key)
{
    QDBusArgument attributes;
    attributes.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    for (const auto &[name, value] : {std::pair{u"server"_qs, u"Vozivida"_qs}, std::pair{u"user"_qs, key}}) {
        attributes.beginMapEntry();
        attributes << name << value;
        attributes.endMapEntry();
    }
    attributes.endMap();
    const QDBusMessage reply = callSecretService(u"SearchItems"_qs, {QVariant::fromValue(attributes)});
    if (reply.arguments().size() != 2)
        return -1;
    return int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).size());
}

} // namespace

void tst_Keychain::lockedKeyringReadsAsRefused()
{
    if (const QString reason = skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));

    // The keyring answers at once (it has no display to prompt on); a call
    // that waited anyway ends at this limit and fails its check, well within
    // the test's own.
    KeychainStorage storage(u"Vozivida"_qs, std::chrono::milliseconds(15000));
    SessionStore store(storage);
    const Account account{u"e-7"_qs, u"EMP007"_qs, u"Asha Rao"_qs, Role::employee, u"Site"_qs};
    test::await(store.saveServer(u"https://hr.example.com"_qs));
    test::await(store.saveSession(u"tok-locked"_qs, account, false));

    // Locking asks nobody. Unlocking would show the keyring's prompt, which
    // has no display here: the daemon takes that as the person dismissing it,
    // which is what it answers when they do.
    const QDBusMessage alias = callSecretService(u"ReadAlias"_qs, {u"default"_qs});
    QCOMPARE(alias.type(), QDBusMessage::ReplyMessage);
    const QDBusObjectPath collection = alias.arguments().value(0).value<QDBusObjectPath>();
    QVERIFY(collection.path() != u"/"_qs);
    QCOMPARE(callSecretService(u"Lock"_qs, {QVariant::fromValue(QList<QDBusObjectPath>{collection})}).type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(lockedEntries(u"vuv.token"_qs), 1);

    const auto refusal = [](auto task) -> QString {
        try {
            test::await(std::move(task), 20000);
            return u"no failure"_qs;
        } catch (const KeyringRefused &) {
            return u"refused"_qs;
        } catch (const VuvError &e) {
            return e.message();
        }
    };
    // What is saved is still there, only unread: never "nothing saved".
    QCOMPARE(refusal([&]() -> QCoro::Task<void> { co_await store.load(); }()), u"refused"_qs);
    QCOMPARE(refusal([&]() -> QCoro::Task<void> { co_await storage.read(u"vuv.token"_qs); }()), u"refused"_qs);
    // A key that was never written is missing whether the keyring is locked or not.
    QCOMPARE(test::await(storage.read(u"vuv.never-written"_qs)), std::optional<QString>());
    // Signing out cannot remove the token without the unlock: it says so
    // rather than report a removal while the token stays.
    QCOMPARE(refusal(store.clearSession()), u"refused"_qs);
    QCOMPARE(lockedEntries(u"vuv.token"_qs), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--write-then-read") == 0)
        return writeThenRead(QByteArray(argv[2]).toInt(), qstrcmp(argv[3], "silent") == 0);
    tst_Keychain test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
