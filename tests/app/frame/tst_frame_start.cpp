/*
 * Drives the program's start through startApp and checks the outcome: where the router lands, what
 * the window shows, what the server receives and what is left on disk. Most tests build a Start,
 * fill its keychain with saveSession if a session should exist, call start and then wait with
 * landsOn, since the restore goes on after startApp has returned. Tests about the store file call
 * startApp directly with a directory of their own choosing. Clock, accessibility and animation
 * doubles are put in place before the step that depends on them. Settings that belong to the whole
 * process, such as the theme or an environment variable, are put back at the end of a test.
 */
#include "ManualAnimationDriver.h"

#include "Errors.h"
#include "data/local/LocalStore.h"
#include "features/placeholders/PlaceholderPage.h"
#include "features/root/AppLifecycle.h"
#include "features/root/AppStart.h"
#include "features/root/VuvApp.h"
#include "features/staff/dashboard_screen/DashboardScreen.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/router/Router.h"
#include "router/Splash.h"
#include "state/CoreProviders.h"
#include "state/OutboxController.h"
#include "state/SessionController.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include "FakeClock.h"
#include "LocalStoreFiles.h"
#include "MemorySecureStorage.h"
#include "Settle.h"
#include "TestServer.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vuv;
using namespace vuv::test;

// QTest keeps data columns in QVariant, so the type must be known to the metatype system before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(StoreFile)

namespace {

// The saved session, the server's answer and the queued report all take their account from here.
// They must agree on the id, or the report would be queued for somebody other than the signed-in
// account.
Account accountOf(Role role)
{
    return Account{QStringLiteral("acc-1"), QStringLiteral("ravi"), QStringLiteral("Ravi Kumar"), role,
                   QStringLiteral("Ops")};
}

// The program as it starts: a window, the keychain double, a scratch data
// directory and a local server.
struct Start
{
    // Members are destroyed in reverse order, so the window goes before the server, the storage
    // and the directory it was started with. Keep the window declared after them.
    QTemporaryDir dir;
    MemorySecureStorage storage;
    TestServer server;
    QMainWindow window;
    StartResult result;

    // Must run before start, because the restore reads these keychain entries. The same role and
    // flag go into the keychain and into the reply of /api/me, so the server confirms the saved
    // session instead of changing it.
    void saveSession(Role role, bool mustChange = false)
    {
        storage.values.insert(SessionStore::kServerUrl, server.url().toString());
        storage.values.insert(SessionStore::kToken, QStringLiteral("tok-123"));
        storage.values.insert(
            SessionStore::kAccount,
            QString::fromUtf8(QJsonDocument(accountOf(role).toJson()).toJson(QJsonDocument::Compact)));
        // The storage holds strings, so the flag is written as the word "true" or "false".
        storage.values.insert(SessionStore::kMustChangePassword,
                              mustChange ? QStringLiteral("true") : QStringLiteral("false"));
        server.on(
            "GET", "/api/me",
            Reply::json(200, QJsonObject{{"account", accountOf(role).toJson()}, {"mustChangePassword", mustChange}}));
    }

