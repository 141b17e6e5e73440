/*
 * Exercises the client for staff accounts against a local server, checking both the request it
 * sends and the value or error it ends with. Tests that use the harness register a reply, call
 * start() and reach the client through its provider, or go one level up to the provider of the
 * loaded list. Failures are turned into text by outcomeOf, so that a table of replies can name the
 * expected error type, status and message in one string.
 */
#include "StaffFixture.h"

#include "AsyncTest.h"
#include "Errors.h"
#include "data/api/ApiError.h"
#include "features/staff/providers/StaffUsersApi.h"

#include <QJsonArray>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// What a call ended with, as comparable text: "ok", or the failure's type,
// status and message.
template<typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    // Handlers are tried from top to bottom, so a type derived from another in this list has to
    // stand above it, or its errors would be reported under the base type's name. An exception of
    // a type not listed passes on to the caller.
    try {
        await(std::move(task));
        return u"ok"_s;
    } catch (const ApiError &e) {
        return u"ApiError %1: %2"_s.arg(e.status()).arg(e.message());
    } catch (const SecureConnectionError &e) {
        return u"SecureConnectionError: "_s + e.message();
    } catch (const NetworkError &e) {
        return u"NetworkError: "_s + e.message();
    } catch (const JsonTypeError &) {
        return u"JsonTypeError"_s;
    } catch (const FormatError &e) {
        return u"FormatError: "_s + e.message();
    } catch (const StateError &e) {
        return u"StateError: "_s + e.message();
    }
}

// Has every field filled. The account is inactive on purpose: a missing "active" reads as true, so
// a parser that ignored the field would be noticed.
const char *kFullAccount = R"({"id":"s1","username":"meera","name":"Meera Iyer","role":"hr","active":false,
                               "createdAt":"2025-01-31T04:30:00.000Z"})";

} // namespace

class tst_StaffUsersApi : public QObject
{
    Q_OBJECT

private slots:
    void listReadsEveryAccount();
    void answers_data();
    void answers();
    void createSendsTheValuesAsGiven();
    void setActiveAddressesOneAccount();
    void withoutATokenNothingIsSent();
    void failedSecureConnection();
    void providersFollowTheSession();
};

void tst_StaffUsersApi::listReadsEveryAccount()
{
    StaffHarness h;
    h.server.on("GET", "/base/api/staff",
                Reply::json(200, QJsonObject{{"staff", QJsonArray{QJsonDocument::fromJson(kFullAccount).object(),
                                                                  QJsonObject{{"id", "s2"},
                                                                              {"username", "ravi"},
                                                                              {"role", "admin"},
                                                                              {"name", QJsonValue::Null}}}}}));
    // The server address has a path of its own, which must stay in front of the API path: /base
    // and /api/staff give /base/api/staff.
    auto &c = h.start(kStaffToken, true, u"/base"_s);
    const auto api = c.read(staffUsersApiProvider);
    const QList<StaffUser> users = await(api->list());

    QCOMPARE(users.size(), 2);
    QCOMPARE(users[0],
             (StaffUser{u"s1"_s, u"meera"_s, u"Meera Iyer"_s, Role::hr, false, u"2025-01-31T04:30:00.000Z"_s}));
    // Optional fields absent or null.
    QCOMPARE(users[1], (StaffUser{u"s2"_s, u"ravi"_s, QString(), Role::admin, true, QString()}));

    const RecordedRequest r = h.server.last();
    QCOMPARE(r.method, "GET");
    QCOMPARE(r.rawPath, "/base/api/staff");
    QVERIFY(!r.hasQuery);
    QCOMPARE(r.header("accept"), "application/json");
    // Sent with this GET as well, although it has no body.
    QCOMPARE(r.header("content-type"), "application/json");
    QCOMPARE(r.header("authorization"), "Bearer " + kStaffToken.toUtf8());
    QVERIFY(r.body.isEmpty());
}

void tst_StaffUsersApi::answers_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("200 without staff") << jsonText(200, R"({"users":[]})") << u"JsonTypeError"_s;
    // An empty body with status 200 ends like an object that lacks "staff", whereas HTML or a
    // top-level array ends as an ApiError with status 200.
    QTest::newRow("200 empty") << Reply::raw(200, "application/json", "") << u"JsonTypeError"_s;
    QTest::newRow("staff not a list") << jsonText(200, R"({"staff":{"id":"s1"}})") << u"JsonTypeError"_s;
    // One bad account fails the whole list; it isn't skipped.
    QTest::newRow("account without username")
        << jsonText(200, R"({"staff":[{"id":"s1","role":"hr"}]})") << u"JsonTypeError"_s;
    QTest::newRow("active of the wrong type")
        << jsonText(200, R"({"staff":[{"id":"s1","username":"m","role":"hr","active":"yes"}]})") << u"JsonTypeError"_s;
    QTest::newRow("unknown role") << jsonText(200, R"({"staff":[{"id":"s1","username":"m","role":"boss"}]})")
                                  << u"FormatError: Unknown role: boss"_s;
    // With an error status, the server's own "error" text becomes the message. An empty body gets
    // a general text with the status in it, and HTML is never shown to the user.
    QTest::newRow("403 with error") << jsonText(403, R"({"error":"Only admins can manage staff."})")
                                    << u"ApiError 403: Only admins can manage staff."_s;
    QTest::newRow("500 empty") << Reply::raw(500, "application/json", "") << u"ApiError 500: Request failed (500)."_s;
    QTest::newRow("502 HTML") << Reply::raw(502, "text/html", "<html><body>Bad gateway</body></html>")
                              << u"ApiError 502: The server sent an unexpected response."_s;
    QTest::newRow("200 HTML") << Reply::raw(200, "text/html", "<!doctype html><p>Welcome</p>")
                              << u"ApiError 200: The server sent an unexpected response."_s;
    QTest::newRow("200 JSON array") << jsonText(200, R"([1,2])")
                                    << u"ApiError 200: The server sent an unexpected response."_s;
    // No status ever arrived, so this is a NetworkError and not an ApiError.
    QTest::newRow("connection dropped") << Reply::dropConnection()
                                        << u"NetworkError: Can't reach the server. Check your connection."_s;
}

