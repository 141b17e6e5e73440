#include "BiometricDoubles.h"

#include "AsyncTest.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Settle.h"
#include "TestServer.h"

#include "features/auth/ConnectScreen.h"
#include "features/auth/SignInScreen.h"
#include "features/device/biometric/BiometricOffer.h"
#include "features/lock/AppLock.h"
#include "features/lock/LockScreen.h"
#include "features/root/AppLifecycle.h"
#include "features/root/AppStart.h"
#include "features/root/VuvApp.h"
#include "platform/async/RunDetached.h"
#include "platform/haptics/Haptics.h"
#include "platform/router/PageFocus.h"
#include "platform/router/Router.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"
#include "ui/VuvSheet.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace vuv;
using namespace vuv::test;

namespace {

// The program as it starts, with a saved employee session that the local
// server confirms, the in-memory keychain, a scripted reader and a stepping
// clock for the offer's delay and the time in the background.
struct Program
{
    FakeClock clock;
    ScopedClock useClock{clock};
    Haptics haptics;
    ScopedHaptics useHaptics{haptics};
    QTemporaryDir dir;
    MemorySecureStorage storage;
    ScriptedBiometric reader;
    TestServer server;
    QMainWindow window;
    StartResult result;
    Account account;

    explicit Program(std::optional<QString> preference, const Account &account = asha()) : account(account)
    {
        storage.values.insert(SessionStore::kServerUrl, server.url().toString());
        storage.values.insert(SessionStore::kToken, QStringLiteral("tok-1"));
        storage.values.insert(SessionStore::kAccount,
                              QString::fromUtf8(QJsonDocument(account.toJson()).toJson(QJsonDocument::Compact)));
        storage.values.insert(SessionStore::kMustChangePassword, QStringLiteral("false"));
        if (preference)
            storage.values.insert(SessionStore::kBiometric, *preference);
        server.on("GET", "/api/me",
                  Reply::json(200, QJsonObject{{"account", account.toJson()}, {"mustChangePassword", false}}));
        server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{{"ok", true}}));
    }

    bool start()
    {
        result = startApp(window, &storage,
                          {dir.path(),
                           {defaultServerProvider.overrideWithValue(std::nullopt),
                            biometricAuthProvider.overrideWithValue(&reader)}});
        window.resize(900, 640);
        window.show();
        return result.ok() && QTest::qWaitForWindowExposed(&window);
    }

    ProviderContainer &container() const { return *ProviderContainer::of(&window); }
    Router *router() const { return result.app->router(); }
    bool landsOn(const QString &location)
    {
        return QTest::qWaitFor([&] { return router()->location() == location; }, 5000);
    }
    LockScreen *lockScreen() const { return qobject_cast<LockScreen *>(result.app->lockScreen()); }
    BiometricOfferPanel *offer() const { return window.findChild<BiometricOfferPanel *>(); }
    std::optional<QString> stored() const { return storage.value(SessionStore::kBiometric); }
};

// Every name a screen reader finds showing in `root`: what is hidden (and all
// under it) is not read.
QStringList shownNames(QWidget *root)
{
    QStringList names;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node || node->state().invisible)
            return;
        if (const QString name = node->text(QAccessible::Name); !name.isEmpty())
            names << name;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return names;
}

// Every name in `root`'s accessible tree, hidden nodes included: what a
// screen reader's object navigation or search finds.
QStringList everyName(QWidget *root)
{
    QStringList names;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node)
            return;
        if (const QString name = node->text(QAccessible::Name); !name.isEmpty())
            names << name;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return names;
}

} // namespace

class tst_BiometricScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void offerOutcomes_data();
    void offerOutcomes();
    void noOffer_data();
    void noOffer();
    void lockScreenOverPage();
    void lockHidesThePage_data();
    void lockHidesThePage();
    void lockScreenOneRequestAtATime();
    void lockScreenWithoutReader();
    void passwordInstead_data();
    void passwordInstead();
    void locksAgainAfterTimeAway();
    void locksAfterKeyringTriedAgain();
    void lockClosesOpenSheets();
    void greeting_data();
    void greeting();
};