    // With the default server overridden to nothing, an empty keychain has no server to fall back
    // on and the start leads to /connect. The return value says only that the window was exposed;
    // whether the start itself succeeded is in result.ok().
    bool start(QList<Override> overrides = {})
    {
        overrides.prepend(defaultServerProvider.overrideWithValue(std::nullopt));
        result = startApp(window, &storage, {dir.path(), overrides});
        window.resize(1000, 700);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Null when the start failed. landsOn copes with that and simply times out, while pageTitle
    // dereferences the router, so call pageTitle only after a successful landsOn.
    Router *router() const { return result.app ? result.app->router() : nullptr; }
    bool landsOn(const QString &location, int timeoutMs = 5000)
    {
        // qWaitFor processes events between its checks, which is what lets the restore and the
        // navigation go on while the test waits.
        return QTest::qWaitFor([&] { return router() && router()->location() == location; }, timeoutMs);
    }
    // Needs a started program. The dashboard gets a fixed title, a placeholder gives its own, any
    // other page gives its object name, and no page at all gives an empty string.
    QString pageTitle() const
    {
        // A page that has replaced its placeholder goes by its object name.
        QWidget *current = router()->currentPage();
        if (qobject_cast<staff::dashboard::DashboardScreen *>(current))
            return QStringLiteral("Dashboard");
        if (auto *page = qobject_cast<PlaceholderPage *>(current))
            return page->title();
        return current ? current->objectName() : QString();
    }
};

// A restore that fails the first time it runs and succeeds with "no server" after.
int g_restoreRuns = 0;
// The counter sits outside the class, so the second run succeeds even if the provider makes a new
// object for it. A test using this class has to set the counter to 0 first.
class FailingOnceSession : public SessionController
{
public:
    // The co_return makes this a coroutine, so the exception is kept in the task and reaches
    // whoever awaits it instead of leaving the call directly. The post-increment lets the first
    // run see 0 and throw, and the second see 1 and return.
    QCoro::Task<SessionState> build() override
    {
        if (g_restoreRuns++ == 0)
            throw StateError(QStringLiteral("The system keyring is not available."));
        co_return SessionState{};
    }
};

} // namespace

class tst_FrameStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }

    void emptyKeychainShowsSplashThenConnect();
    void savedSessionGoesHome_data();
    void savedSessionGoesHome();
    void failedRestoreOffersRetry();
    void unopenableStoreExplainsAndFails();
    void unkeepableStoreFileIsLeftAsItWas_data();
    void unkeepableStoreFileIsLeftAsItWas();
    void storeOpenedAheadIsTheOneStartedWith_data();
    void storeOpenedAheadIsTheOneStartedWith();
    void returningToForegroundSendsTheOutbox();
    void reminderTapsOpenToday();
    void biometricOfferAfterRestore_data();
    void biometricOfferAfterRestore();
    void offerRules();
    void themeModeFollowsChoiceAndDesktop();
};

void tst_FrameStart::emptyKeychainShowsSplashThenConnect()
{
    Start s;
    // Held keychain reads keep the restore pending. Without this the splash could be gone before
    // the checks below look at it.
    s.storage.setHanging(true);
    QVERIFY(s.start());
    QVERIFY(s.result.ok());
    QCOMPARE(s.window.windowTitle(), QStringLiteral("Vozivida"));
    // A QLocale built without arguments is the process default, so this checks the locale in force
    // after the start.
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(s.router()->location(), QStringLiteral("/"));
    auto *splash = qobject_cast<Splash *>(s.router()->currentPage());
    QVERIFY(splash);
    QVERIFY(!splash->showsFailure());
    // Everything already queued gets its turn here. Staying on "/" afterwards shows that the
    // splash waits for the keychain and not merely for the next event.
    deliverQueued();
    QCOMPARE(s.router()->location(), QStringLiteral("/"));

    // Hanging is turned off before the release, so that reads made after the held ones are not
    // held in their turn.
    s.storage.setHanging(false);
    s.storage.release();
    QVERIFY(s.landsOn(QStringLiteral("/connect")));
    QVERIFY(s.router()->currentPage());
    QVERIFY(!qobject_cast<Splash *>(s.router()->currentPage()));
    // With no saved server there is nobody to ask, so the whole path to /connect must pass without
    // a request.
    QCOMPARE(s.server.count(), 0);
}

void tst_FrameStart::savedSessionGoesHome_data()
{
    // Employees land on /today, admin and hr both on /hr. A pending password change takes
    // precedence over the role's home, as the last row shows; its empty title means that the title
    // is not compared.
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("mustChange");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("title");
    QTest::newRow("employee") << Role::employee << false << "/today"
                              << "Today";
    QTest::newRow("admin") << Role::admin << false << "/hr"
                           << "Dashboard";
    QTest::newRow("hr") << Role::hr << false << "/hr"
                        << "Dashboard";
    QTest::newRow("must change password") << Role::employee << true << "/password"
                                          << "";
}

void tst_FrameStart::savedSessionGoesHome()
{
    QFETCH(Role, role);
    QFETCH(bool, mustChange);
    QFETCH(QString, location);
    QFETCH(QString, title);
    Start s;
    s.saveSession(role, mustChange);
    QVERIFY(s.start());
    QVERIFY(s.landsOn(location));
    if (!title.isEmpty())
        QCOMPARE(s.pageTitle(), title);
    // Landing on the page does not prove that the server has seen the request yet, so the request
    // is awaited before it is read.
    QVERIFY(s.server.waitForRequests(1));
    QCOMPARE(s.server.requests().first().path, QStringLiteral("/api/me"));
    // The token comes from saveSession, so a match shows that the restored session is the one used
    // for the call.
    QCOMPARE(s.server.requests().first().header("authorization"), QByteArray("Bearer tok-123"));
}

