// The pages before the console and the employee area: connect, sign-in, the
// first administrator's form and the password forms (forced after a
// temporary password, and asked for from the account page), at every window
// size, in the light theme and then, switched while they live, in the dark
// one.

#include "ManualAnimationDriver.h"
#include "StaffConsole.h"
#include "Sweep.h"

#include "state/ThemeModeController.h"
#include "theme/Fonts.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vuv::test::StaffStart)

namespace {

// None known: a fault the sweep finds is a fault of the page.
std::vector<KnownFault> knownFaults()
{
    return {};
}

} // namespace

class tst_LayoutFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyFramePageFitsEverySize_data();
    void everyFramePageFitsEverySize();
};

void tst_LayoutFrame::everyFramePageFitsEverySize_data()
{
    QTest::addColumn<StaffStart>("start");
    QTest::addColumn<QString>("landing");
    QTest::addColumn<QString>("location");
    QTest::newRow("connect") << StaffStart::noServer << u"/connect"_s << u"/connect"_s;
    QTest::newRow("sign in") << StaffStart::signedOut << u"/sign-in"_s << u"/sign-in"_s;
    QTest::newRow("first administrator") << StaffStart::signedOut << u"/sign-in"_s << u"/setup"_s;
    QTest::newRow("forced password change") << StaffStart::mustChange << u"/password"_s << u"/password"_s;
    QTest::newRow("change password") << StaffStart::signedIn << u"/hr"_s << u"/password"_s;
}

void tst_LayoutFrame::everyFramePageFitsEverySize()
{
    QFETCH(StaffStart, start);
    QFETCH(QString, landing);
    QFETCH(QString, location);
    Sweep sweep(u"frame-layout-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'), knownFaults());
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    StaffConsole console(start);
    QVERIFY(console.start(1280, 820, landing));
    if (location != landing)
        QVERIFY2(console.open(location), qPrintable(console.router->location()));
    auto &mode = console.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            console.settle();
            driver.advance(1000);
        }
        for (const int height : kSweepHeights)
            for (const int width : kSweepWidths) {
                console.resize(width, height);
                driver.advance(1000);
                QCoreApplication::processEvents();
                QCOMPARE(console.router->location(), location);
                sweep.check(console.window, location, dark);
            }
    }
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_LayoutFrame)
#include "tst_layout_frame.moc"
