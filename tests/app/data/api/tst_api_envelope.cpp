/*
 * Tests ApiClient::send() itself: how a request is put together, and how an HTTP answer or a
 * network failure becomes a result. The slots prepare a reply on a local TestServer, await a call
 * and compare either its outcome or the request that the server recorded. run() folds the returned
 * object and three exception types into one Outcome, so that tables can list successes and
 * failures side by side. The HttpClient is a member of the test object and outlives the
 * short-lived clients that point to it.
 */
#include "data/api/ApiClient.h"

#include "AsyncTest.h"
#include "TestServer.h"
#include "data/api/HttpClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Gives an empty object when the text is broken or is not a JSON object, so a typo in an expected
// value shows up as {} and not as an error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// What a call ended with, reduced to comparable values.
struct Outcome
{
    // Decides which other fields were filled in: object for ok, message and secureConnection for
    // network, message for type, and the fields from status to unmarked for api. The rest keep
    // their defaults.
    QString kind; // "ok", "api", "network", "type"
    QJsonObject object;
    int status = 0;
    QString message;
    std::optional<QString> code;
    QStringList errors;
    std::optional<qint64> attemptsLeft;
    std::optional<qint64> retryAfterSeconds;
    QList<UnmarkedEmployee> unmarked;
    bool secureConnection = false;
};

// Consumes the task and waits for it. Exceptions other than the three types caught here escape to
// the test slot.
Outcome run(QCoro::Task<QJsonObject> task)
{
    Outcome o;
    try {
        o.object = await(std::move(task));
        o.kind = u"ok"_s;
    } catch (const ApiError &e) {
        o.kind = u"api"_s;
        o.status = e.status();
        o.message = e.error();
        o.code = e.code();
        o.errors = e.errors();
        o.attemptsLeft = e.attemptsLeft();
        o.retryAfterSeconds = e.retryAfterSeconds();
        o.unmarked = e.unmarked();
    } catch (const NetworkError &e) {
        o.kind = u"network"_s;
        o.message = e.message();
        // A failed secure connection is caught as a NetworkError like the rest, so the cast is
        // what tells it apart.
        o.secureConnection = dynamic_cast<const SecureConnectionError *>(&e) != nullptr;
    } catch (const JsonTypeError &e) {
        o.kind = u"type"_s;
        o.message = e.message();
    }
    return o;
}

} // namespace

class tst_ApiEnvelope : public QObject
{
    Q_OBJECT

    vuv::HttpClient m_http;

    // Builds a client for one call. As a temporary it lives to the end of the full expression, so
    // in await(clientFor(server).send(...)) it is still there when the answer arrives.
    ApiClient clientFor(const TestServer &server, std::optional<QString> token = std::nullopt,
                        std::chrono::milliseconds limit = kResponseStartLimit)
    {
        return ApiClient(server.url(), std::move(token), &m_http, limit);
    }

private slots:
    void answers_data();
    void answers();
    void requestHeadersAndBody();
    void requestWithoutTokenOrBody();
    void textsSentWellFormed();
    void address_data();
    void address();
    void transportFailures_data();
    void transportFailures();
    void sameOriginRedirectIsFollowed();
    void refusalTextsAreBounded();
    void clientMayGoAwayWhileACallIsInFlight();
};

