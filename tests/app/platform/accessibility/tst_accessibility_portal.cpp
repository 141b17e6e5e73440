/*
 * Checks the accessibility service that reads desktop settings over D-Bus, against a fake portal
 * published on the session bus. The fake answers from a plain map, in either the current or the
 * older reply shape, and the service under test calls it through a different connection. A test
 * fills the map, publishes the fake, constructs the service and waits for its first read to finish
 * before checking values. Later changes are sent as D-Bus signals, and cleanup takes the fake off
 * the bus so that the next test starts with none.
 */
#include "platform/accessibility/PortalAccessibility.h"

#include "AsyncTest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using namespace vuv;

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The settings the fake portal holds, by "namespace/key".
using Settings = QMap<QString, QVariant>;

// The settings interface of a fake portal; NotFound for keys it does not hold.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Keys join namespace and key with a slash, the same form lookUp() builds.
    Settings settings;

protected:
    // Neither public nor a slot, so exporting the object's slots does not put it on the bus. It
    // must run inside a D-Bus call, since the error reply needs a message to answer.
    std::optional<QVariant> lookUp(const QString &ns, const QString &key)
    {
        const auto it = settings.constFind(ns + '/' + key);
        if (it != settings.constEnd())
            return *it;
        // Once an error reply is sent, Qt D-Bus ignores what the slot returns, so the empty
        // variant the callers fall back to never reaches the client.
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
        return std::nullopt;
    }
};

// A portal of version 2 (ReadOne).
class CurrentPortal : public FakePortal
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    QDBusVariant ReadOne(const QString &ns, const QString &key)
    {
        return QDBusVariant(lookUp(ns, key).value_or(QVariant()));
    }

signals:
    // Emitting this in the test sends it over the bus, because publish() exports the object's
    // signals.
    void SettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);
};

// An older portal: only Read, whose answer wraps the value in one more variant.
class OldPortal : public FakePortal
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        // The inner QDBusVariant holds the value and the outer one is the reply type, so a reader
        // has to unwrap twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(lookUp(ns, key).value_or(QVariant()))));
    }
};

// Every value differs from the default a failed read would leave, so a test that sees them knows
// they were read. The types matter too: a bool, a double and an unsigned number.
Settings desktopSettings()
{
    return {{"org.gnome.desktop.interface/enable-animations", false},
            {"org.gnome.desktop.interface/text-scaling-factor", 1.5},
            {"org.freedesktop.appearance/color-scheme", 1u}};
}

} // namespace

class tst_AccessibilityPortal : public QObject
{
    Q_OBJECT

    // The fake portal lives on its own connection so that calls really cross the bus.
    QDBusConnection m_portalBus{QString()};
    // Gives each connection a new name, "portal1", then "portal2", since connectToBus() hands back
    // the existing connection when a name is reused.
    int m_connections = 0;

    bool publish(QObject *portal)
    {
        m_portalBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal%1").arg(++m_connections));
        // The object is registered before the service name is claimed, so whoever finds the name
        // also finds the object.
        return m_portalBus.registerObject(kPath, portal,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               m_portalBus.registerService(kService);
    }

    void unpublish()
    {
        // Tests that published nothing pass through here too.
        if (!m_portalBus.isConnected())
            return;
        m_portalBus.unregisterService(kService);
        m_portalBus.unregisterObject(kPath);
        // The name is saved first because the member is then replaced; the connection closes only
        // when no QDBusConnection object still refers to it.
        const QString name = m_portalBus.name();
        m_portalBus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }

    // Publishes `portal` holding `settings`; the service returned has read them.
    std::unique_ptr<PortalAccessibility> readFrom(FakePortal &portal, const Settings &settings)
    {
        portal.settings = settings;
        // Callers check for the null pointer with QVERIFY.
        if (!publish(&portal))
            return nullptr;
        auto a11y = std::make_unique<PortalAccessibility>(QDBusConnection::sessionBus());
        // The fake lives on this same thread and answers only while the event loop turns, so the
        // wait must not block it.
        test::await(a11y->ready());
        return a11y;
    }

private slots:
    void initTestCase()
    {
        // A skip here skips all the tests in the class.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
    }

    void cleanup() { unpublish(); }

    void readsTheDesktopSettings_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("current portal") << false;
        QTest::newRow("older portal") << true;
    }
    void readsTheDesktopSettings()
    {
        QFETCH(bool, older);
        std::unique_ptr<FakePortal> portal(older ? static_cast<FakePortal *>(new OldPortal) : new CurrentPortal);
        auto a11y = readFrom(*portal, desktopSettings());
        QVERIFY(a11y);
        QVERIFY(a11y->reducedMotion());
        QCOMPARE(a11y->textScale(), 1.5);
        QVERIFY(a11y->largeText());
        QCOMPARE(a11y->colorScheme(), ColorScheme::Dark);
    }

    void followsChangesWhileRunning()
    {
        CurrentPortal portal;
        auto a11y = readFrom(portal, desktopSettings());
        QVERIFY(a11y);
        QSignalSpy motion(a11y.get(), &Accessibility::reducedMotionChanged);
        QSignalSpy scheme(a11y.get(), &Accessibility::colorSchemeChanged);
        // The fake's map keeps the old values, so the new ones can only come from the signal's
        // arguments.
        emit portal.SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(true));
        emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
        // Waiting for the second signal is enough: D-Bus keeps the order of messages from one
        // sender, so the motion change has arrived by then.
        QTRY_COMPARE(scheme.size(), 1);
        QCOMPARE(motion.size(), 1);
        QVERIFY(!a11y->reducedMotion());
        QCOMPARE(a11y->colorScheme(), ColorScheme::Light);

        // The app setting still wins over the desktop.
        a11y->setReducedMotionSetting(true);
        QVERIFY(a11y->reducedMotion());
    }

    void missingOrMistypedSettingsKeepTheDefaults_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("portal knows nothing") << Settings();
        QTest::newRow("wrong types") << Settings{
            {"org.gnome.desktop.interface/enable-animations", QStringLiteral("no")},
            {"org.gnome.desktop.interface/text-scaling-factor", QStringLiteral("big")},
            {"org.freedesktop.appearance/color-scheme", QStringLiteral("dark")}};
        // 1 is read as dark and 2 as light in the tests above; 7 must end as no preference.
        QTest::newRow("unknown scheme") << Settings{{"org.freedesktop.appearance/color-scheme", 7u}};
    }
    void missingOrMistypedSettingsKeepTheDefaults()
    {
        QFETCH(Settings, settings);
        CurrentPortal portal;
        auto a11y = readFrom(portal, settings);
        QVERIFY(a11y);
        QVERIFY(!a11y->reducedMotion());
        QCOMPARE(a11y->textScale(), 1.0);
        QCOMPARE(a11y->colorScheme(), ColorScheme::NoPreference);
    }

    void noPortalAtAll()
    {
        // Nothing was published by this test, yet ready() must still complete.
        PortalAccessibility a11y(QDBusConnection::sessionBus());
        test::await(a11y.ready());
        QVERIFY(!a11y.reducedMotion());
        QCOMPARE(a11y.textScale(), 1.0);
    }
};

QTEST_GUILESS_MAIN(tst_AccessibilityPortal)
#include "tst_accessibility_portal.moc"
