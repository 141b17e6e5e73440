/*
 * Drives the session state through its whole life, from restoring a saved sign-in to ending one,
 * against a fake keychain, a local HTTP server and a clock the test moves by hand, which
 * StateHarness holds together. A test first fills the keychain and registers the server's answers,
 * then calls start for a container and awaits sessionProvider. The restore tests let the real
 * restore run, while most of the others begin from a ready state through fixedSession and call
 * operations on the notifier. Afterwards the outcome is compared in up to three places that have
 * to agree: the session value, the stored keys and the token of the API client.
 */
#include "StateFixture.h"

#include "AsyncTest.h"
#include "Errors.h"
#include "LateWrites.h"
#include "data/api/ApiError.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

#include <QSignalSpy>
#include <QTest>

using namespace vuv;
using namespace vuv::test;

namespace {

// Differs from the test server's loopback address, so a fall back to the default cannot pass for
// the saved server.
const QUrl kDefaultServer(QStringLiteral("https://default.example.com"));

// What the keychain does during a restore.
enum class Keychain { Ok, ReadFails, ReadRefused, ReadHangs, WriteFails, WriteHangs };

} // namespace

// Lets the enum be a column type of the test table. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Keychain)

class tst_StateSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table of a test by its name plus _data, so the two slots of a pair must be
    // renamed together.
    void restore_data();
    void restore();
    void restoreWaitsExactlyTheLimitForTheKeychain();
    void restoreEndsWhenTheServerStalls();
    void restoreGivesOldLocalRowsToTheSavedServer();

    void probeNormalisesAndChangesNothing();
    void probeRefusesBadAddresses();
    void connectDropsTheEarlierSession();
    void signInSendsTrimmedNamesAndAdopts_data();
    void signInSendsTrimmedNamesAndAdopts();
    void refusedSignInLeavesTheSession();
    void signInIsDroppedWhenTheServerChangedMeanwhile();
    void changePasswordClearsTheFlagOnly();
    void signOutWorksOfflineAndKeepsTheServer();
    void signOutKeychainFailureLeavesTheSession();
    void signOutEndsTheSessionAtOnce();
    void refusalInUseEndsTheSession_data();
    void refusalInUseEndsTheSession();
};

// ---------------------------------------------------------------------------
// Restore