void tst_BiometricScreens::offerOutcomes_data()
{
    QTest::addColumn<QString>("answer"); // "dismiss", "not now" or "use"
    QTest::addColumn<BiometricOutcome>("scan");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("staff"); // the page to turn it off is then Account, not Me

    QTest::newRow("dismissed") << u"dismiss"_qs << BiometricOutcome::Success << u"off"_qs << false;
    QTest::newRow("not now") << u"not now"_qs << BiometricOutcome::Success << u"off"_qs << false;
    QTest::newRow("use, then cancel") << u"use"_qs << BiometricOutcome::Cancelled << u"off"_qs << false;
    QTest::newRow("use, not recognised") << u"use"_qs << BiometricOutcome::Failure << u"off"_qs << false;
    QTest::newRow("use, recognised") << u"use"_qs << BiometricOutcome::Success << u"on"_qs << false;
    QTest::newRow("staff, use, recognised") << u"use"_qs << BiometricOutcome::Success << u"on"_qs << true;
}

void tst_BiometricScreens::offerOutcomes()
{
    QFETCH(QString, answer);
    QFETCH(BiometricOutcome, scan);
    QFETCH(QString, stored);
    QFETCH(bool, staff);

    Program p(std::nullopt, staff ? Account{u"u2"_qs, u"meera"_qs, u"Meera Iyer"_qs, Role::hr, {}} : asha());
    p.reader.outcomes = {scan};
    QVERIFY(p.start());
    QVERIFY(p.landsOn(staff ? u"/hr"_qs : u"/today"_qs));
    p.clock.advance(VuvApp::biometricOfferDelayMs - 1);
    deliverQueued();
    QVERIFY(!p.offer());
    p.clock.advance(1);
    QTRY_VERIFY(p.offer());
    QCOMPARE(p.haptics.count(HapticKind::Light), 1);
    QCOMPARE(p.offer()->acceptButton()->label(), u"Use fingerprint"_qs);
    QCOMPARE(p.offer()->bodyText(),
             u"Faster than typing your password every evening. You can turn it off any time in "_qs +
                 (staff ? u"Account."_qs : u"Me."_qs));
    if (answer == u"not now") {
        ManualAnimationDriver driver; // the sheet's entrance, run to its end
        driver.advance(3000);
        const QStringList faults = partFaults(*p.offer());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_qs)));
    }

    if (answer == u"dismiss")
        OverlayHost::of(&p.window)->topRoute()->close();
    else if (answer == u"not now")
        QTest::mouseClick(p.offer()->declineButton(), Qt::LeftButton);
    else
        QTest::mouseClick(p.offer()->acceptButton(), Qt::LeftButton);

    QTRY_COMPARE(p.stored(), std::optional<QString>(stored));
    QCOMPARE(p.container().read(biometricPrefProvider).value(), std::optional<bool>(stored == u"on"));
    QCOMPARE(p.reader.reasons, answer == u"use" ? QStringList{u"Turn on fingerprint for Vozivida"_qs} : QStringList());
    QVERIFY(!p.result.app->lockScreen());
}

void tst_BiometricScreens::noOffer_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<std::optional<QString>>("preference");
    QTest::newRow("no reader") << false << std::optional<QString>();
    QTest::newRow("already declined") << true << std::optional<QString>(u"off"_qs);
}

void tst_BiometricScreens::noOffer()
{
    QFETCH(bool, reader);
    QFETCH(std::optional<QString>, preference);
    Program p(preference);
    p.reader.available = reader;
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/today"_qs));
    p.clock.advance(5000);
    QTest::qWait(50);
    QVERIFY(!p.offer());
    QCOMPARE(p.stored(), preference);
    QVERIFY(!p.storage.operations.contains(u"write vuv.biometric"_qs));
    QCOMPARE(p.haptics.total(), 0);
    QVERIFY(!p.result.app->lockScreen());
}

