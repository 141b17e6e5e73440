/*
 * Checks how normalizeServerUrl turns typed text into a server URL or rejects it with a
 * FormatError. Qt Test calls normalize_data() first to fill a table, then runs normalize() once
 * per row. A row holds the typed text and either the expected address or the expected error
 * message, and the same test body serves both kinds. An accepted address is also normalized a
 * second time and must come out unchanged.
 */
#include "data/api/ServerAddress.h"

#include "Errors.h"

#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_ApiServerAddress : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
};

void tst_ApiServerAddress::normalize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address"); // empty when it fails
    // Empty when the address is accepted. normalize() tells the two kinds of row apart by this
    // column, so a failing row must have a text here.
    QTest::addColumn<QString>("message");

    const QString enter = u"Enter the server address."_s;
    const QString notAddress = u"That does not look like a server address."_s;
    const QString useHttps = u"Use https:// for servers outside your local network."_s;
    auto ok = [](const char *name, const QString &typed, const QString &address) {
        QTest::newRow(name) << typed << address << QString();
    };
    auto fails = [](const char *name, const QString &typed, const QString &message) {
        QTest::newRow(name) << typed << QString() << message;
    };

    // Without a typed scheme, the host decides: local and private hosts get http, others https.
    ok("private ip with port and blanks", u"  192.168.1.20:8080/  "_s, u"http://192.168.1.20:8080"_s);
    ok("localhost with port", u"localhost:3000"_s, u"http://localhost:3000"_s);
    ok("loopback", u"127.0.0.1"_s, u"http://127.0.0.1"_s);
    ok("ten net", u"10.0.0.7:80/vuv"_s, u"http://10.0.0.7:80/vuv"_s);
    ok("172.16 lower bound", u"172.16.0.5"_s, u"http://172.16.0.5"_s);
    ok("172.31 upper bound", u"172.31.255.1"_s, u"http://172.31.255.1"_s);
    ok("dot local name", u"printer.local:8080/vuv/"_s, u"http://printer.local:8080/vuv"_s);
    ok("public name gets https", u"vuv.example.com"_s, u"https://vuv.example.com"_s);
    ok("172.32 is public", u"172.32.0.5"_s, u"https://172.32.0.5"_s);
    ok("172.15 is public", u"172.15.0.5"_s, u"https://172.15.0.5"_s);
    // A test on the leading text alone would take this name and the next for private addresses and
    // send their traffic over plain http.
    ok("name starting with 10. is public", u"10.example.com"_s, u"https://10.example.com"_s);
    ok("name starting with a private ip is public", u"192.168.1.5.evil.net"_s, u"https://192.168.1.5.evil.net"_s);
    ok("https to a local host", u"https://10.1.2.3:8443"_s, u"https://10.1.2.3:8443"_s);
    ok("explicit http to a local host", u"http://localhost:3000/"_s, u"http://localhost:3000"_s);
    ok("trailing slashes, query and fragment dropped", u"https://vuv.example.com/base//?x=1#top"_s,
       u"https://vuv.example.com/base"_s);
    ok("path of only slashes", u"https://vuv.example.com///"_s, u"https://vuv.example.com"_s);
    ok("scheme and host lower-cased", u"HTTPS://VUV.Example.com/Base"_s, u"https://vuv.example.com/Base"_s);
    ok("user information kept", u"https://ops@vuv.example.com:8443/x/"_s, u"https://ops@vuv.example.com:8443/x"_s);
    // %C2%A0 is a no-break space in UTF-8. Blanks and slashes alternate here, so one pass for each
    // is not enough: base%20/%C2%A0 becomes base%20/, then base%20, then base.
    ok("encoded white space at the end dropped", u"https://vuv.example.com/base%20/%C2%A0"_s,
       u"https://vuv.example.com/base"_s);
    // Found by fuzz_server_address: saved in its readable form, the address
    // came back without its trailing "%20".
    ok("fuzz: ill-formed UTF-8 and a trailing encoded space",
       QString::fromUtf8("02/05/202520\xcf"
                         "202\xcb"
                         "2520\xcf"
                         "202\xcb"
                         "2/0%20"),
       u"https://0.0.0.2/05/202520%EF%BF%BD202%EF%BF%BD2520%EF%BF%BD202%EF%BF%BD2/0"_s);

    fails("empty", QString(), enter);
    fails("blanks only", u" \t \n"_s, enter);
    fails("http to a public name", u"http://vuv.example.com"_s, useHttps);
    fails("http to 172.32", u"http://172.32.0.5"_s, useHttps);
    fails("http to a name starting with 10.", u"http://10.example.com"_s, useHttps);
    fails("http to a name starting with a private ip", u"http://192.168.1.5.evil.net/"_s, useHttps);
    fails("ftp", u"ftp://files.example.com"_s, notAddress);
    fails("scheme without host", u"https://"_s, notAddress);
    fails("blank inside", u"my server"_s, notAddress);
    fails("port not a number", u"vuv.example.com:http"_s, notAddress);
}

void tst_ApiServerAddress::normalize()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(QString, message);

    try {
        const QUrl url = normalizeServerUrl(typed);
        QVERIFY2(message.isEmpty(), qPrintable(u"expected a failure, got "_s + url.toString()));
        // Compared fully encoded, since the default toString() decodes some escapes and could hide
        // a difference.
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        // The session saves the readable form and reads it back on the next start.
        QCOMPARE(normalizeServerUrl(url.toString()), url);
    } catch (const FormatError &e) {
        // Also reached when a row that should pass throws: its message is empty, so the comparison
        // fails and shows the error text.
        QCOMPARE(e.message(), message);
    }
}

QTEST_MAIN(tst_ApiServerAddress)
#include "tst_api_server_address.moc"