void tst_ApiEnvelope::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code"); // empty: none
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<qint64>("attemptsLeft"); // -1: none
    QTest::addColumn<qint64>("retryAfter");   // -1: none
    QTest::addColumn<QStringList>("unmarkedNames");

    const QByteArray json = "application/json";
    const QString unexpected = u"The server sent an unexpected response."_s;
    // Fills the columns of a successful row. Those that describe a refusal get neutral values,
    // which answers() does not look at for this kind.
    auto ok = [&](const char *name, int status, const QByteArray &type, const QByteArray &body,
                  const QJsonObject &object) {
        QTest::newRow(name) << status << type << body << u"ok"_s << object << QString() << QString() << QStringList()
                            << qint64(-1) << qint64(-1) << QStringList();
    };
    // Fills the columns of a refusal. The defaults mean that the part is absent from the answer,
    // so a row names just what its body contains.
    auto refused = [&](const char *name, int status, const QByteArray &type, const QByteArray &body,
                       const QString &message, const QString &code = {}, const QStringList &errors = {},
                       qint64 attempts = -1, qint64 retry = -1, const QStringList &unmarked = {}) {
        QTest::newRow(name) << status << type << body << u"api"_s << QJsonObject() << message << code << errors
                            << attempts << retry << unmarked;
    };
    // For these rows answers() compares nothing beyond the kind, so the remaining columns are
    // placeholders.
    auto typeError = [&](const char *name, int status, const QByteArray &body) {
        QTest::newRow(name) << status << json << body << u"type"_s << QJsonObject() << QString() << QString()
                            << QStringList() << qint64(-1) << qint64(-1) << QStringList();
    };

    ok("200 object", 200, json, R"({"a":1,"b":[true]})", parse(R"({"a":1,"b":[true]})"));
    // No body at all counts as success with an empty object, for 204 and 200 alike. A body of
    // blanks does not, see the "200 blank body" row.
    ok("204 empty", 204, QByteArray(), QByteArray(), QJsonObject());
    ok("200 empty after delete", 200, json, QByteArray(), QJsonObject());
    ok("utf-8 without charset", 200, json, R"({"s":"₹ 1,200"})", QJsonObject{{"s", u"₹ 1,200"_s}});
    // The byte e9 is é in Latin-1 but malformed on its own in UTF-8, so this passes only if the
    // declared charset is used for decoding.
    ok("declared latin-1", 200, "application/json; charset=ISO-8859-1", "{\"s\":\"caf\xe9\"}",
       QJsonObject{{"s", u"café"_s}});
    ok("quoted charset", 200, "application/json;charset=\"utf-8\"", R"({"s":"₹"})", QJsonObject{{"s", u"₹"_s}});
    ok("3xx not followed is an answer", 304, QByteArray(), QByteArray(), QJsonObject());

    // Valid JSON is not enough: the top level has to be an object. The result is an ApiError that
    // keeps the status 200.
    refused("200 json list", 200, json, "[1,2]", unexpected);
    refused("200 bare json text", 200, json, "\"fine\"", unexpected);
    refused("200 broken json", 200, json, "{\"a\":", unexpected);
    refused("200 blank body", 200, json, "  \n", unexpected);
    refused("malformed utf-8", 200, json, "{\"s\":\"\xff\xfe\"}", unexpected);
    // The body decides the message of a refusal. Content that is not a JSON object gives the
    // generic text, while an empty body or an object without a usable error gives the text with
    // the status number.
    refused("502 html page", 502, "text/html", "<html><body>Bad gateway</body></html>", unexpected);
    refused("500 empty", 500, QByteArray(), QByteArray(), u"Request failed (500)."_s);
    refused("404 object without error", 404, json, R"({"detail":"x"})", u"Request failed (404)."_s);
    // null counts as absent for error and code. The next row does the same for blanks: in the raw
    // string \n is a JSON escape, so the text is a space and a line break.
    refused("400 null error", 400, json, R"({"error":null,"code":null})", u"Request failed (400)."_s);
    refused("400 blank error", 400, json, R"({"error":" \n"})", u"Request failed (400)."_s);
    // Found by fuzz_api_envelope: a refusal whose error text was empty.
    refused("fuzz: 406 empty error", 406, "n\xd5;8", R"({"code":"lokm","error":""})", u"Request failed (406)."_s,
            u"lokm"_s);
    refused("409 error and code", 409, json, R"({"error":"Month is finalised","code":"locked"})",
            u"Month is finalised"_s, u"locked"_s);
    refused("422 field errors", 422, json,
            R"({"error":"Check the form","errors":["Name is required","Code is taken"]})", u"Check the form"_s,
            QString(), {u"Name is required"_s, u"Code is taken"_s});
    refused("401 attempts left", 401, json, R"({"error":"Wrong code or password","attemptsLeft":2})",
            u"Wrong code or password"_s, QString(), {}, 2);
    // Here attemptsLeft is 0, a real value that has to come through as 0. This is why the table
    // marks absence with -1.
    refused("429 locked out", 429, json,
            R"({"error":"Too many attempts","code":"locked_out","attemptsLeft":0,"retryAfterSeconds":300})",
            u"Too many attempts"_s, u"locked_out"_s, {}, 0, 300);
    // Both employees have to come through in order, and an empty list of days is accepted.
    refused("409 unmarked employees", 409, json,
            R"({"error":"Attendance is not marked","code":"unmarked_days","unmarked":[
                {"employeeId":"e1","code":"VUV001","name":"Asha","days":["2025-05-01"]},
                {"employeeId":"e2","code":"VUV002","name":"Ravi","days":[]}]})",
            u"Attendance is not marked"_s, u"unmarked_days"_s, {}, -1, -1, {u"Asha"_s, u"Ravi"_s});

    // A wrong type, unlike null, is not papered over with a fallback message: it ends in a
    // JsonTypeError even though the status already says that the call was refused.
    typeError("error not text", 400, R"({"error":5})");
    typeError("errors not texts", 422, R"({"error":"x","errors":[1]})");
    // The text "2" is not converted to a number.
    typeError("attemptsLeft not integer", 401, R"({"error":"x","attemptsLeft":"2"})");
    typeError("unmarked element incomplete", 409, R"({"error":"x","unmarked":[{"employeeId":"e1"}]})");
}

