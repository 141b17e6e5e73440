// The sign-in screens inside the running program: the route table builds
// them, they find the provider container and the router themselves, and the
// session's redirects lead from one to the next.

#include "MemorySecureStorage.h"
#include "Settle.h"
#include "TestServer.h"
#include "Typing.h"

#include "features/auth/AuthParts.h"
#include "features/auth/AuthScaffold.h"
#include "features/auth/ChangePasswordScreen.h"
#include "features/auth/ConnectScreen.h"
#include "features/auth/SignInScreen.h"
#include "features/employee/account/AccountRows.h"
#include "features/employee/account/AccountScreen.h"
#include "features/root/AppStart.h"
#include "features/root/VuvApp.h"
#include "platform/router/Router.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/PasswordField.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvField.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;

// Each test builds its own storage, server, window and program, so no session or setting carries
// over from one test, or one data row, to the next.
class tst_AuthFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void connectSignInAndReplaceTemporaryPassword();
    void signOutLeavesTheFocusInTheFirstField();
    void refusedKeyringCanBeReadAgain_data();
    void refusedKeyringCanBeReadAgain();
};

namespace {
// Gives null when the current page is of another type, so callers check the result before using
// it. The pointer stands for the page shown now: after a change of location it has to be fetched
// again.
template<typename Page>
Page *pageOf(Router *router)
{
    return qobject_cast<Page *>(router->currentPage());
}

// Keys go to the inner line edit, the widget that takes them, not to the field around it.
void type(VuvField *field, const QString &text)
{
    typeText(field->lineEdit(), text, Typing::append);
}
} // namespace