void tst_BiometricScreens::lockScreenOverPage()
{
    Program p(u"on"_qs);
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/today"_qs));
    QTRY_VERIFY(p.lockScreen());
    QWidget *page = p.router()->currentPage();
    QVERIFY(page);
    LockScreen *lock = p.lockScreen();
    QCOMPARE(lock->greeting(), u"Welcome back, Asha"_qs);
    QCOMPARE(lock->geometry().size(), p.result.app->size());

    // It asks as soon as it is shown; the scan is refused.
    QTRY_COMPARE(p.reader.reasons, QStringList{u"Unlock Vozivida"_qs});
    QVERIFY(lock->isBusy());
    p.reader.answer(BiometricOutcome::Failure);
    QTRY_VERIFY(!lock->isBusy());
    QVERIFY(p.lockScreen());
    QVERIFY(lock->passwordButton()->isEnabled());
    QCOMPARE(lock->unlockButton()->label(), u"Unlock with fingerprint"_qs);
    // Nothing under the lock takes the focus.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(!focus || !page->isAncestorOf(focus));
    {
        ManualAnimationDriver driver; // the entrance, run to its end before the picture
        driver.advance(3000);
        VUV_EXPECT_PAGE_FACTS(p.window, lock);
        // The lock hides the page under it: a page of its own, kept as a
        // reference.
        VUV_EXPECT_PICTURE(u"lock-screen"_qs, p.window);
    }

    // Pressing again asks again; a recognised finger unlocks, and the page
    // under it is the one that was there.
    p.reader.outcomes = {BiometricOutcome::Success};
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    QTRY_VERIFY(!p.result.app->lockScreen());
    QCOMPARE(p.reader.reasons.size(), 2);
    QCOMPARE(p.haptics.count(HapticKind::Light), 1);
    QCOMPARE(p.router()->currentPage(), page);
    QVERIFY(!p.container().read(appLockProvider));
}

void tst_BiometricScreens::lockHidesThePage_data()
{
    QTest::addColumn<bool>("snackUnderLock"); // else raised before it locks
    QTest::addColumn<bool>("byPassword");     // else a recognised finger
    QTest::addColumn<bool>("snackAfter");
    QTest::newRow("snack showing when it locks") << false << false << false;
    QTest::newRow("snack raised under the lock") << true << false << true;
    QTest::newRow("snack under the lock, then password") << true << true << false;
}