// Sends one GET and checks the fields that belong to the expected kind; the other columns are not
// even fetched.
void tst_ApiEnvelope::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);

    TestServer server;
    server.on("GET", "/api/thing", Reply::raw(status, contentType, body));
    const Outcome o = run(clientFor(server).send("GET", u"/api/thing"_s));

    QCOMPARE(o.kind, kind);
    if (kind == u"ok") {
        QFETCH(QJsonObject, object);
        QCOMPARE(o.object, object);
    } else if (kind == u"api") {
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QStringList, errors);
        QFETCH(qint64, attemptsLeft);
        QFETCH(qint64, retryAfter);
        QFETCH(QStringList, unmarkedNames);
        QCOMPARE(o.status, status);
        QCOMPARE(o.message, message);
        // Turns the empty-text marker of the table back into nullopt, as the two lines with -1 do
        // below.
        QCOMPARE(o.code, code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        QCOMPARE(o.errors, errors);
        QCOMPARE(o.attemptsLeft, attemptsLeft < 0 ? std::nullopt : std::optional<qint64>(attemptsLeft));
        QCOMPARE(o.retryAfterSeconds, retryAfter < 0 ? std::nullopt : std::optional<qint64>(retryAfter));
        QStringList names;
        for (const auto &u : o.unmarked)
            names << u.name;
        QCOMPARE(names, unmarkedNames);
        // The expected day is fixed here and not in the table, so a new row with unmarked
        // employees needs 2025-05-01 as the only day of its first one.
        if (!o.unmarked.isEmpty())
            QCOMPARE(o.unmarked.first().days, QStringList{u"2025-05-01"_s});
    }
}

