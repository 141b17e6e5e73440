/*
 * Exercises the app's state providers against a fake server and fake secure storage, checking
 * address parsing, required overrides, the API client's link to the session, one day's report and
 * the theme mode. Most tests build a StateHarness, prepare its server or storage, and only then
 * call start(), which gives the container they read from. Session-based tests await
 * sessionProvider before relying on its result. Changes that arrive through the event loop are
 * polled for, or given a short fixed wait where polling would prove nothing.
 */
#include "StateFixture.h"

#include "AsyncTest.h"
#include "Errors.h"
#include "data/api/ApiError.h"
#include "state/ApiProviders.h"
#include "state/ReportProviders.h"
#include "state/ThemeModeController.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;

// QFETCH and addColumn need a metatype for each column type, and these two are used as columns in
// the theme table.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(vuv::ThemeMode)

class tst_StateProviders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the _data slot fills a table, then the slot without the suffix
    // runs once per row.
    void defaultServerIsATypedAddress_data();
    void defaultServerIsATypedAddress();
    void overridesAreRequired();
    void apiFollowsTheSession();
    void myReport_data();
    void myReport();
    void themeModeRestores_data();
    void themeModeRestores();
    void themeChoiceIsSavedAndWinsOverALateRead();
};

void tst_StateProviders::defaultServerIsATypedAddress_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("server"); // empty = none

    QTest::newRow("not configured") << ""
                                    << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("bare public name") << "vozi.example.com"
                                      << "https://vozi.example.com";
    // Plain http passes for localhost but not for the public host below, and both trailing slashes
    // are dropped.
    QTest::newRow("local with slashes") << "http://localhost:8080//"
                                        << "http://localhost:8080";
    QTest::newRow("plain http to a public host") << "http://vozi.example.com"
                                                 << "";
    QTest::newRow("other scheme") << "ftp://vozi.example.com"
                                  << "";
}

void tst_StateProviders::defaultServerIsATypedAddress()
{
    QFETCH(QString, configured);
    QFETCH(QString, server);
    const std::optional<QUrl> parsed = parseDefaultServer(configured);
    // A refused address becomes an empty string, so it matches the rows whose server is "".
    QCOMPARE(parsed ? parsed->toString() : QString(), server);
}

void tst_StateProviders::overridesAreRequired()
{
    ProviderContainer c;
    // Each read is wrapped in a function so that it throws inside the try below, not while the
    // list is being built.
    for (const auto &[read, message] :
         {std::pair<std::function<void()>, QString>{[&] { c.read(localStoreProvider); }, "LocalStore not initialised"},
          std::pair<std::function<void()>, QString>{[&] { c.read(sessionStoreProvider); },
                                                    "Secure storage not initialised"}}) {
        try {
            read();
            QFAIL("read without its override");
        } catch (const StateError &e) {
            QCOMPARE(e.message(), message);
        }
    }
}

void tst_StateProviders::apiFollowsTheSession()
{
    StateHarness h;
    auto &c = h.start({StateHarness::fixedSession({})});
    // While the session restores there is no client.
    QVERIFY(!c.read(apiProvider));
    await(c.future(sessionProvider));
    QVERIFY(!c.read(apiProvider));

    // A provider that depends on the client through requireApi, so its error or value shows what a
    // dependent sees at each stage of the session.
    const FutureProvider<QString> needsServer{
        [](Ref ref) -> QCoro::Task<QString> { co_return requireApi(ref)->baseUrl().toString(); }};
    QObject screen;
    AsyncValue<QString> seen;
    c.watch(&screen, needsServer, [&](const AsyncValue<QString> &v) { seen = v; });
    QTRY_VERIFY(seen.hasError());
    QCOMPARE(describeError(seen.error()), QStringLiteral("Not connected to a server"));

    // A change of session makes a new client, and what required it reloads by
    // itself; without a token it is refused before anything could be sent.
    auto &session = c.notifier(sessionProvider);
    // A server but no token: a client exists, yet requireApi still refuses it.
    session.setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    const auto first = c.read(apiProvider);
    QVERIFY(first);
    QCOMPARE(first->token(), std::nullopt);
    // The error is read only when there is one; during a reload the text is empty, which does not
    // match, so polling goes on.
    QTRY_COMPARE(seen.hasError() ? describeError(seen.error()) : QString(), QStringLiteral("Not signed in"));
    session.setData(h.signedInAs(employeeAccount()));
    const auto second = c.read(apiProvider);
    QVERIFY(second != first);
    QCOMPARE(second->token(), std::optional<QString>(kToken));
    QCOMPARE(second->http(), c.read(httpClientProvider));
    // The watcher set up at the start delivers this value; nothing watches or refreshes again
    // after sign-in.
    QTRY_COMPARE(seen.optionalValue(), std::optional<QString>(h.server.url().toString()));
}