void tst_StaffUsersApi::answers()
{
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);
    StaffHarness h;
    h.server.on("GET", "/api/staff", reply);
    auto &c = h.start();
    // Compares type and message together, so the right error with the wrong wording fails too.
    QCOMPARE(outcomeOf(c.read(staffUsersApiProvider)->list()), outcome);
}

void tst_StaffUsersApi::createSendsTheValuesAsGiven()
{
    StaffHarness h;
    h.server.on("POST", "/api/staff",
                Reply::json(201, QJsonObject{{"staff", QJsonDocument::fromJson(kFullAccount).object()}}));
    auto &c = h.start();
    // Untrimmed on purpose: the client sends what it is given.
    const StaffUser created =
        await(c.read(staffUsersApiProvider)->create(u" meera "_s, u"Meera Iyer"_s, u"pa\"ss wörd"_s, Role::hr));
    // The id can only come from the reply, so the returned account is the server's and not an echo
    // of the arguments.
    QCOMPARE(created.id, u"s1"_s);

    const RecordedRequest r = h.server.last();
    QCOMPARE(r.method, "POST");
    QCOMPARE(r.rawPath, "/api/staff");
    // Compares the parsed body, so key order and escaping don't matter, but a trimmed name, a
    // damaged quote or umlaut, or an extra key would fail.
    QCOMPARE(
        r.json().toObject(),
        (QJsonObject{{"username", " meera "}, {"name", "Meera Iyer"}, {"role", "hr"}, {"password", "pa\"ss wörd"}}));
}

void tst_StaffUsersApi::setActiveAddressesOneAccount()
{
    StaffHarness h;
    // The id "a/..?x" must stay one path segment: the slash becomes %2F and the question mark %3F,
    // while the dots remain as they are.
    h.server.on("PATCH", "/api/staff/a%2F..%3Fx",
                Reply::json(200, QJsonObject{{"staff", QJsonDocument::fromJson(kFullAccount).object()}}));
    auto &c = h.start();
    const auto api = c.read(staffUsersApiProvider);
    QCOMPARE(await(api->setActive(u"a/..?x"_s, false)).active, false);
    const RecordedRequest r = h.server.last();
    QCOMPARE(r.method, "PATCH");
    // The body carries the one changed field; the account is named by the path alone.
    QCOMPARE(r.json().toObject(), (QJsonObject{{"active", false}}));

    // An id that would resolve away never reaches the server.
    QCOMPARE(outcomeOf(api->setActive(u".."_s, true)), u"FormatError: Not a valid path value: \"..\""_s);
    // Still the single request from the first call.
    QCOMPARE(h.server.count(), 1);
}

void tst_StaffUsersApi::withoutATokenNothingIsSent()
{
    StaffHarness h;
    // A good reply is ready, so a request that did go out would end in "ok". The expected error
    // can therefore only come from the client side.
    h.server.on("GET", "/api/staff", jsonText(200, R"({"staff":[]})"));
    auto &c = h.start(std::nullopt);
    // Nothing that needs a session goes out without its token.
    QCOMPARE(outcomeOf(c.future(staffUsersProvider)), u"StateError: Not signed in"_s);
    QCOMPARE(h.server.count(), 0);
}

// Builds the client by hand because the harness has no TLS server. A failed handshake must keep
// its own error type and not be reported like the dropped connection in the table above.
void tst_StaffUsersApi::failedSecureConnection()
{
    TestServer secure(TestServer::Transport::Tls);
    // The API client holds a pointer to this, so it is declared first and destroyed last.
    vuv::HttpClient http;
    StaffUsersApi api(std::make_shared<const ApiClient>(secure.url(), kStaffToken, &http));
    QCOMPARE(outcomeOf(api.list()), u"SecureConnectionError: Secure connection to the server failed."_s);
}

void tst_StaffUsersApi::providersFollowTheSession()
{
    StaffHarness h;
    h.server.on("GET", "/api/staff", jsonText(200, R"({"staff":[{"id":"s1","username":"meera","role":"admin"}]})"));
    auto &c = h.start();
    const QList<StaffUser> users = await(c.future(staffUsersProvider));
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0].role, Role::admin);

    // A second start() replaces the harness's container and destroys the first, so c must not be
    // used from here on. The token is still given; what is gone is the server, and the error has
    // to say so.
    auto &offline = h.start(kStaffToken, false);
    QCOMPARE(outcomeOf(offline.future(staffUsersProvider)), u"StateError: Not connected to a server"_s);
}

QTEST_GUILESS_MAIN(tst_StaffUsersApi)
#include "tst_staff_users_api.moc"