// The whole first sign-in in one run: /connect, /sign-in, /password, /today. No step navigates by
// itself; each new location follows from what the session became in the step before.
void tst_AuthFlow::connectSignInAndReplaceTemporaryPassword()
{
    // Locals are destroyed in reverse order, so the started program goes first, then the window,
    // the server and the storage. Keep these declarations above startApp, which is handed the
    // window, the storage and the directory.
    QTemporaryDir dir;
    MemorySecureStorage storage;
    TestServer server;
    QMainWindow window;
    const Account account{QStringLiteral("e1"), QStringLiteral("VUV-0142"), QStringLiteral("Asha Rao"), Role::employee,
                          QStringLiteral("Site")};
    server.on("GET", "/api/health", Reply::json(200, QJsonObject{{"companyName", "Brellcourt Works"}}));
    // The flag mustChangePassword is what leads to /password after signing in. The sign-out test
    // scripts the same reply with false and arrives at /today directly.
    server.on(
        "POST", "/api/auth/employee/login",
        Reply::json(200, QJsonObject{{"token", "tok-9"}, {"account", account.toJson()}, {"mustChangePassword", true}}));
    server.on("POST", "/api/me/password", Reply::json(200, QJsonObject{{"ok", true}}));
    // Answers the requests that have no reply of their own, such as those of the pages passed on
    // the way. The replies scripted above still hold.
    server.onAny(Reply::json(200, QJsonObject{}));

    // With the default server overridden by no value and an empty storage, the program knows no
    // address and has to open on /connect.
    const StartResult started =
        startApp(window, &storage, {dir.path(), {defaultServerProvider.overrideWithValue(std::nullopt)}});
    // Checked before the next line, which reads the router through started.app.
    QVERIFY2(started.ok(), qPrintable(started.failure));
    Router *router = started.app->router();
    window.resize(1000, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Locations change through the event loop, so each is waited for. The page is fetched only
    // once the location matches; earlier, it could still be the previous one.
    QTRY_COMPARE(router->location(), QStringLiteral("/connect"));
    auto *connect = pageOf<ConnectScreen>(router);
    QVERIFY(connect);
    type(connect->addressField(), server.url().toString());
    // Return is one way to have the address tried. The sign-out test leaves it out and still sees
    // Continue enabled.
    QTest::keyClick(connect->addressField()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(connect->continueButton()->isEnabled());
    QTest::mouseClick(connect->continueButton(), Qt::LeftButton);

    QTRY_COMPARE(router->location(), QStringLiteral("/sign-in"));
    auto *signIn = pageOf<SignInScreen>(router);
    QVERIFY(signIn);
    // The port is read from the running server and not written out.
    QTRY_COMPARE(signIn->scaffold()->brandPane()->serverLine(),
                 QStringLiteral("127.0.0.1:%1 · connected").arg(server.url().port()));
    type(signIn->identifierField(), QStringLiteral("VUV-0142"));
    type(signIn->passwordField(), QStringLiteral("temp-pass"));
    QTest::keyClick(signIn->passwordField()->lineEdit(), Qt::Key_Return);

    QTRY_COMPARE(router->location(), QStringLiteral("/password"));
    auto *change = pageOf<ChangePasswordScreen>(router);
    QVERIFY(change);
    QVERIFY(change->isForced());
    QCOMPARE(change->title()->subtitle(),
             QStringLiteral("HR gave you a temporary one. Choose a new password to continue, Asha."));
    // Neither back key leaves a required change.
    QTest::keyClick(change->currentField()->lineEdit(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(change->currentField()->lineEdit(), Qt::Key_Escape);
    // Runs what the two keys may have queued. Without it the comparison would pass even if a
    // change of location were still waiting in the queue.
    deliverQueued();
    QCOMPARE(router->location(), QStringLiteral("/password"));

    type(change->currentField(), QStringLiteral("temp-pass"));
    // Eight digits are enough here because the account is an employee's; a staff account would
    // need more.
    type(change->newField(), QStringLiteral("87654321"));
    type(change->confirmField(), QStringLiteral("87654321"));
    QTest::keyClick(change->confirmField()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(router->location(), QStringLiteral("/today"));
    // The message is looked up from the window, not from the password page, which has already
    // given way to /today.
    SnackBar *snack = OverlayHost::of(&window)->snackBar();
    QVERIFY(snack);
    QCOMPARE(snack->message(), QStringLiteral("Password updated"));
}

// Signing out through the account page's confirmation: the sign-in page that
// follows has its first field focused, so what is typed at once lands there.
void tst_AuthFlow::signOutLeavesTheFocusInTheFirstField()
{
    QTemporaryDir dir;
    MemorySecureStorage storage;
    TestServer server;
    QMainWindow window;
    const Account account{QStringLiteral("e1"), QStringLiteral("VUV-0142"), QStringLiteral("Asha Rao"), Role::employee,
                          QStringLiteral("Site")};
    server.on("GET", "/api/health", Reply::json(200, QJsonObject{{"companyName", "Brellcourt Works"}}));
    server.on("POST", "/api/auth/employee/login",
              Reply::json(
                  200, QJsonObject{{"token", "tok-9"}, {"account", account.toJson()}, {"mustChangePassword", false}}));
    server.onAny(Reply::json(200, QJsonObject{}));

    const StartResult started =
        startApp(window, &storage, {dir.path(), {defaultServerProvider.overrideWithValue(std::nullopt)}});
    QVERIFY2(started.ok(), qPrintable(started.failure));
    Router *router = started.app->router();
    window.resize(1000, 720);
    window.show();
    // An exposed window is enough for sending events to a known widget, but
    // QApplication::focusWidget() needs an active one, and this test ends on it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTRY_COMPARE(router->location(), QStringLiteral("/connect"));
    auto *connect = pageOf<ConnectScreen>(router);
    QVERIFY(connect);
    type(connect->addressField(), server.url().toString());
    QTRY_VERIFY(connect->continueButton()->isEnabled());
    QTest::mouseClick(connect->continueButton(), Qt::LeftButton);
    QTRY_COMPARE(router->location(), QStringLiteral("/sign-in"));
    auto *signIn = pageOf<SignInScreen>(router);
    QVERIFY(signIn);
    type(signIn->identifierField(), QStringLiteral("VUV-0142"));
    type(signIn->passwordField(), QStringLiteral("garden-pass"));
    QTest::keyClick(signIn->passwordField()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(router->location(), QStringLiteral("/today"));

    router->go(QStringLiteral("/me"));
    employee::AccountScreen *me = nullptr;
    // Looks the page up anew at each try. The order of the conditions matters: a null page stops
    // the expression before it is used, and rows() must hold something before last() may be
    // called.
    QTRY_VERIFY((me = window.findChild<employee::AccountScreen *>()) && me->isVisible() && !me->rows().isEmpty());
    // Relies on "Sign out" being the last row of the account page; a row added after it would be
    // clicked instead.
    employee::SettingsRow *signOutRow = me->rows().last();
    QTest::mouseClick(signOutRow, Qt::LeftButton, {}, signOutRow->rect().center());
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<ConfirmDialog *>()));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    QTRY_COMPARE(router->location(), QStringLiteral("/sign-in"));
    // The pointer from before belonged to the page shown ahead of signing in, so the current page
    // is fetched again.
    signIn = pageOf<SignInScreen>(router);
    QVERIFY(signIn);
    // The dialog must be gone and queued work done before focus is read, since an open dialog can
    // hold the focus or hand it back late.
    QTRY_VERIFY(window.findChildren<ConfirmDialog *>().isEmpty());
    deliverQueued();
    QCOMPARE(QApplication::focusWidget(), signIn->identifierField()->lineEdit());
    // Keys as the window system delivers them: to the window's focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VUV"));
    QCOMPARE(signIn->identifierField()->text(), QStringLiteral("VUV"));
}

// refusedAgain counts only where refusedFirst is true: the "nothing saved" row ends after the
// first look at the connect page.
void tst_AuthFlow::refusedKeyringCanBeReadAgain_data()
{
    QTest::addColumn<bool>("saved");        // the keyring holds a signed-in session
    QTest::addColumn<bool>("refusedFirst"); // the person declines the unlock at start
    QTest::addColumn<bool>("refusedAgain"); // ... and again on "Try again"
    QTest::newRow("unlocked on the second try") << true << true << false;
    QTest::newRow("refused again") << true << true << true;
    QTest::newRow("nothing saved") << false << false << false;
}

// A keyring the person did not unlock is not an empty one: the connect page
// says why it is empty, and once the keyring opens the saved sign-in is used.
void tst_AuthFlow::refusedKeyringCanBeReadAgain()
{
    QFETCH(bool, saved);
    QFETCH(bool, refusedFirst);
    QFETCH(bool, refusedAgain);
    QTemporaryDir dir;
    MemorySecureStorage storage;
    TestServer server;
    QMainWindow window;
    const Account account{QStringLiteral("e1"), QStringLiteral("VUV-0142"), QStringLiteral("Asha Rao"), Role::employee,
                          QStringLiteral("Site")};
    // The reply to the saved session: the same account as in the storage, with no change of
    // password due.
    server.on("GET", "/api/me",
              Reply::json(200, QJsonObject{{"account", account.toJson()}, {"mustChangePassword", false}}));
    server.onAny(Reply::json(200, QJsonObject{}));
    // Filled before startApp, which reads the storage. All values are text, so the account is
    // stored as compact JSON and the flag as the word "false".
    if (saved) {
        storage.values = {
            {"vuv.server_url", server.url().toString()},
            {"vuv.token", "tok-7"},
            {"vuv.account", QString::fromUtf8(QJsonDocument(account.toJson()).toJson(QJsonDocument::Compact))},
            {"vuv.must_change_password", "false"}};
    }
    // The saved values stay in place behind the refusal, which is what lets the second try find
    // them.
    if (refusedFirst)
        storage.refuse();

    const StartResult started =
        startApp(window, &storage, {dir.path(), {defaultServerProvider.overrideWithValue(std::nullopt)}});
    QVERIFY2(started.ok(), qPrintable(started.failure));
    Router *router = started.app->router();
    window.resize(1000, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTRY_COMPARE(router->location(), QStringLiteral("/connect"));
    auto *connect = pageOf<ConnectScreen>(router);
    QVERIFY(connect);
    deliverQueued();
    // An empty keyring gives no notice, a refused one gives the title. The address field is empty
    // in both cases, although a refused storage does hold an address.
    QCOMPARE(connect->keyringNotice(), refusedFirst ? ConnectScreen::keyringTitle : QString());
    QCOMPARE(connect->addressField()->text(), QString());
    if (!refusedFirst)
        return;

    // In the "refused again" row the storage goes on refusing.
    if (!refusedAgain)
        storage.stopFailing();
    // Counts the reads already logged, so the later check asks for exactly one more: if the start
    // logged one, the click must make it two.
    const qsizetype readsBefore = storage.operations.filter(QStringLiteral("read vuv.server_url")).size();
    Pressable *tryAgain = connect->keyringBanner()->actionButton();
    QVERIFY(tryAgain);
    QTest::mouseClick(tryAgain, Qt::LeftButton, {}, tryAgain->rect().center());
    // The keyring is asked once more, whatever it answers.
    QTRY_COMPARE(storage.operations.filter(QStringLiteral("read vuv.server_url")).size(), readsBefore + 1);
    // Waits for the second attempt to end before checking that nothing moved, since the page would
    // look the same while still busy.
    if (refusedAgain) {
        QTRY_VERIFY(!connect->isBusy());
        deliverQueued();
        QCOMPARE(router->location(), QStringLiteral("/connect"));
        QCOMPARE(connect->keyringNotice(), ConnectScreen::keyringTitle);
        return;
    }
    // Reached without typing an address or a password.
    QTRY_COMPARE(router->location(), QStringLiteral("/today"));
    // The saved sign-in itself, not a new one: its token went to the server.
    QTRY_VERIFY(std::any_of(server.requests().cbegin(), server.requests().cend(), [](const RecordedRequest &r) {
        return r.path == QStringLiteral("/api/me") && r.header("authorization") == QByteArray("Bearer tok-7");
    }));
}

QTEST_MAIN(tst_AuthFlow)
#include "tst_auth_flow.moc"