void tst_StateSession::restore_data()
{
    QTest::addColumn<QString>("saved");    // "none", "session", "badAccount", "badServer"
    QTest::addColumn<bool>("serverUp");    // the saved server answers at all
    QTest::addColumn<bool>("withDefault"); // a default address is built in
    // With 0 no answer is registered for the route.
    QTest::addColumn<int>("meStatus");     // the answer to GET /api/me
    QTest::addColumn<QByteArray>("meBody");
    QTest::addColumn<Keychain>("keychain");
    QTest::addColumn<QString>("server");      // expected: "none", "saved", "default"
    QTest::addColumn<QString>("accountName"); // expected account; empty = signed out
    // The stored flag is "false" and the fresh answer says true, so this column shows which of the
    // two was taken.
    QTest::addColumn<bool>("mustChange");
    // Looked at only in rows that saved something.
    QTest::addColumn<bool>("tokenStillStored");
    // How many lines the restore may log, which is also the limit for the "VUV:" prefix as a
    // whole.
    QTest::addColumn<int>("debugLines");

    // Both the name and the flag differ from the saved ones, so a row can tell a refreshed session
    // from one that was merely kept.
    const QByteArray fresh = accountAnswer(employeeAccount("e1", "Asha Fresh"), true);
    // The 401, 403 and 500 rows share this body, so the status alone decides what happens.
    const QByteArray refusal = R"({"error":"Session expired"})";

    // clang-format off
    QTest::newRow("nothing saved, no default")
        << "none" << true << false << 0 << QByteArray() << Keychain::Ok << "none" << "" << false << false << 0;
    // A default address gives a server to talk to but signs nobody in, and it is not a failure, so
    // nothing is logged.
    QTest::newRow("nothing saved, default")
        << "none" << true << true << 0 << QByteArray() << Keychain::Ok << "default" << "" << false << false << 0;
    // The saved address wins over the built-in one, and the name and flag come from the server's
    // answer.
    QTest::newRow("refreshed")
        << "session" << true << true << 200 << fresh << Keychain::Ok << "saved" << "Asha Fresh" << true << true << 0;
    // Being offline is no reason to sign out, nor is it logged: the account and token come from
    // the keychain alone.
    QTest::newRow("offline keeps the saved session")
        << "session" << false << true << 0 << QByteArray() << Keychain::Ok << "saved" << "Asha Rao" << false << true << 0;
    // 401 is the one status here that takes the token out of the keychain. The address stays, so
    // the person only has to sign in again.
    QTest::newRow("401 signs out, keeps the server")
        << "session" << true << true << 401 << refusal << Keychain::Ok << "saved" << "" << false << false << 0;
    // A server in trouble says nothing about the token, so this ends like the offline row although
    // the body is that of the 401.
    QTest::newRow("500 keeps the saved session")
        << "session" << true << true << 500 << refusal << Keychain::Ok << "saved" << "Asha Rao" << false << true << 0;
    QTest::newRow("403 keeps the saved session")
        << "session" << true << true << 403 << refusal << Keychain::Ok << "saved" << "Asha Rao" << false << true << 0;
    // The saved address cannot be read either, hence the default. The token is left in the
    // keychain for a later start.
    QTest::newRow("keychain read fails")
        << "session" << true << true << 200 << fresh << Keychain::ReadFails << "default" << "" << false << true << 1;
    // The person declined the keyring's unlock prompt: the same signed-out
    // start, but known apart from an empty keyring.
    QTest::newRow("keychain read refused")
        << "session" << true << true << 200 << fresh << Keychain::ReadRefused << "default" << "" << false << true << 1;
    // No default here, so this row also covers a failed read that leaves the session without a
    // server.
    QTest::newRow("keychain read hangs")
        << "session" << true << false << 200 << fresh << Keychain::ReadHangs << "none" << "" << false << true << 1;
    // The address beside the bad account is usable, yet the default is taken: the saved values
    // count together or not at all. Nothing is erased.
    QTest::newRow("bad account JSON")
        << "badAccount" << true << true << 200 << fresh << Keychain::Ok << "default" << "" << false << true << 1;
    QTest::newRow("unusable saved address")
        << "badServer" << true << true << 200 << fresh << Keychain::Ok << "default" << "" << false << true << 1;
    // Unlike the 500 rows this signs out, because a 200 that cannot be understood is a failure and
    // not an absence. The token stays stored, unlike after a 401.
    QTest::newRow("success that is not JSON")
        << "session" << true << true << 200 << QByteArray("<html>hi</html>") << Keychain::Ok << "saved" << "" << false << true << 1;
    QTest::newRow("success without an account")
        << "session" << true << true << 200 << QByteArray(R"({"ok":true})") << Keychain::Ok << "saved" << "" << false << true << 1;
    // The server accepted the token, but a fresh account that cannot be stored ends the restore
    // signed out, with one logged line.
    QTest::newRow("saving the fresh account fails")
        << "session" << true << true << 200 << fresh << Keychain::WriteFails << "saved" << "" << false << true << 1;
    QTest::newRow("saving the fresh account hangs")
        << "session" << true << true << 200 << fresh << Keychain::WriteHangs << "saved" << "" << false << true << 1;
    // The token cannot be removed, so it is still stored, yet the session is signed out and marked
    // as ended by the server.
    QTest::newRow("clearing after 401 fails")
        << "session" << true << true << 401 << refusal << Keychain::WriteFails << "saved" << "" << false << true << 1;
    // clang-format on
}

