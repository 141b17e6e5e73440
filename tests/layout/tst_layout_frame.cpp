// The pages before the console and the employee area: connect, sign-in, the
// first administrator's form and the password forms (forced after a
// temporary password, and asked for from the account page), at every window
// size, in the light theme and then, switched while they live, in the dark
// one.

#include "ManualAnimationDriver.h"
#include "StaffConsole.h"
#include "Sweep.h"

#include "features/auth/ConnectScreen.h"
#include "features/auth/SignInScreen.h"
#include "features/staff/dashboard_screen/DashboardScreen.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "ui/PasswordField.h"

#include <QLineEdit>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vuv::test::StaffStart)

namespace {

// What is done on the page before it is swept.
enum class Then {
    nothing,
    typeServer, // the server's address typed and found: the connected card
    refused,    // an employee ID and a password the server refuses
    ended,      // the server ends the session while the dashboard is read again
};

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
    QTest::addColumn<int>("then");
    const int none = int(Then::nothing);
    QTest::newRow("connect") << StaffStart::noServer << u"/connect"_s << u"/connect"_s << none;
    QTest::newRow("connect, server found")
        << StaffStart::noServer << u"/connect"_s << u"/connect"_s << int(Then::typeServer);
    QTest::newRow("sign in") << StaffStart::signedOut << u"/sign-in"_s << u"/sign-in"_s << none;
    QTest::newRow("sign in, refused") << StaffStart::signedOut << u"/sign-in"_s << u"/sign-in"_s << int(Then::refused);
    QTest::newRow("sign in, session ended") << StaffStart::signedIn << u"/hr"_s << u"/sign-in"_s << int(Then::ended);
    QTest::newRow("first administrator") << StaffStart::signedOut << u"/sign-in"_s << u"/setup"_s << none;
    QTest::newRow("forced password change") << StaffStart::mustChange << u"/password"_s << u"/password"_s << none;
    QTest::newRow("change password") << StaffStart::signedIn << u"/hr"_s << u"/password"_s << none;
}

namespace {

// Brings `console` to the page swept: opened, and what is done on it done.
void bringUp(StaffConsole &console, const QString &landing, const QString &location, int then)
{
    QVERIFY(console.start(1280, 820, landing));
    if (then == int(Then::ended)) {
        console.h.server.on("GET", "/api/dashboard",
                            Reply::json(401, QJsonObject{{"error", "Your session has ended. Sign in again."}}));
        auto *dashboard = console.window.findChild<staff::dashboard::DashboardScreen *>();
        QVERIFY(dashboard);
        dashboard->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                console.settle();
                return console.router->location() == location;
            }(),
            10000);
        return;
    }
    if (location != landing)
        QVERIFY2(console.open(location), qPrintable(console.router->location()));
    if (then == int(Then::typeServer)) {
        console.h.server.on("GET", "/api/health",
                            Reply::json(200, QJsonObject{{"setupRequired", false},
                                                         {"companyName", "Vozivida Works and Services"},
                                                         {"city", "Bengaluru"},
                                                         {"version", "2.4.1"}}));
        auto *screen = console.window.findChild<ConnectScreen *>();
        QVERIFY(screen);
        QTest::keyClicks(screen->addressField()->lineEdit(), console.h.server.url().toString());
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                console.settle();
                return screen->probeState();
            }(),
            ConnectScreen::Probe::ok, 10000);
    } else if (then == int(Then::refused)) {
        console.h.server.on("POST", "/api/auth/employee/login",
                            Reply::json(401, QJsonObject{{"error", "Wrong ID or password."}}));
        auto *screen = console.window.findChild<SignInScreen *>();
        QVERIFY(screen);
        QTest::keyClicks(screen->identifierField()->lineEdit(), u"VUV-0142"_s);
        QTest::keyClicks(screen->passwordField()->lineEdit(), u"not-my-password"_s);
        QTest::keyClick(screen->passwordField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                console.settle();
                return !screen->errorText().isEmpty();
            }(),
            10000);
    }
}

} // namespace

void tst_LayoutFrame::everyFramePageFitsEverySize()
{
    QFETCH(StaffStart, start);
    QFETCH(QString, landing);
    QFETCH(QString, location);
    QFETCH(int, then);
    Sweep sweep(u"frame-layout-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'), knownFaults());
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    StaffConsole console(start);
    bringUp(console, landing, location, then);
    QVERIFY(!QTest::currentTestFailed());
    auto &mode = console.container().notifier(themeModeProvider);
    atEverySize(console, driver, [&](bool dark) {
        QCOMPARE(console.router->location(), location);
        sweep.check(console.window, location, dark);
    });
    QVERIFY(!QTest::currentTestFailed());
    // The page, switched to the dark theme while it showed, against the same
    // page brought up anew in the dark theme.
    const QImage switched = switchedPicture(console, driver);
    // A server found shows its address, which differs from one test server
    // (and port) to the next: that page is not compared.
    if (then != int(Then::typeServer)) {
        // The sign-in pages name their server with its port: the fresh page
        // takes this server's port, which is let go first.
        console.h.server.stopListening();
        StaffConsole fresh(start);
        fresh.container().notifier(themeModeProvider).set(ThemeMode::dark);
        bringUp(fresh, landing, location, then);
        QVERIFY(!QTest::currentTestFailed());
        const QString name = u"switched-frame-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        switchedAgainstFresh(sweep, console.window, location, switched, fresh, driver, name);
    }
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_LayoutFrame)
#include "tst_layout_frame.moc"