void tst_ApiEnvelope::requestHeadersAndBody()
{
    TestServer server;
    server.on("PATCH", "/api/employees/e1", Reply::json(200, QJsonObject{{"ok", true}}));
    // Covers a character outside Latin-1, a nested object and a null, which has to be sent as null
    // and not dropped.
    const QJsonObject body{{"name", u"Asha ₹"_s}, {"pay", QJsonObject{{"pan", "X"}}}, {"note", QJsonValue::Null}};

    await(clientFor(server, u"tok-123"_s).send("PATCH", u"/api/employees/e1"_s, body));

    const RecordedRequest r = server.last();
    QCOMPARE(r.method, QByteArray("PATCH"));
    QCOMPARE(r.header("accept"), QByteArray("application/json"));
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-123"));
    // A byte comparison is possible because QJsonObject keeps its keys sorted, so the same object
    // gives the same compact text.
    QCOMPARE(r.body, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QVERIFY(r.body.contains("Asha \xe2\x82\xb9")); // UTF-8, not escaped or Latin-1
    QCOMPARE(r.json().toObject(), body);
}

// Typed or pasted text may hold a lone surrogate; it goes out as U+FFFD in
// valid UTF-8, never as "\ud800", wherever it sits in the body.
void tst_ApiEnvelope::textsSentWellFormed()
{
    TestServer server;
    server.on("POST", "/api/holidays", Reply::json(200, QJsonObject{{"ok", true}}));
    // U+D800 is the first half of a surrogate pair with nothing after it. The text below holds a
    // complete pair, which must not be touched.
    const QString lone = u"E001"_s + QChar(0xD800);
    const QString pair = u"Diwali "_s + QString::fromUcs4(U"\U0001F600");
    // Puts a lone surrogate in a plain value, a list element, a key and a nested value, both first
    // halves (D800, DBFF) and a second half (DC00), so a clean-up that skips one of these places
    // fails.
    const QJsonObject body{{"name", lone},
                           {"note", pair},
                           {"list", QJsonArray{QString(QChar(0xDC00)) + u"x"_s}},
                           {QString(QChar(0xDBFF)), QJsonObject{{"inner", lone}}}};

    await(clientFor(server, u"tok"_s).send("POST", u"/api/holidays"_s, body));

    const QByteArray sent = server.last().body;
    QVERIFY2(!sent.toLower().contains("\\ud8") && !sent.toLower().contains("\\udc") &&
                 !sent.toLower().contains("\\udb"),
             sent.constData());
    // A malformed byte would decode to U+FFFD and come back as the three bytes ef bf bd, so the
    // round trip gives equal bytes only for valid UTF-8.
    QCOMPARE(QString::fromUtf8(sent).toUtf8(), sent); // valid UTF-8 throughout
    const QJsonObject got = server.last().json().toObject();
    const QString fffd(QChar(0xFFFD));
    QCOMPARE(got.value("name").toString(), u"E001"_s + fffd);
    QCOMPARE(got.value("note").toString(), pair); // a proper pair is kept
    QCOMPARE(got.value("list").toArray().first().toString(), fffd + u"x"_s);
    // The key was a lone surrogate itself, so the entry is now found under U+FFFD.
    QCOMPARE(got.value(fffd).toObject().value("inner").toString(), u"E001"_s + fffd);
}

void tst_ApiEnvelope::requestWithoutTokenOrBody()
{
    TestServer server;
    server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject()));

    await(clientFor(server).send("POST", u"/api/auth/logout"_s));

    const RecordedRequest r = server.last();
    // Without a token the header is absent, not present with an empty value. The content type is
    // sent even though there is no body.
    QVERIFY(!r.hasHeader("authorization"));
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QVERIFY(r.body.isEmpty());
}