// Locked, nothing of the page is there for anyone: not for the eye, not for a
// screen reader, not through a snack's action. Unlocked, it is all back as it
// was: names, scroll position and focus.
void tst_BiometricScreens::lockHidesThePage()
{
    QFETCH(bool, snackUnderLock);
    QFETCH(bool, byPassword);
    QFETCH(bool, snackAfter);
    Program p(u"off"_qs);
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/today"_qs));
    await(p.container().notifier(biometricPrefProvider).set(true));
    p.window.resize(900, 420);
    QWidget *page = p.router()->currentPage();
    const QStringList pageNames = shownNames(page);
    QVERIFY(!pageNames.isEmpty());
    QVERIFY(!shownNames(&p.window).contains(u"Vozivida is locked."_qs));
    QWidget *focused = nullptr;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            focused = w;
            break;
        }
    }
    QVERIFY(focused);
    focused->setFocus(Qt::OtherFocusReason);
    QCOMPARE(p.window.focusWidget(), focused);
    auto *scroll = page->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 40);
    scroll->verticalScrollBar()->setValue(40);

    bool acted = false;
    OverlayHost *host = OverlayHost::of(&p.window);
    auto raise = [&] {
        showSnack(page, u"17 Dec report sent"_qs, {.kind = SnackKind::success, .action = u"View"_qs, .onAction = [&] {
                                                       acted = true;
                                                       p.router()->go(u"/reports"_qs);
                                                   }});
    };
    if (!snackUnderLock) {
        raise();
        QTRY_VERIFY(host->snackBar());
    }
    p.container().notifier(appLockProvider).paused();
    p.clock.advance(61000);
    p.container().notifier(appLockProvider).resumed();
    QTRY_VERIFY(p.lockScreen());
    QTRY_VERIFY(p.reader.isWaiting());
    if (snackUnderLock)
        raise();

    // Nothing of the page reads, the lock says what it is, and no snack
    // stands over it: none there to press, Escape or Enter act on nothing.
    const QStringList locked = shownNames(&p.window);
    for (const QString &name : pageNames)
        QVERIFY2(!locked.contains(name), qPrintable(name));
    // Not there at all, not only not showing.
    const QStringList lockedTree = everyName(&p.window);
    for (const QString &name : pageNames)
        QVERIFY2(lockedTree.contains(name) == locked.contains(name), qPrintable(name));
    QVERIFY(!lockedTree.contains(u"17 Dec report sent"_qs));
    QVERIFY(!lockedTree.contains(u"View"_qs));
    if (FloatingBar *held = host->heldBar()) {
        // Its action, pressed as a reader's "activate" presses, does nothing.
        QVERIFY(!held->isEnabled());
        for (QAbstractButton *button : held->findChildren<QAbstractButton *>()) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(button);
            QVERIFY(node->state().disabled);
            if (QAccessibleActionInterface *actions = node->actionInterface())
                for (const QString &action : actions->actionNames())
                    actions->doAction(action);
        }
        QTest::qWait(50);
    }
    QVERIFY2(locked.contains(u"Vozivida is locked."_qs), qPrintable(locked.join(u" | ")));
    QVERIFY2(locked.contains(u"Welcome back, Asha"_qs), qPrintable(locked.join(u" | ")));
    QVERIFY(!host->bar());
    for (SnackBar *bar : p.window.findChildren<SnackBar *>())
        QVERIFY(!bar->isVisible());
    for (int key : {Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(&p.window, Qt::Key(key));
    QCOMPARE(p.router()->location(), u"/today"_qs);
    QVERIFY(!acted);

    if (byPassword) {
        p.reader.answer(BiometricOutcome::Cancelled);
        QTRY_VERIFY(p.lockScreen()->passwordButton()->isEnabled());
        QTest::mouseClick(p.lockScreen()->passwordButton(), Qt::LeftButton);
        QVERIFY(p.landsOn(u"/sign-in"_qs));
        QTRY_VERIFY(!p.result.app->lockScreen());
    } else {
        p.reader.answer(BiometricOutcome::Success);
        QTRY_VERIFY(!p.result.app->lockScreen());
        const QStringList back = shownNames(&p.window);
        for (const QString &name : pageNames)
            QVERIFY2(back.contains(name), qPrintable(name));
        QCOMPARE(p.window.focusWidget(), focused);
        QCOMPARE(scroll->verticalScrollBar()->value(), 40);
    }
    // What waited shows to the person who is back, and only to them; what
    // showed when it locked was seen already.
    if (snackAfter) {
        QVERIFY(host->snackBar());
        QCOMPARE(host->snackBar()->message(), u"17 Dec report sent"_qs);
    } else {
        QVERIFY(!host->bar());
        QVERIFY(!host->heldBar());
    }
    QVERIFY(!acted);
}

void tst_BiometricScreens::lockScreenOneRequestAtATime()
{
    Program p(u"on"_qs);
    QVERIFY(p.start());
    QTRY_VERIFY(p.lockScreen());
    QTRY_VERIFY(p.reader.isWaiting());
    LockScreen *lock = p.lockScreen();
    // A press during the scan starts nothing new; Escape gives the scan up.
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    QCOMPARE(p.reader.reasons.size(), 1);
    lock->setFocus();
    QTest::keyClick(lock, Qt::Key_Escape);
    QCOMPARE(p.reader.cancels, 1);
    QTRY_VERIFY(!lock->isBusy());
    QVERIFY(p.lockScreen());
}

// Turned on while a reader was there, which has gone since: the lock still
// holds, and the password is its way out.
void tst_BiometricScreens::lockScreenWithoutReader()
{
    Program p(u"on"_qs);
    p.reader.available = false;
    QVERIFY(p.start());
    QTRY_VERIFY(p.lockScreen());
    LockScreen *lock = p.lockScreen();
    // It says so, and the password is its main action, not a link under a
    // button that can never work.
    QTRY_COMPARE(lock->unlockButton()->label(), u"Sign in with password"_qs);
    QTRY_VERIFY(!lock->isBusy());
    QCOMPARE(lock->noReaderLine(), u"No fingerprint reader can be used now."_qs);
    QVERIFY(shownNames(&p.window).contains(lock->noReaderLine()));
    QVERIFY(lock->passwordButton()->isHidden());
    {
        ManualAnimationDriver driver;
        driver.advance(3000);
        VUV_EXPECT_PAGE_FACTS(p.window, lock);
    }
    QVERIFY(p.reader.reasons.isEmpty());
    QVERIFY(p.lockScreen());
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    QTRY_VERIFY(!p.result.app->lockScreen());
    QVERIFY(p.landsOn(u"/sign-in"_qs));
    QVERIFY(p.reader.reasons.isEmpty());
}

void tst_BiometricScreens::passwordInstead_data()
{
    QTest::addColumn<bool>("keychainRefuses");
    QTest::addColumn<bool>("staff"); // locked over the console, else over Today
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("duringScan"); // pressed while the reader waits for a finger
    QTest::newRow("signed out") << false << false << 900 << false;
    QTest::newRow("signed out, phone width") << false << false << 360 << false;
    QTest::newRow("staff signed out, phone width") << false << true << 360 << false;
    QTest::newRow("staff signed out, desktop width") << false << true << 1280 << false;
    QTest::newRow("keychain keeps the session") << true << false << 900 << false;
    QTest::newRow("during the scan: it is given up first") << false << false << 900 << true;
}

void tst_BiometricScreens::passwordInstead()
{
    QFETCH(bool, keychainRefuses);
    QFETCH(bool, staff);
    QFETCH(int, width);
    QFETCH(bool, duringScan);
    Program p(u"on"_qs, staff ? Account{u"u2"_qs, u"meera"_qs, u"Meera Iyer"_qs, Role::hr, {}} : asha());
    QVERIFY(p.start());
    p.window.resize(width, 640);
    QTRY_VERIFY(p.lockScreen());
    QTRY_VERIFY(p.reader.isWaiting());
    if (duringScan) {
        // The way out is there, and read as usable, while the reader waits.
        QVERIFY(p.lockScreen()->isBusy());
        QVERIFY(p.lockScreen()->passwordButton()->isEnabled());
        QVERIFY(!QAccessible::queryAccessibleInterface(p.lockScreen()->passwordButton())->state().disabled);
    } else {
        p.reader.answer(BiometricOutcome::Cancelled);
    }
    QTRY_VERIFY(p.lockScreen()->passwordButton()->isEnabled());
    if (keychainRefuses)
        p.storage.failWith(u"The keyring is locked."_qs, SessionStore::kToken);

    QTest::mouseClick(p.lockScreen()->passwordButton(), Qt::LeftButton);
    if (keychainRefuses) {
        // Still signed in, so the lock stays rather than open the session
        // without a password.
        QTRY_VERIFY(OverlayHost::of(&p.window)->snackBar());
        QVERIFY(p.lockScreen());
        QVERIFY(p.lockScreen()->passwordButton()->isEnabled());
        QCOMPARE(p.storage.value(SessionStore::kToken), std::optional<QString>(u"tok-1"_qs));
        QVERIFY(p.container().read(appLockProvider));
        return;
    }
    QTRY_VERIFY(!p.result.app->lockScreen());
    QVERIFY(p.landsOn(u"/sign-in"_qs));
    // The person goes on typing who they are: the focus is on the ID field,
    // and stays there once the page left behind the lock is gone.
    auto *signIn = qobject_cast<SignInScreen *>(p.router()->currentPage());
    QVERIFY(signIn);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QTRY_COMPARE(QApplication::focusWidget(), signIn->identifierField()->lineEdit());
    QCOMPARE(p.storage.value(SessionStore::kToken), std::optional<QString>());
    // The choice stays: the next sign-in offers nothing.
    QCOMPARE(p.stored(), std::optional<QString>(u"on"_qs));
    QCOMPARE(p.container().read(biometricPrefProvider).value(), std::optional<bool>(true));
    QCOMPARE(p.reader.reasons.size(), 1);
}

void tst_BiometricScreens::locksAgainAfterTimeAway()
{
    Program p(u"off"_qs);
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/today"_qs));
    QVERIFY(!p.result.app->lockScreen());
    await(p.container().notifier(biometricPrefProvider).set(true));

    // Hidden for a minute: still open. Hidden for 61 s: locked, asking again.
    for (int awayMs : {60000, 61000}) {
        p.window.hide();
        QTRY_VERIFY(p.result.app->lifecycle()->isBackground());
        p.clock.advance(awayMs);
        p.window.show();
        QTRY_VERIFY(!p.result.app->lifecycle()->isBackground());
    }
    QTRY_VERIFY(p.lockScreen());
    QTRY_COMPARE(p.reader.reasons, QStringList{u"Unlock Vozivida"_qs});
}

// A keyring refused at start hides the saved choice with the saved session;
// once "Try again" reads both, the lock the person turned on holds.
void tst_BiometricScreens::locksAfterKeyringTriedAgain()
{
    Program p(u"on"_qs);
    p.storage.refuse();
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/connect"_qs));
    auto *connect = qobject_cast<ConnectScreen *>(p.router()->currentPage());
    QVERIFY(connect);
    QTRY_COMPARE(connect->keyringNotice(), ConnectScreen::keyringTitle);
    p.storage.stopFailing();
    Pressable *tryAgain = connect->keyringBanner()->actionButton();
    QTest::mouseClick(tryAgain, Qt::LeftButton, {}, tryAgain->rect().center());
    QVERIFY(p.landsOn(u"/today"_qs));
    // The session read again is the start's: it opens locked, as a start
    // with the keyring open does, and the reader is asked.
    QTRY_VERIFY(p.lockScreen());
    QTRY_COMPARE(p.reader.reasons, QStringList{u"Unlock Vozivida"_qs});
    p.container().notifier(appLockProvider).unlock();
    QTRY_VERIFY(!p.lockScreen());

    p.window.hide();
    QTRY_VERIFY(p.result.app->lifecycle()->isBackground());
    p.clock.advance(AppLock::backgroundLimitMs + 1000);
    p.window.show();
    QTRY_VERIFY(!p.result.app->lifecycle()->isBackground());
    QTRY_VERIFY(p.lockScreen());
    QCOMPARE(p.stored(), u"on"_qs);
}

// A sheet left open on a page would sit above the lock screen and stay usable.
void tst_BiometricScreens::lockClosesOpenSheets()
{
    Program p(u"off"_qs);
    QVERIFY(p.start());
    QVERIFY(p.landsOn(u"/today"_qs));
    await(p.container().notifier(biometricPrefProvider).set(true));
    p.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // The sheet is opened by a control of the page, by keys.
    QWidget *opener = focus::firstIn(p.router()->currentPage());
    QVERIFY(opener);
    opener->setFocus(Qt::TabFocusReason);
    std::optional<QVariant> answer;
    runDetached(this, showVuvSheet(p.router()->currentPage(), u"Pick a day"_qs, {}),
                std::function<void(QVariant)>([&](QVariant v) { answer = v; }));
    QTRY_VERIFY(OverlayHost::of(&p.window)->topRoute());
    QVERIFY(!opener->hasFocus());

    p.container().notifier(appLockProvider).paused();
    p.clock.advance(61000);
    p.container().notifier(appLockProvider).resumed();
    QTRY_VERIFY(p.lockScreen());
    QTRY_VERIFY(answer.has_value());
    QVERIFY(!answer->isValid());
    QTRY_VERIFY(OverlayHost::of(&p.window)->routes().isEmpty());
    // Unlocked, the focus is back on the control that opened the sheet, not
    // on a filler the size of the page.
    p.container().notifier(appLockProvider).unlock();
    QTRY_VERIFY(!p.lockScreen());
    QTRY_COMPARE(QApplication::focusWidget(), opener);
}

void tst_BiometricScreens::greeting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("greeting");
    QTest::newRow("first of two names") << u"Asha Rao"_qs << u"Welcome back, Asha"_qs;
    QTest::newRow("one name") << u"Madhavi"_qs << u"Welcome back, Madhavi"_qs;
    QTest::newRow("no name") << QString() << u"Welcome back"_qs;
    QTest::newRow("spaces only") << u"   "_qs << u"Welcome back"_qs;
}

void tst_BiometricScreens::greeting()
{
    QFETCH(QString, name);
    QFETCH(QString, greeting);
    QCOMPARE(LockScreen::greetingFor(name), greeting);
}

QTEST_MAIN(tst_BiometricScreens)
#include "tst_biometric_screens.moc"