// Sets up keychain and server from the row, starts the restore with a first read, moves the clock
// if the keychain hangs, then compares the session, the stored values, the log and the API client.
void tst_StateSession::restore()
{
    QFETCH(QString, saved);
    QFETCH(bool, serverUp);
    QFETCH(bool, withDefault);
    QFETCH(int, meStatus);
    QFETCH(QByteArray, meBody);
    QFETCH(Keychain, keychain);
    QFETCH(QString, server);
    QFETCH(QString, accountName);
    QFETCH(bool, mustChange);
    QFETCH(bool, tokenStillStored);
    QFETCH(int, debugLines);

    StateHarness h;
    // Nothing listens on an unused port, so the connection is refused at once instead of running
    // into a time limit.
    const QUrl savedUrl =
        serverUp ? h.server.url() : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    if (saved != "none") {
        // The bad account is valid JSON with just an id, so that row tests missing fields and not
        // a parse error. The bad server is a well-formed URL with a scheme that is no use here.
        h.storage.values = {
            {"vuv.server_url", saved == "badServer" ? "ftp://files.example.com" : savedUrl.toString()},
            {"vuv.token", kToken},
            {"vuv.account", saved == "badAccount"
                                ? R"({"id":"e1"})"
                                : QString::fromUtf8(QJsonDocument(employeeAccount().toJson()).toJson())},
            {"vuv.must_change_password", "false"},
            {"vuv.theme", "dark"}};
    }
    if (meStatus)
        h.server.on("GET", "/api/me", jsonReply(meStatus, meBody));
    // The read troubles are set before start, so the first keychain access already meets them.
    if (keychain == Keychain::ReadFails)
        h.storage.failWith("Keyring locked");
    if (keychain == Keychain::ReadRefused)
        h.storage.refuse();
    if (keychain == Keychain::ReadHangs)
        h.storage.setHanging(true);
    // Writes happen only after the refresh: turn the keychain bad the moment it is asked.
    connect(&h.server, &TestServer::requestReceived, this, [&](const RecordedRequest &) {
        if (keychain == Keychain::WriteFails)
            h.storage.failWith("Keyring locked");
        if (keychain == Keychain::WriteHangs)
            h.storage.setHanging(true);
    });

    // Has to exist before the restore starts, or its lines would be missed.
    LogCapture log;
    // The empty optional is passed explicitly, so rows without a default do not depend on how the
    // program was built.
    auto &c = h.start(
        {defaultServerProvider.overrideWithValue(withDefault ? std::optional<QUrl>(kDefaultServer) : std::nullopt)});
    // The first read sets the restore going. Its value is still loading and is not needed, but the
    // clock below may move only once the restore is under way.
    c.read(sessionProvider);
    if (keychain == Keychain::ReadHangs || keychain == Keychain::WriteHangs) {
        // Waits until a keychain call is really pending. Time moved before that would not count
        // towards its limit.
        QTRY_VERIFY(h.storage.waiting() > 0);
        h.clock.advance(60000);
    }
    const SessionState session = await(c.future(sessionProvider));

    // Turns the row's word into an address. The saved one is known only now, as the port differs
    // from run to run.
    const std::optional<QUrl> expectedServer = server == "saved"     ? std::optional<QUrl>(savedUrl)
                                               : server == "default" ? std::optional<QUrl>(kDefaultServer)
                                                                     : std::nullopt;
    QCOMPARE(session.server, expectedServer);
    QCOMPARE(session.signedIn(), !accountName.isEmpty());
    // Signed out has to mean that both token and account are gone, not just one of them.
    if (!accountName.isEmpty())
        QCOMPARE(session.account->name, accountName);
    else
        QVERIFY(!session.token && !session.account);
    QCOMPARE(session.mustChangePassword, mustChange);
    // Set for a declined prompt only. The ReadFails row ends in the same state otherwise, but with
    // this flag off.
    QCOMPARE(session.keyringRefused, keychain == Keychain::ReadRefused);
    // The sign-in page says why a saved sign-in is asked for again.
    QCOMPARE(session.endedByServer, meStatus == 401);

    if (saved != "none") {
        // Stays true in each row that fails: a start that goes wrong must not cost the person the
        // stored sign-in.
        QCOMPARE(h.storage.value("vuv.token").has_value(), tokenStillStored);
        QVERIFY(h.storage.value("vuv.server_url").has_value()); // the address is never removed
    }
    // The refreshed account must also replace the stored one, or the next offline start would show
    // the old name.
    if (accountName == "Asha Fresh")
        QVERIFY(h.storage.value("vuv.account")->contains("Asha Fresh"));

    // The first count is of the expected message, the second of anything with the prefix. As both
    // must equal debugLines, no other line of the program can slip in.
    const QStringList lines = log.lines.filter("VUV: could not read saved session: ");
    QCOMPARE(lines.size(), debugLines);
    QCOMPARE(log.lines.filter("VUV:").size(), debugLines);
    for (const QString &line : lines)
        QVERIFY2(!line.contains(kToken), qPrintable(line));

    // A restore that ended never leaves the session in an error state.
    QVERIFY(!c.read(sessionProvider).hasError());
    // The API client follows the session.
    const auto api = c.read(apiProvider);
    // Without a server there is no client at all. With a server but nobody signed in there is a
    // client without a token.
    QCOMPARE(api != nullptr, expectedServer.has_value());
    if (api)
        QCOMPARE(api->token(), session.token);
}