void tst_ApiEnvelope::address_data()
{
    QTest::addColumn<QString>("basePath"); // appended to the server's origin
    QTest::addColumn<QString>("path");
    // Tells whether a query is passed at all. No query keeps the one in the base URL, a given one
    // replaces it, and an empty QueryItems could not express that difference.
    QTest::addColumn<bool>("withQuery");
    QTest::addColumn<QueryItems>("query");
    QTest::addColumn<QByteArray>("target"); // path and query as they reach the server

    QTest::newRow("no base path") << QString() << u"/api/me"_s << false << QueryItems() << QByteArray("/api/me");
    QTest::newRow("one-segment base path")
        << u"/vuv"_s << u"/api/me"_s << false << QueryItems() << QByteArray("/vuv/api/me");
    QTest::newRow("two-segment base path")
        << u"/a/b"_s << u"/api/health"_s << false << QueryItems() << QByteArray("/a/b/api/health");
    QTest::newRow("base query kept without a map")
        << u"?site=2"_s << u"/api/me"_s << false << QueryItems() << QByteArray("/api/me?site=2");
    QTest::newRow("map replaces base query")
        << u"?site=2"_s << u"/api/reports"_s << true << QueryItems{{u"date"_s, u"2025-05-01"_s}}
        << QByteArray("/api/reports?date=2025-05-01");
    QTest::newRow("pairs in map order") << QString() << u"/api/reports"_s << true
                                        << QueryItems{{u"from"_s, u"2025-04-01"_s},
                                                      {u"date"_s, u"2025-05-01"_s},
                                                      {u"employeeId"_s, u"e7"_s}}
                                        << QByteArray("/api/reports?from=2025-04-01&date=2025-05-01&employeeId=e7");
    // Traced through, & becomes %26, = %3D, the space %20, + %2B, ? %3F and # %23. A bare + would
    // be read as a space by servers that decode form data.
    QTest::newRow("values cannot add pairs")
        << QString() << u"/api/payslips"_s << true << QueryItems{{u"employeeId"_s, u"a&status=all +=?#"_s}}
        << QByteArray("/api/payslips?employeeId=a%26status%3Dall%20%2B%3D%3F%23");
}

void tst_ApiEnvelope::address()
{
    QFETCH(QString, basePath);
    QFETCH(QString, path);
    QFETCH(bool, withQuery);
    QFETCH(QueryItems, query);
    QFETCH(QByteArray, target);

    TestServer server;
    server.onAny(Reply::json(200, QJsonObject()));
    // The base path is glued on as text, so a row can add path segments or a query to the server's
    // origin.
    ApiClient client(QUrl(server.url().toString() + basePath), std::nullopt, &m_http);
    await(client.send("GET", path, std::nullopt, withQuery ? std::optional(query) : std::nullopt));

    const RecordedRequest r = server.last();
    QCOMPARE(r.rawPath + (r.hasQuery ? "?" + r.rawQuery : QByteArray()), target);
    // Decoding the query has to give back the same pairs in the same order, which shows that the
    // escaping loses nothing.
    if (withQuery)
        QCOMPARE(r.query.queryItems(QUrl::FullyDecoded), query);
}

void tst_ApiEnvelope::transportFailures_data()
{
    // A keyword that transportFailures() maps to a set-up. A new row needs a branch there,
    // otherwise it runs against the plain server with no reply prepared.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("no response within the limit") << u"slow"_s << u"The server took too long to respond."_s;
    QTest::newRow("connection refused") << u"refused"_s << u"Can't reach the server. Check your connection."_s;
    QTest::newRow("closed without answer") << u"dropped"_s << u"Can't reach the server. Check your connection."_s;
    QTest::newRow("redirect to another origin") << u"redirect"_s << u"Can't reach the server. Check your connection."_s;
    QTest::newRow("untrusted certificate") << u"tls"_s << u"Secure connection to the server failed."_s;
}

void tst_ApiEnvelope::transportFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);

    TestServer plain;
    TestServer secure(TestServer::Transport::Tls);
    TestServer elsewhere;
    // This server would answer with success, so a client that followed the redirect would end as
    // ok as well as being counted here.
    elsewhere.onAny(Reply::json(200, QJsonObject{{"stolen", true}}));
    QUrl base = plain.url();
    if (failure == u"slow") {
        Reply late = Reply::json(200, QJsonObject());
        // Ten times the 300 ms limit of this row. The bound of 2500 ms further down lies between
        // the two: a slow machine still passes, but waiting for the reply does not.
        late.delayMs = 3000;
        plain.onAny(late);
    } else if (failure == u"refused") {
        base = QUrl(u"http://127.0.0.1:"_s + QString::number(TestServer::unusedPort()));
    } else if (failure == u"dropped") {
        plain.onAny(Reply::dropConnection());
    } else if (failure == u"redirect") {
        Reply moved = Reply::raw(302, QByteArray(), QByteArray());
        // The other server listens on its own port, and the port is part of an origin, so this
        // redirect leaves the origin.
        moved.headers.append({QByteArray("Location"), elsewhere.url(u"/api/me"_s).toEncoded()});
        plain.onAny(moved);
    } else if (failure == u"tls") {
        base = secure.url();
    }

    // Only the slow row gets a short limit: a loaded machine must not turn a
    // slow handshake into a time-out in the other rows.
    const bool slow = failure == u"slow";
    QElapsedTimer clock;
    clock.start();
    const Outcome o =
        run(ApiClient(base, u"secret"_s, &m_http, slow ? 300ms : kResponseStartLimit).send("GET", u"/api/me"_s));

    QCOMPARE(o.kind, u"network"_s);
    QCOMPARE(o.message, message);
    QCOMPARE(o.secureConnection, failure == u"tls");
    if (slow)
        QVERIFY2(clock.elapsed() < 2500, "the limit was not applied");
    QCOMPARE(elsewhere.count(), 0); // the token never travels to another origin
}