void tst_StateProviders::myReport_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "none", "report", or the error text

    const QByteArray report = R"({"report":{"id":41,"employeeId":"e1","employeeCode":"EMP001","employeeName":"Asha Rao",
        "reportDate":"2025-03-10","status":"submitted","tasks":[],"planTomorrow":"x",
        "createdAt":"2025-03-10T10:00:00Z","updatedAt":"2025-03-10T10:00:00Z"},"canEdit":true})";
    QTest::newRow("filed") << 200 << report << "report";
    // A 404 is a normal answer meaning no report for that day, while 500 and 403 surface as an
    // ApiError carrying the body's error text.
    QTest::newRow("not filed") << 404 << QByteArray(R"({"error":"Not found"})") << "none";
    QTest::newRow("server error") << 500 << QByteArray(R"({"error":"Boom"})") << "Boom";
    QTest::newRow("refused") << 403 << QByteArray(R"({"error":"Forbidden"})") << "Forbidden";
}

void tst_StateProviders::myReport()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);

    StateHarness h;
    h.server.on("GET", "/api/me/reports/2025-03-10", jsonReply(status, body));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    // There is no API client until the session is restored, so the restore has to finish before
    // the report is requested.
    await(c.future(sessionProvider));
    try {
        const auto report = await(c.future(myReportProvider(QStringLiteral("2025-03-10"))));
        // This also catches a missing exception: in the 500 row a normal return gives "report" or
        // "none", neither of which equals "Boom".
        QCOMPARE(report ? QStringLiteral("report") : QStringLiteral("none"), outcome);
        if (report)
            QCOMPARE(report->report.id, qint64(41));
    } catch (const ApiError &e) {
        QCOMPARE(e.error(), outcome);
        QCOMPARE(e.status(), status);
    }
}

void tst_StateProviders::themeModeRestores_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("keychainFails");
    QTest::addColumn<ThemeMode>("mode");

    QTest::newRow("dark") << std::optional<QString>("dark") << false << ThemeMode::dark;
    QTest::newRow("light") << std::optional<QString>("light") << false << ThemeMode::light;
    // Stored text is matched by exact case, so "Dark" falls back to system.
    QTest::newRow("unknown text") << std::optional<QString>("Dark") << false << ThemeMode::system;
    QTest::newRow("nothing stored") << std::optional<QString>() << false << ThemeMode::system;
    // The stored value is a valid "dark", so ending on system can only come from the failed read.
    QTest::newRow("keychain fails") << std::optional<QString>("dark") << true << ThemeMode::system;
}

void tst_StateProviders::themeModeRestores()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, keychainFails);
    QFETCH(ThemeMode, mode);

    StateHarness h;
    if (stored)
        h.storage.values.insert("vuv.theme", *stored);
    if (keychainFails)
        h.storage.failWith("Keyring locked");
    // Must be set before the provider is first read, or the storage could answer before the
    // initial mode is checked.
    h.storage.setHanging(true);
    auto &c = h.start();
    QCOMPARE(c.read(themeModeProvider), ThemeMode::system); // at once, before the keychain answers
    // Releasing is useful only once the read is really pending, so wait until one call is held.
    QTRY_COMPARE(h.storage.waiting(), 1);
    h.storage.release();
    // A fixed wait, because in the rows that expect system the mode is already right and polling
    // would pass before the read had finished.
    QTest::qWait(10);
    QCOMPARE(c.read(themeModeProvider), mode);
}

void tst_StateProviders::themeChoiceIsSavedAndWinsOverALateRead()
{
    StateHarness h;
    h.storage.values.insert("vuv.theme", "light");
    h.storage.setHanging(true);
    auto &c = h.start();
    QCOMPARE(c.read(themeModeProvider), ThemeMode::system);
    // The choice is made while the read of "light" is still held, so if the late answer won, the
    // mode would turn from dark to light.
    c.notifier(themeModeProvider).set(ThemeMode::dark);
    QCOMPARE(c.read(themeModeProvider), ThemeMode::dark);
    h.storage.release();
    // Polling runs the event loop, letting the held storage work go on until the choice has been
    // saved over "light".
    QTRY_COMPARE(h.storage.value("vuv.theme"), std::optional<QString>("dark"));
    QCOMPARE(c.read(themeModeProvider), ThemeMode::dark);

    // A failing keychain does not undo a choice.
    h.storage.failWith("Keyring locked");
    c.notifier(themeModeProvider).set(ThemeMode::light);
    // The mode is light straight after set(), so only a wait gives the failed save time to put
    // dark back.
    QTest::qWait(10);
    QCOMPARE(c.read(themeModeProvider), ThemeMode::light);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class definition.
QTEST_MAIN(tst_StateProviders)
#include "tst_state_providers.moc"