// Steps to one millisecond before the limit, where the restore must still be loading, and then
// over it: 59999 + 1 = 60000 ms, the 60 seconds set below.
void tst_StateSession::restoreWaitsExactlyTheLimitForTheKeychain()
{
    StateHarness h;
    h.storage.setHanging(true);
    LogCapture log;
    // Fixes the limits for this test, so its numbers hold whatever the product's own limits are.
    auto &c = h.start(
        {defaultServerProvider.overrideWithValue(kDefaultServer),
         sessionLimitsProvider.overrideWithValue(SessionLimits{std::chrono::seconds(60), std::chrono::seconds(60)})});
    c.read(sessionProvider);
    // The limit runs only once the read is pending, so this has to come before the clock is moved.
    QTRY_COMPARE(h.storage.waiting(), 1);
    h.clock.advance(59999);
    // Gives the event loop real time to deliver an end that came too early. Without it the check
    // below could pass before that end was seen.
    QTest::qWait(10);
    QVERIFY(c.read(sessionProvider).isLoading());
    h.clock.advance(1);
    const SessionState session = await(c.future(sessionProvider));
    // The fallback is a plain signed-out session, with the timeout told in the log and not in the
    // state.
    QCOMPARE(session, (SessionState{kDefaultServer, std::nullopt, std::nullopt, false}));
    QCOMPARE(log.lines.filter("VUV: could not read saved session: ").size(), 1);

    // The keychain answering late changes nothing any more.
    h.storage.values.insert("vuv.server_url", h.server.url().toString());
    // Lets the hanging read finish, now with a saved address to find. Had the restore still
    // listened, the server would change from the default to that address.
    h.storage.release();
    QTest::qWait(10);
    QCOMPARE(c.read(sessionProvider).value().server, std::optional<QUrl>(kDefaultServer));
}

void tst_StateSession::restoreEndsWhenTheServerStalls()
{
    // Headers and a first few bytes, then nothing: the restore must not stay
    // on the splash; the saved session is kept as when offline.
    StateHarness h;
    h.storage.values = {{"vuv.server_url", h.server.url().toString()},
                        {"vuv.token", kToken},
                        {"vuv.account", QString::fromUtf8(QJsonDocument(employeeAccount().toJson()).toJson())},
                        {"vuv.must_change_password", "false"}};
    Reply stalled = jsonReply(200, QJsonDocument(QJsonObject{{"account", employeeAccount().toJson()}}).toJson());
    // Cuts the answer off after 8 bytes, so the status is already a good 200 while the account
    // never arrives.
    stalled.stallAfterBytes = 8;
    h.server.on("GET", "/api/me", stalled);
    // This limit runs in real time, so it is cut to 300 ms. The 5000 ms given to await below leave
    // ample room, and only a restore that is stuck uses them up.
    auto &c = h.start({responseLimitProvider.overrideWithValue(std::chrono::milliseconds(300))});

    const SessionState session = await(c.future(sessionProvider), 5000);

    QVERIFY(session.signedIn());
    QCOMPARE(session.server, std::optional<QUrl>(h.server.url()));
    // The stalled request is not tried a second time, which would double the wait at the start.
    QCOMPARE(h.server.count(), 1);
}

void tst_StateSession::restoreGivesOldLocalRowsToTheSavedServer()
{
    StateHarness h;
    // A row as an older version wrote it: no server of its own.
    const DprInput input{QStringLiteral("2025-03-10"), {}, {}, QStringLiteral("Inventory")};
    // Written as plain SQL to get a row with an empty server column.
    h.local->database().run(
        QStringLiteral(
            "INSERT INTO outbox(server, account_id, report_date, payload, queued_at) VALUES('', ?, ?, ?, '')"),
        employeeAccount().id, input.reportDate, QString::fromUtf8(QJsonDocument(input.toJson()).toJson()));
    // Only the address is saved, no token: the rows are handed over even when nobody is signed in.
    h.storage.values = {{"vuv.server_url", h.server.url().toString()}};
    auto &c = h.start();
    await(c.future(sessionProvider));

    // The lookup goes by server and account, so it finds the row only if the restore replaced the
    // empty server.
    QCOMPARE(h.local->outbox(h.here(employeeAccount().id)).size(), 1);
}

// ---------------------------------------------------------------------------
// Operations

void tst_StateSession::probeNormalisesAndChangesNothing()
{
    StateHarness h;
    h.server.on("GET", "/api/health", jsonReply(200, R"({"setupRequired":true,"companyName":"Vozi Works"})"));
    auto &c = h.start({StateHarness::fixedSession({})});
    await(c.future(sessionProvider));

    // Spaces round it, no scheme and three slashes at the end: the probe has to turn this into
    // exactly the test server's URL.
    const QString typed = QStringLiteral("  127.0.0.1:%1/// ").arg(h.server.port());
    const ServerProbe probe = await(c.notifier(sessionProvider).probe(typed));
    QCOMPARE(probe.uri, h.server.url());
    QVERIFY(probe.health.setupRequired);
    QCOMPARE(probe.health.companyName, QStringLiteral("Vozi Works"));
    QVERIFY(probe.latency.count() >= 0);
    // A probed address has not been chosen yet, so no token may go to it.
    QVERIFY(!h.server.last().hasHeader("authorization"));
    QCOMPARE(c.read(sessionProvider).value(), SessionState{});
    // The fake keychain records its operations. An empty list means it was not even read.
    QVERIFY(h.storage.operations.isEmpty());
}

