/*
 * Exercises the accessibility state that the interface reads: reduced motion, text scale and
 * colour scheme, each fed by hand through a settable double instead of a real desktop. Data-driven
 * tests fix how competing sources rank and how unusable numbers are treated, and signal spies
 * check that listeners hear only real changes. The remaining tests cover the process-wide
 * instances: a scoped object swaps one in, widgets and providers then see the same object, and the
 * default is back in force once the scope ends.
 */
#include "platform/accessibility/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "platform/providers/ServiceProviders.h"

#include "FakeClock.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace vuv;

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row as well as each test, so a variable set by one row cannot decide
    // the outcome of the next.
    void cleanup() { qunsetenv("VUV_REDUCED_MOTION"); }

    void reducedMotionPrecedence_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<int>("setting"); // -1 none, 0 off, 1 on
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("desktop default") << false << -1 << QByteArray() << false;
        QTest::newRow("desktop disables animations") << true << -1 << QByteArray() << true;
        QTest::newRow("app setting off beats desktop") << true << 0 << QByteArray() << false;
        QTest::newRow("app setting on beats desktop") << false << 1 << QByteArray() << true;
        // The setting says off and the desktop agrees, so the expected true can only come from the
        // variable.
        QTest::newRow("environment beats app setting") << false << 0 << QByteArray("1") << true;
        QTest::newRow("environment other than 1 ignored") << true << 0 << QByteArray("0") << false;
    }
    void reducedMotionPrecedence()
    {
        QFETCH(bool, system);
        QFETCH(int, setting);
        QFETCH(QByteArray, env);
        QFETCH(bool, reduced);
        // A null array means the row leaves the variable unset; "0" is not null and is really
        // exported, which is how the last row proves that only its value is ignored.
        if (!env.isNull())
            qputenv("VUV_REDUCED_MOTION", env);
        SettableAccessibility a11y;
        a11y.setSystemReducedMotion(system);
        // With -1 the setter is not called at all, leaving the setting absent rather than off.
        if (setting >= 0)
            a11y.setReducedMotionSetting(setting == 1);
        QCOMPARE(a11y.reducedMotion(), reduced);
    }

    void changeSignalsOnlyOnEffectiveChange()
    {
        SettableAccessibility a11y;
        QSignalSpy motion(&a11y, &Accessibility::reducedMotionChanged);
        QSignalSpy scale(&a11y, &Accessibility::textScaleChanged);
        QSignalSpy scheme(&a11y, &Accessibility::colorSchemeChanged);

        // Four calls but two changes: the first turns reduction on, the next two leave it on, and
        // clearing the setting falls back to the desktop's false.
        a11y.setSystemReducedMotion(true);
        a11y.setReducedMotionSetting(true); // still reduced
        a11y.setSystemReducedMotion(false); // the setting holds it
        a11y.setReducedMotionSetting(std::nullopt);
        QCOMPARE(motion.size(), 2);
        QCOMPARE(motion.at(0).at(0).toBool(), true);
        QCOMPARE(motion.at(1).at(0).toBool(), false);

        // 1.0 is already the scale, so only the step to 1.5 is announced.
        a11y.setSystemTextScale(1.0);
        a11y.setSystemTextScale(1.5);
        QCOMPARE(scale.size(), 1);

        a11y.setSystemColorScheme(ColorScheme::Dark);
        a11y.setSystemColorScheme(ColorScheme::Dark);
        QCOMPARE(scheme.size(), 1);
        QCOMPARE(a11y.colorScheme(), ColorScheme::Dark);
    }

    void textScale_data()
    {
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("large");
        QTest::newRow("default") << 1.0 << 1.0 << false;
        QTest::newRow("just below") << 1.25 << 1.25 << false;
        // Large text starts somewhere above 1.25 and no later than 1.3.
        QTest::newRow("10 becomes 13") << 1.3 << 1.3 << true;
        QTest::newRow("large") << 2.0 << 2.0 << true;
        QTest::newRow("zero is unusable") << 0.0 << 1.0 << false;
        QTest::newRow("negative") << -2.0 << 1.0 << false;
        QTest::newRow("not a number") << std::nan("") << 1.0 << false;
        // The cap applies before largeText() is judged, and 3.0 still counts as large.
        QTest::newRow("absurdly large is capped") << 40.0 << 3.0 << true;
    }
    void textScale()
    {
        QFETCH(double, reported);
        QFETCH(double, scale);
        QFETCH(bool, large);
        SettableAccessibility a11y;
        a11y.setSystemTextScale(reported);
        QCOMPARE(a11y.textScale(), scale);
        QCOMPARE(a11y.largeText(), large);
    }

    // Widgets use instance(), provider bodies use the providers: both reach the installed double.
    void installedDoublesAreReachedBothWays()
    {
        SettableAccessibility a11y;
        Haptics haptics;
        test::FakeClock clock;
        {
            ScopedAccessibility useA11y(a11y);
            ScopedHaptics useHaptics(haptics);
            test::ScopedClock useClock(clock);
            // Declared after the scoped installs, so it is destroyed before they are undone.
            ProviderContainer c;
            QCOMPARE(&Accessibility::instance(), &a11y);
            QCOMPARE(c.read(accessibilityProvider), &a11y);
            QCOMPARE(c.read(hapticsProvider), &haptics);
            QCOMPARE(c.read(clockProvider), &clock);

            Haptics::instance().heavy();
            Haptics::instance().heavy();
            Haptics::instance().selection();
            QCOMPARE(haptics.count(HapticKind::Heavy), 2);
            QCOMPARE(haptics.count(HapticKind::Selection), 1);
            QCOMPARE(haptics.count(HapticKind::Light), 0);
            QCOMPARE(haptics.total(), 3);
        }
        QVERIFY(&Accessibility::instance() != &a11y);
        QVERIFY(&Haptics::instance() != &haptics);
        QVERIFY(&Clock::instance() != &clock);
    }

    void headlessDefaultFollowsNoDesktop()
    {
        Accessibility &a11y = Accessibility::instance();
        // With nothing installed, the instance must not be the settable kind.
        QVERIFY(!qobject_cast<SettableAccessibility *>(&a11y));
        QCOMPARE(a11y.textScale(), 1.0);
        QCOMPARE(a11y.colorScheme(), ColorScheme::NoPreference);
    }
};

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