void tst_FrameStart::failedRestoreOffersRetry()
{
    // The counter is global and would keep its value from an earlier run, in which case the first
    // restore would not fail.
    g_restoreRuns = 0;
    Start s;
    QVERIFY(s.start({sessionProvider.overrideWith([] { return std::make_unique<FailingOnceSession>(); })}));
    auto *splash = qobject_cast<Splash *>(s.router()->currentPage());
    QVERIFY(splash);
    // The exception travels through the restore's task, so the failure may appear only after
    // events have been processed.
    QVERIFY(QTest::qWaitFor([&] { return splash->showsFailure(); }));
    QCOMPARE(splash->failureText(), QStringLiteral("The system keyring is not available."));
    QCOMPARE(s.router()->location(), QStringLiteral("/"));
    QTest::mouseClick(splash->retryButton(), Qt::LeftButton);
    QVERIFY(s.landsOn(QStringLiteral("/connect")));
    // One run from the start and one from the click. A higher number would mean that the restore
    // was also repeated without being asked.
    QCOMPARE(g_restoreRuns, 2);
}

void tst_FrameStart::unopenableStoreExplainsAndFails()
{
    QTemporaryDir dir;
    // A file where the data directory should be.
    const QString blocked = dir.filePath(QStringLiteral("data"));
    // A path below a regular file can never become a directory, so opening the store in
    // blocked/inner must fail whatever rights the user has.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    MemorySecureStorage storage;
    QMainWindow window;
    const StartResult result = startApp(window, &storage, {blocked + QStringLiteral("/inner"), {}});
    QVERIFY(!result.ok());
    QVERIFY2(result.failure.contains(QDir::toNativeSeparators(blocked + QStringLiteral("/inner/vuv_local.sqlite3"))),
             qPrintable(result.failure));
    auto *message = window.findChild<VuvLabel *>(QStringLiteral("startFailure"));
    QVERIFY(message);
    QCOMPARE(message->text(), result.failure);
    // A failed store stops the start before the keychain is touched, so no operation may have been
    // recorded.
    QVERIFY(storage.operations.isEmpty());

    // Closing the window ends the program with a failure status.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The click is queued because exec blocks: a zero timer fires once the event loop runs, and
    // only then can Quit end that loop.
    QTimer::singleShot(0, &window, [&] {
        for (VuvButton *b : window.findChildren<VuvButton *>())
            if (b->label() == QStringLiteral("Quit"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    // If Quit does nothing, this ends the loop after five seconds. The status 99 differs from the
    // expected 1, so the test fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    const int status = QApplication::exec();
    // This setting belongs to the application object that all tests here share, so it is put back
    // to Qt's default.
    QApplication::setQuitOnLastWindowClosed(true);
    QCOMPARE(status, 1);
}

// A store file this version cannot keep stops the start on the page that
// names it and says what to do; the file stays byte for byte as it was.
void tst_FrameStart::unkeepableStoreFileIsLeftAsItWas_data()
{
    // The reason is the end of the message, after the path. The first two rows expect advice on
    // what to do with the file; the last expects SQLite's own wording for a file that is no
    // database.
    QTest::addColumn<StoreFile>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("written by a newer version")
        << StoreFile::newerVersion
        << QStringLiteral("This file was written by a newer version of Vozivida. Install that version again, or move "
                          "the file away to start fresh.");
    QTest::newRow("a table's page damaged")
        << StoreFile::damagedTablePage
        << QStringLiteral("This file is damaged. Move it away to start fresh, and keep it: the drafts and unsent "
                          "reports in it may still be recovered.");
    QTest::newRow("not a database") << StoreFile::notADatabase << QStringLiteral("file is not a database");
}

void tst_FrameStart::unkeepableStoreFileIsLeftAsItWas()
{
    QFETCH(StoreFile, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writeStoreFile(dir.path(), kind);
    const QString path = storePath(dir.path());
    // Read before the start, so that the comparison at the end covers everything the start did to
    // the file.
    const QByteArray before = fileBytes(path);

    MemorySecureStorage storage;
    {
        // Window and result live in an inner block, so they are gone before the file is compared.
        // A write made while they are torn down would be noticed too.
        QMainWindow window;
        const StartResult result = startApp(window, &storage, {dir.path(), {}});
        QVERIFY(!result.ok());
        QStringList texts;
        for (VuvLabel *label : window.findChildren<VuvLabel *>())
            texts.append(label->text());
        // Comparing the whole list also fixes the order of the texts and rules out any further
        // label.
        QCOMPARE(texts, QStringList({QStringLiteral("Vozivida can't start"),
                                     QStringLiteral("The local database %1 could not be opened: %2")
                                         .arg(QDir::toNativeSeparators(path), reason)}));
        const QList<VuvButton *> buttons = window.findChildren<VuvButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->label(), QStringLiteral("Quit"));
        QVERIFY(storage.operations.isEmpty());
    }
    QApplication::setQuitOnLastWindowClosed(true);
    QVERIFY(fileBytes(path) == before);
    // The directory may hold nothing but the store file: no journal or write-ahead log from SQLite
    // and no copy set aside.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{LocalStore::kFileName});
}

// The program opens its store before the application object exists; the
// start takes that store, refusal included, unless it is given a directory of
// its own.
void tst_FrameStart::storeOpenedAheadIsTheOneStartedWith_data()
{
    // The first two rows start with the store opened ahead and share its fate. In the last row
    // that store is refused, yet the start succeeds, because a given directory takes precedence.
    QTest::addColumn<bool>("refusedAhead");
    QTest::addColumn<bool>("ownDirectory");
    QTest::addColumn<bool>("starts");
    QTest::newRow("a first start") << false << false << true;
    QTest::newRow("a file it cannot keep") << true << false << false;
    QTest::newRow("a directory of its own") << true << true << true;
}

void tst_FrameStart::storeOpenedAheadIsTheOneStartedWith()
{
    QFETCH(bool, refusedAhead);
    QFETCH(bool, ownDirectory);
    QFETCH(bool, starts);
    QTemporaryDir data;
    QTemporaryDir own;
    // Kept so that the end of the test can restore it. A null array stands for a variable that was
    // not set, which is then removed instead of being set to an empty value.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString appDirectory = LocalStore::applicationSupportDirectory();
    // Guards the lines below, which write a store file: the directory must lie in the scratch area
    // and not in the user's own data.
    QVERIFY(appDirectory.startsWith(data.path()));
    if (refusedAhead) {
        QVERIFY(QDir().mkpath(appDirectory));
        writeStoreFile(appDirectory, StoreFile::newerVersion);
    }
    const QByteArray before = fileBytes(storePath(appDirectory));
    StartOptions options;
    // No path is passed, so the store is looked up through the environment. The variable and any
    // prepared file must therefore be in place before this call.
    options.opening = openLocalStoreAside();
    QVERIFY(options.opening);
    if (ownDirectory)
        options.dataDirectory = own.path();

    MemorySecureStorage storage;
    {
        QMainWindow window;
        const StartResult result = startApp(window, &storage, options);
        QCOMPARE(result.ok(), starts);
        if (!starts)
            QVERIFY2(result.failure.contains(QDir::toNativeSeparators(storePath(appDirectory))) &&
                         result.failure.contains(QStringLiteral("written by a newer version")),
                     qPrintable(result.failure));
        // A store appears in the own directory only when that directory was given. The
        // application's directory has one in each row, either written by the test or created by
        // opening ahead.
        QCOMPARE(QFile::exists(storePath(own.path())), ownDirectory);
        QVERIFY(QFile::exists(storePath(appDirectory)));
    }
    QApplication::setQuitOnLastWindowClosed(true);
    if (refusedAhead)
        QVERIFY(fileBytes(storePath(appDirectory)) == before);
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

void tst_FrameStart::returningToForegroundSendsTheOutbox()
{
    Start s;
    s.saveSession(Role::employee);
    {
        // The block closes this store before the program opens the same file. The report is queued
        // under the server address and account id that saveSession uses, so it belongs to the
        // restored session.
        LocalStore store = LocalStore::open(s.dir.path());
        DprInput input;
        input.reportDate = QStringLiteral("2025-03-13");
        input.tasks.append(
            DprTask{QStringLiteral("Client call"), QStringLiteral("Went through the plan"), TaskStatus::completed});
        input.planTomorrow = QStringLiteral("Follow up");
        store.enqueue(LocalAccount{s.server.url().toString(), accountOf(Role::employee).id}, input);
    }
    // The server is having a bad day: the report stays queued after each try.
    s.server.on("PUT", "/api/me/reports/2025-03-13", Reply::json(503, QJsonObject{{"error", "Down for maintenance"}}));
    // Counts sending attempts only; other requests, such as the one to /api/me, are left out.
    auto puts = [&] {
        int n = 0;
        for (const RecordedRequest &r : s.server.requests())
            n += r.method == "PUT";
        return n;
    };
    QVERIFY(s.start());
    QVERIFY(s.landsOn(QStringLiteral("/today")));
    OutboxController &outbox = ProviderContainer::of(&s.window)->notifier(outboxProvider);
    // The start's own pass (if any) has ended.
    deliverQueued();
    QTRY_VERIFY(!outbox.isBusy());
    // The start may or may not have tried to send already, so later checks count from this number
    // and not from zero.
    const int before = puts();

    QSignalSpy paused(s.result.app, &VuvApp::paused);
    QSignalSpy resumed(s.result.app, &VuvApp::resumed);
    // QSignalSpy::wait sees only signals that arrive after it is called. The test thus relies on
    // paused and resumed coming later from the event loop, not from within the window calls.
    s.window.showMinimized();
    QVERIFY(paused.wait(2000));
    QVERIFY(s.result.app->lifecycle()->isBackground());
    deliverQueued();
    // A pass started by going away would be running or done by now.
    QVERIFY(!outbox.isBusy());
    QCOMPARE(puts(), before);

    s.window.showNormal();
    QVERIFY(resumed.wait(2000));
    QVERIFY(QTest::qWaitFor([&] { return puts() == before + 1; }));
    // A flush while a pass runs joins it; let this one end first.
    QVERIFY(QTest::qWaitFor([&] { return !outbox.isBusy(); }));

    // Hidden counts as away too.
    s.window.hide();
    QVERIFY(paused.wait(2000));
    s.window.show();
    QVERIFY(resumed.wait(2000));
    // One for minimising and one for hiding, so neither way of going away may be reported twice.
    QCOMPARE(paused.size(), 2);
    QVERIFY(QTest::qWaitFor([&] { return puts() == before + 2; }));
}

void tst_FrameStart::reminderTapsOpenToday()
{
    Start s;
    s.saveSession(Role::employee);
    QVERIFY(s.start());
    QVERIFY(s.landsOn(QStringLiteral("/today")));
    // Leaving /today first matters: otherwise the landing after the tap would be true before the
    // tap had done anything.
    s.router()->go(QStringLiteral("/payslips"));
    QVERIFY(s.landsOn(QStringLiteral("/payslips")));

    // Under the lock screen the tap still navigates; the lock stays on top.
    auto *lock = new QWidget;
    s.result.app->setLockScreen(lock);
    s.result.app->reminderTapped(QStringLiteral("today"));
    QVERIFY(s.landsOn(QStringLiteral("/today")));
    QCOMPARE(s.result.app->lockScreen(), lock);
    s.result.app->setLockScreen(nullptr);
    QCOMPARE(s.result.app->lockScreen(), nullptr);

    // For staff a tap leads to their own home, /hr, not to /today. This tap carries an empty
    // payload, where the employee's carried "today".
    Start staff;
    staff.saveSession(Role::hr);
    QVERIFY(staff.start());
    QVERIFY(staff.landsOn(QStringLiteral("/hr")));
    staff.router()->go(QStringLiteral("/hr/tools"));
    QVERIFY(staff.landsOn(QStringLiteral("/hr/tools")));
    staff.result.app->reminderTapped({});
    QVERIFY(staff.landsOn(QStringLiteral("/hr")));
}

void tst_FrameStart::biometricOfferAfterRestore_data()
{
    QTest::addColumn<bool>("mustChange");
    QTest::addColumn<int>("offers");
    QTest::newRow("signed in") << false << 1;
    QTest::newRow("password change first") << true << 0;
}

void tst_FrameStart::biometricOfferAfterRestore()
{
    QFETCH(bool, mustChange);
    QFETCH(int, offers);
    // The fake clock has to be in place before the start, so that the delay of the offer is
    // measured on it. It moves only through advance, however long landsOn really waits.
    FakeClock clock;
    ScopedClock use(clock);
    Start s;
    s.saveSession(Role::employee, mustChange);
    QVERIFY(s.start());
    QList<QWidget *> offeredOn;
    // The app exists only after start, so the callback is set here. That is still in time, because
    // the fake clock has not moved yet.
    s.result.app->setBiometricOffer([&](QWidget *page) -> QCoro::Task<void> {
        offeredOn.append(page);
        co_return;
    });
    QVERIFY(s.landsOn(mustChange ? QStringLiteral("/password") : QStringLiteral("/today")));
    // Stops one millisecond short of the delay and then adds that one, so an offer that comes too
    // early fails as surely as one that comes too late.
    clock.advance(VuvApp::biometricOfferDelayMs - 1);
    QCOMPARE(offeredOn.size(), 0);
    clock.advance(1);
    QCOMPARE(offeredOn.size(), offers);
    if (offers)
        QCOMPARE(offeredOn.first(), s.router()->currentPage());
}

void tst_FrameStart::offerRules()
{
    // Three states build on each other: a server without a token, the same server signed in, and
    // signed in with a password change pending.
    SessionState out;
    out.server = QUrl(QStringLiteral("https://x.example"));
    SessionState in = out;
    in.token = QStringLiteral("t");
    in.account = accountOf(Role::employee);
    SessionState forced = in;
    forced.mustChangePassword = true;

    // The arguments are the state before and the state after. An offer is due when the session
    // becomes usable: the new state is signed in with no password change pending, and the old one
    // was not already like that. So forced to in offers, while in to in does not.
    QVERIFY(VuvApp::offersBiometrics(std::nullopt, in));
    QVERIFY(VuvApp::offersBiometrics(out, in));
    QVERIFY(!VuvApp::offersBiometrics(out, forced));
    QVERIFY(VuvApp::offersBiometrics(forced, in));
    QVERIFY(!VuvApp::offersBiometrics(forced, std::nullopt));
    QVERIFY(!VuvApp::offersBiometrics(in, in));
    QVERIFY(!VuvApp::offersBiometrics(in, out));
    QVERIFY(!VuvApp::offersBiometrics(std::nullopt, out));
}

void tst_FrameStart::themeModeFollowsChoiceAndDesktop()
{
    // Installed before the start, so the program reads its colour scheme from this double and not
    // from the desktop running the test.
    SettableAccessibility desktop;
    ScopedAccessibility use(desktop);
    Start s;
    QVERIFY(s.start());
    QCOMPARE(theme().appearance(), Appearance::light);
    ThemeModeController &mode = ProviderContainer::of(&s.window)->notifier(themeModeProvider);

    // "system" follows the desktop's colour scheme as it changes.
    desktop.setSystemColorScheme(ColorScheme::Dark);
    QCOMPARE(theme().appearance(), Appearance::dark);
    mode.set(ThemeMode::light);
    QCOMPARE(theme().appearance(), Appearance::light);
    // The choice is stored as well as applied, under the key kTheme in the keychain double.
    QCOMPARE(s.storage.value(SessionStore::kTheme), std::optional<QString>(QStringLiteral("light")));
    mode.set(ThemeMode::system);
    QCOMPARE(theme().appearance(), Appearance::dark);
    desktop.setSystemColorScheme(ColorScheme::Light);
    QCOMPARE(theme().appearance(), Appearance::light);
    // A change once the program runs blends over 200 ms instead of jumping;
    // animation time moves only when the test says so.
    ManualAnimationDriver driver;
    mode.set(ThemeMode::dark);
    // The appearance names the target at once, while the colours are still on their way. That is
    // why the checks below compare the surface colour.
    QCOMPARE(theme().appearance(), Appearance::dark);
    driver.advance(50);
    QVERIFY(theme().colors().surface != AppTheme::dark().colors.surface);
    // 50 and 200 make 250 ms, past the end of the 200 ms blend, so the colour must now match
    // exactly.
    driver.advance(200);
    QCOMPARE(theme().colors().surface, AppTheme::dark().colors.surface);
    // The theme outlives this test, so it goes back to light and the blend is run to its end while
    // the driver still exists.
    theme().setAppearance(Appearance::light);
    driver.advance(200);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it; without it the slots and the metaobject would not link.
QTEST_MAIN(tst_FrameStart)
#include "tst_frame_start.moc"