// Covers an empty address and plain http to a public host. Both are refused with a FormatError
// whose message is the text a person reads.
void tst_StateSession::probeRefusesBadAddresses()
{
    StateHarness h;
    auto &c = h.start({StateHarness::fixedSession({})});
    await(c.future(sessionProvider));
    for (const auto &[typed, message] :
         {std::pair{"", "Enter the server address."},
          std::pair{"http://example.com", "Use https:// for servers outside your local network."}}) {
        try {
            await(c.notifier(sessionProvider).probe(QString::fromUtf8(typed)));
            QFAIL("a bad address was probed");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), QString::fromUtf8(message));
        }
    }
    // The refusal comes before anything is sent.
    QCOMPARE(h.server.count(), 0);
}

void tst_StateSession::connectDropsTheEarlierSession()
{
    StateHarness h;
    h.server.on("GET", "/api/health", jsonReply(200, R"({"setupRequired":false})"));
    // The theme stands for a setting that has nothing to do with the session, and must survive.
    h.storage.values = {{"vuv.server_url", h.server.url().toString()},
                        {"vuv.token", kToken},
                        {"vuv.account", "{}"},
                        {"vuv.must_change_password", "true"},
                        {"vuv.theme", "dark"}};
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));
    auto &session = c.notifier(sessionProvider);

    // The same address again still drops who was signed in.
    const ServerProbe probe = await(session.probe(h.server.url().toString()));
    QCOMPARE(await(session.connect(probe)), false);
    QCOMPARE(c.read(sessionProvider).value(), (SessionState{h.server.url(), std::nullopt, std::nullopt, false}));
    // Compares the whole map: token, account and flag must be gone, address and theme must remain,
    // and nothing may be added.
    QCOMPARE(h.storage.values,
             (QHash<QString, QString>{{"vuv.server_url", h.server.url().toString()}, {"vuv.theme", "dark"}}));
}

void tst_StateSession::signInSendsTrimmedNamesAndAdopts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QJsonObject>("sent");

    // The rows expect the names without the spaces typed round them, but the password with its
    // own, since spaces can be part of a password.
    QTest::newRow("employee") << "employee" << QByteArray("/api/auth/employee/login")
                              << QJsonObject{{"code", "EMP001"}, {"password", " pass word "}};
    QTest::newRow("staff") << "staff" << QByteArray("/api/auth/staff/login")
                           << QJsonObject{{"username", "meera"}, {"password", " pass word "}};
    QTest::newRow("first administrator") << "setup" << QByteArray("/api/setup")
                                         << QJsonObject{{"name", "Meera Iyer"},
                                                        {"username", "meera"},
                                                        {"password", " pass word "}};
}

// Runs the three ways of signing in through the same checks: what was sent, the session that
// follows, what was stored and the token of the API client.
void tst_StateSession::signInSendsTrimmedNamesAndAdopts()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, path);
    QFETCH(QJsonObject, sent);

    StateHarness h;
    const Account account = kind == "employee" ? employeeAccount() : staffAccount();
    // The answer sets the flag that the starting session has off, so a flag that was not taken
    // over would show.
    h.server.on("POST", path, jsonReply(200, sessionAnswer("new-token", account, true)));
    auto &c = h.start({StateHarness::fixedSession(SessionState{h.server.url(), std::nullopt, std::nullopt, false})});
    await(c.future(sessionProvider));
    auto &session = c.notifier(sessionProvider);

    const QString password = QStringLiteral(" pass word ");
    // The typed names carry spaces and a tab, so trimming has to cover more than the space
    // character.
    if (kind == "employee")
        await(session.signInEmployee(QStringLiteral("  EMP001\t"), password));
    else if (kind == "staff")
        await(session.signInStaff(QStringLiteral(" meera "), password));
    else
        await(session.setupFirstAdmin(QStringLiteral(" Meera Iyer "), QStringLiteral("meera "), password));

    // The whole body is compared, so an extra field would fail as well as a missing one.
    QCOMPARE(h.server.last().json().toObject(), sent);
    QCOMPARE(c.read(sessionProvider).value(),
             (SessionState{h.server.url(), QStringLiteral("new-token"), account, true}));
    QCOMPARE(h.storage.value("vuv.token"), std::optional<QString>("new-token"));
    QCOMPARE(h.storage.value("vuv.must_change_password"), std::optional<QString>("true"));
    QCOMPARE(c.read(apiProvider)->token(), std::optional<QString>("new-token"));
}