// The counterpart to the redirect row above: a relative Location stays on the same server, so it
// is followed and the token goes along. last() is the second request.
void tst_ApiEnvelope::sameOriginRedirectIsFollowed()
{
    TestServer server;
    Reply moved = Reply::raw(307, QByteArray(), QByteArray());
    moved.headers.append({QByteArray("Location"), "/api/v2/me"});
    server.on("GET", "/api/me", moved);
    server.on("GET", "/api/v2/me", Reply::json(200, QJsonObject{{"here", true}}));

    const QJsonObject answer = await(clientFor(server, u"t"_s).send("GET", u"/api/me"_s));

    QCOMPARE(answer, QJsonObject({{"here", true}}));
    QCOMPARE(server.last().header("authorization"), QByteArray("Bearer t"));
}

void tst_ApiEnvelope::refusalTextsAreBounded()
{
    // Such a text once froze the sign-in screen laying it out.
    TestServer server;
    // 16 characters repeated 65536 times, which makes 1,048,576.
    const QString huge = u"Wrong password. "_s.repeated(64 * 1024);
    server.onAny(Reply::json(401, QJsonObject{{"error", huge}, {"errors", QJsonArray{huge, u"Too short."_s}}}));

    const Outcome o = run(clientFor(server).send("POST", u"/api/auth/login"_s));

    QCOMPARE(o.kind, u"api"_s);
    // 500 characters of the text plus the ellipsis U+2026 that marks the cut.
    QCOMPARE(o.message.size(), 501);
    QVERIFY(o.message.startsWith(u"Wrong password. Wrong password."_s));
    QVERIFY(o.message.endsWith(QChar(0x2026)));
    QCOMPARE(o.errors.size(), 2);
    // Entries of the errors list are cut one by one, so the short one behind the huge one is left
    // as it is.
    QCOMPARE(o.errors.at(0).size(), 501);
    QCOMPARE(o.errors.at(1), u"Too short."_s);
}

void tst_ApiEnvelope::clientMayGoAwayWhileACallIsInFlight()
{
    TestServer server;
    Reply late = Reply::json(200, QJsonObject{{"ok", true}});
    late.delayMs = 200;
    server.onAny(late);

    auto client = std::make_unique<ApiClient>(server.url(), u"t"_s, &m_http);
    // QCoro tasks start at once, so the request is under way when send() returns. The reply is 200
    // ms late, which leaves the call pending when the client is destroyed on the next line.
    QCoro::Task<QJsonObject> call = client->send("GET", u"/api/me"_s);
    client.reset();

    // Passes only if the pending call needs nothing from the destroyed client. The HttpClient it
    // runs on belongs to the test object and is still there.
    QCOMPARE(await(std::move(call)), QJsonObject({{"ok", true}}));
    QCOMPARE(server.last().header("authorization"), QByteArray("Bearer t"));
}

// The generated main() creates the application object that the event loop needs. The moc include
// has to follow the class, as it defines members of it.
QTEST_MAIN(tst_ApiEnvelope)
#include "tst_api_envelope.moc"