void tst_StateSession::refusedSignInLeavesTheSession()
{
    StateHarness h;
    // The number of attempts left has to reach the caller along with the message, as the ApiError
    // below shows.
    h.server.on("POST", "/api/auth/employee/login",
                jsonReply(401, R"({"error":"Wrong code or password","attemptsLeft":2})"));
    const SessionState before{h.server.url(), std::nullopt, std::nullopt, false};
    auto &c = h.start({StateHarness::fixedSession(before)});
    await(c.future(sessionProvider));
    try {
        await(c.notifier(sessionProvider).signInEmployee("EMP001", "nope"));
        QFAIL("a refused sign-in succeeded");
    } catch (const ApiError &e) {
        QCOMPARE(e.error(), QStringLiteral("Wrong code or password"));
        QCOMPARE(e.attemptsLeft(), std::optional<qint64>(2));
    }
    QCOMPARE(c.read(sessionProvider).value(), before);
    // A refused sign-in must not leave a part of a session behind in the keychain.
    QVERIFY(h.storage.values.isEmpty());
}

// Holds back the first server's answer, connects to a second server in the meantime, and expects
// the late answer to be thrown away with an error.
void tst_StateSession::signInIsDroppedWhenTheServerChangedMeanwhile()
{
    StateHarness h;
    TestServer other;
    Reply slow = jsonReply(200, sessionAnswer("token-of-first", employeeAccount(), false));
    // Leaves time for the probe and the connect below to finish before the sign-in is answered.
    slow.delayMs = 300;
    h.server.on("POST", "/api/auth/employee/login", slow);
    other.on("GET", "/api/health", jsonReply(200, R"({"setupRequired":false})"));
    auto &c = h.start({StateHarness::fixedSession(SessionState{h.server.url(), std::nullopt, std::nullopt, false})});
    await(c.future(sessionProvider));
    auto &session = c.notifier(sessionProvider);

    bool failed = false;
    // The sign-in runs on beside the test, which could not change the server if it awaited it. The
    // flag is set before QVERIFY, because a failing QVERIFY returns from the lambda and the wait
    // below would then time out too.
    runDetached(nullptr, session.signInEmployee("EMP001", "pw"), [&](std::exception_ptr e) {
        failed = true;
        QVERIFY(describeError(e).contains("server changed"));
    });
    // The request must have reached the first server before the switch. Otherwise the test could
    // pass without an answer being under way.
    QVERIFY(h.server.waitForRequests(1));
    await(session.connect(await(session.probe(other.url().toString()))));
    QTRY_VERIFY(failed);
    // The first server's token never meets the second server.
    QCOMPARE(c.read(sessionProvider).value(), (SessionState{other.url(), std::nullopt, std::nullopt, false}));
    QVERIFY(!h.storage.value("vuv.token"));
}

void tst_StateSession::changePasswordClearsTheFlagOnly()
{
    StateHarness h;
    h.server.on("POST", "/api/me/password", jsonReply(200, "{}"));
    SessionState before = h.signedInAs(employeeAccount());
    // Starts with the flag on, so that clearing it can be seen.
    before.mustChangePassword = true;
    auto &c = h.start({StateHarness::fixedSession(before)});
    await(c.future(sessionProvider));

    await(c.notifier(sessionProvider).changePassword(" old ", "new one"));
    // Both passwords go out as typed, with the spaces round the old one kept.
    QCOMPARE(h.server.last().json().toObject(),
             (QJsonObject{{"currentPassword", " old "}, {"newPassword", "new one"}}));
    QCOMPARE(h.server.last().header("authorization"), "Bearer " + kToken.toUtf8());
    // Built from the state before with one field changed, so a change to the token, account or
    // server fails the comparison.
    SessionState after = before;
    after.mustChangePassword = false;
    QCOMPARE(c.read(sessionProvider).value(), after);
    QCOMPARE(h.storage.value("vuv.token"), std::optional<QString>(kToken));
    QCOMPARE(h.storage.value("vuv.must_change_password"), std::optional<QString>("false"));
}

void tst_StateSession::signOutWorksOfflineAndKeepsTheServer()
{
    StateHarness h;
    // No server answers here, so a sign-out that needed the logout to succeed would fail.
    const QUrl offline(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    h.storage.values = {{"vuv.server_url", offline.toString()},
                        {"vuv.token", kToken},
                        {"vuv.account", "{}"},
                        {"vuv.must_change_password", "false"}};
    auto &c = h.start({StateHarness::fixedSession(SessionState{offline, kToken, employeeAccount(), false})});
    await(c.future(sessionProvider));

    await(c.notifier(sessionProvider).signOut());
    QCOMPARE(c.read(sessionProvider).value(), (SessionState{offline, std::nullopt, std::nullopt, false}));
    QCOMPARE(h.storage.values, (QHash<QString, QString>{{"vuv.server_url", offline.toString()}}));
    // The client is still there, as the server is kept, but it has no token any more.
    QVERIFY(!c.read(apiProvider)->token());
}

// Sign-out clears the keychain before it tells the server. When the clearing fails it throws a
// StateError, and neither the session nor the server may have noticed anything.
void tst_StateSession::signOutKeychainFailureLeavesTheSession()
{
    StateHarness h;
    h.server.on("POST", "/api/auth/logout", jsonReply(500, "{}"));
    const SessionState before = h.signedInAs(employeeAccount());
    auto &c = h.start({StateHarness::fixedSession(before)});
    await(c.future(sessionProvider));
    // Set only after the session is loaded, so the failure hits the sign-out and nothing earlier.
    h.storage.failWith("Keyring locked");
    QVERIFY_THROWS_EXCEPTION(StateError, await(c.notifier(sessionProvider).signOut()));
    // The session goes on as it was: the server was not told to end it.
    settleEvents();
    QCOMPARE(h.server.count(), 0);
    QCOMPARE(c.read(sessionProvider).value(), before);
}

// Signing out never waits for the server: the session ends at once (and the
// writes still being checked with it, unsaid), while the server is told in
// the background.
void tst_StateSession::signOutEndsTheSessionAtOnce()
{
    StateHarness h;
    Reply slow = Reply::json(200, QJsonObject{{"ok", true}});
    // Far longer than the 5000 ms given to the sign-out, so waiting for this answer would fail the
    // test.
    slow.delayMs = 60000;
    h.server.on("POST", "/api/auth/logout", slow);
    // Always says the write has not taken effect, which keeps the write in its checking stage
    // until something else ends it.
    h.server.on("GET", "/api/things/7", Reply::json(200, QJsonObject{{"closed", false}}));
    h.server.onWrite("POST", "/api/things/7/close", lateWrite([] {}, kLateBy));
    const SessionState before = h.signedInAs(employeeAccount());
    // The product's limit for the logout: a client waiting for it would wait
    // far longer than the sign-out below is given.
    auto &c = h.start({StateHarness::fixedSession(before)});
    await(c.future(sessionProvider));

    // A write whose answer was lost, being checked.
    QObject page;
    // The write helpers below are handed only this object, so the container has to be attached to
    // it first.
    c.attachTo(&page);
    CheckedWrite<QJsonObject> write;
    write.key = QStringLiteral("close 7");
    // A client of its own with a short limit, so the lost answer is noticed soon. It holds its own
    // copy of the token and does not change when the session ends.
    const auto api =
        std::make_shared<const ApiClient>(h.server.url(), kToken, c.read(httpClientProvider), kShortClientLimit);
    write.send = [api] { return api->send("POST", QStringLiteral("/api/things/7/close"), QJsonObject{}); };
    // Asks the server whether the write took effect. The answer is "closed": false throughout, so
    // this gives false each time.
    write.effectShows = [api]() -> QCoro::Task<bool> {
        auto reading = api->send("GET", QStringLiteral("/api/things/7"));
        const QJsonObject thing = co_await std::move(reading);
        co_return thing.value(QStringLiteral("closed")).toBool();
    };
    std::optional<WriteOutcome<QJsonObject>> outcome;
    // The lambda captures nothing: parameters are kept in the coroutine's own frame, while
    // captures would live in the lambda object. The outcome is a reference, so it must outlive the
    // coroutine.
    auto run = [](QPointer<QObject> p, CheckedWrite<QJsonObject> w,
                  std::optional<WriteOutcome<QJsonObject>> &o) -> QCoro::Task<void> {
        auto writing = writeChecked(p, std::move(w));
        o = co_await std::move(writing);
    };
    // Not awaited, so the write goes on in the background while the test signs out.
    run(&page, write, outcome);
    // First the answer has to be lost, then the write must still count as running. Signing out
    // earlier would test a write that was merely being sent.
    QVERIFY(waitForLoss(h.server, "POST", "/api/things/7/close"));
    QVERIFY(writeRunning(&page, QStringLiteral("close 7")));

    await(c.notifier(sessionProvider).signOut(), 5000);
    QCOMPARE(c.read(sessionProvider).value(), (SessionState{before.server, std::nullopt, std::nullopt, false}));
    // Checked straight after the sign-out without waiting, because the writes must end with the
    // session and not some time later.
    QVERIFY(!c.read(writeLedgerProvider)->anyRunning());
    QTRY_VERIFY(outcome.has_value());
    // The write ends as gone, neither done nor failed, since the account it belonged to is no
    // longer there.
    QCOMPARE(int(outcome->end), int(WriteEnd::gone));
    // The server still hears of it, with the token that was.
    QTRY_COMPARE(h.server.requestCount("POST", QStringLiteral("/api/auth/logout")), 1);
    const QList<RecordedRequest> requests = h.server.requests();
    // Searched by path, as the write and its checks are recorded in the same list.
    const auto logout = std::find_if(requests.begin(), requests.end(),
                                     [](const RecordedRequest &r) { return r.path == "/api/auth/logout"; });
    // The session has already dropped the token by now, so the logout must have taken it along
    // beforehand.
    QCOMPARE(logout->header("authorization"), "Bearer " + kToken.toUtf8());
    // Nothing more is read for the write of the account that was.
    const int reads = h.server.requestCount("GET", QStringLiteral("/api/things/7"));
    // Moves far ahead, so that a check still planned for later would come due and raise the count
    // taken above.
    h.clock.advance(100000);
    QVERIFY(waitForChecks());
    QCOMPARE(h.server.requestCount("GET", QStringLiteral("/api/things/7")), reads);
}

void tst_StateSession::refusalInUseEndsTheSession_data()
{
    QTest::addColumn<bool>("keychainFails");
    QTest::newRow("keychain forgets it") << false;
    // The next start's own check meets the refused token again: the session
    // ends now all the same.
    QTest::newRow("keychain cannot forget it") << true;
}

// Signs in through a real restore, then has an ordinary request refused with 401. The session must
// end by itself, whether or not the keychain can forget the token.
void tst_StateSession::refusalInUseEndsTheSession()
{
    QFETCH(bool, keychainFails);
    StateHarness h;
    h.storage.values = {{"vuv.server_url", h.server.url().toString()},
                        {"vuv.token", kToken},
                        {"vuv.account", QString::fromUtf8(QJsonDocument(employeeAccount().toJson()).toJson())},
                        {"vuv.must_change_password", "false"}};
    h.server.on("GET", "/api/me", jsonReply(200, accountAnswer(employeeAccount(), false)));
    auto &c = h.start();
    const SessionState before = await(c.future(sessionProvider));
    QVERIFY(before.signedIn());
    QVERIFY(!before.endedByServer);

    // Registered after the restore, on a route other than the one the restore asks, so the refusal
    // comes in the middle of use.
    h.server.on("GET", "/api/me/streak", jsonReply(401, R"({"error":"Your session has ended. Sign in again."})"));
    if (keychainFails)
        h.storage.failWith("Keyring locked");
    LogCapture log;
    // Shared ownership keeps this client alive even when the provider replaces it as the session
    // ends.
    const std::shared_ptr<const ApiClient> api = c.read(apiProvider);
    auto asking = attempt([api] { return api->myStreak(); });
    const Attempt<DprStreak> asked = await(std::move(asking));
    // The caller hears the refusal as it came.
    QCOMPARE(errorAs<ApiError>(asked.error)->status(), 401);
    // The session ends beside the caller's answer and not necessarily before it, so this has to
    // wait.
    QTRY_VERIFY(!c.read(sessionProvider).value().signedIn());
    SessionState ended{before.server, std::nullopt, std::nullopt, false};
    // Tells this end apart from a sign-out by the person, which leaves the flag off.
    ended.endedByServer = true;
    QCOMPARE(c.read(sessionProvider).value(), ended);
    // The token is still stored exactly when the keychain failed, and that failure is what the one
    // log line below is about.
    QCOMPARE(h.storage.value("vuv.token").has_value(), keychainFails);
    QCOMPARE(h.storage.value("vuv.server_url"), std::optional<QString>(h.server.url().toString()));
    QCOMPARE(log.lines.filter("VUV:").size(), keychainFails ? 1 : 0);
    for (const QString &line : std::as_const(log.lines))
        QVERIFY2(!line.contains(kToken), qPrintable(line));
    // The API client follows: nothing more goes out with the refused token.
    QVERIFY(!c.read(apiProvider)->token());
}

// The class is declared in a .cpp file, so its moc file has to be included here by hand or the
// link fails.
QTEST_MAIN(tst_StateSession)
#include "tst_state_session.moc"
