/*
 * Tests the repair of UTF-16 text with unpaired surrogates and the hand-written JSON string output
 * built on the same rule. The first pair of methods compares wellFormed with expected text and
 * isWellFormed with whether a repair was needed; the second sends appendJsonString's bytes through
 * Qt's own parser.
 */
#include "text/JsonText.h"

#include <QJsonDocument>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_JsonText : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedText_data();
    void wellFormedText();
    void handWrittenStringsMatchQt_data();
    void handWrittenStringsMatchQt();
};

namespace {
const QChar high(0xD83D);
const QChar low(0xDE00);
const QChar fffd(0xFFFD);
} // namespace

void tst_JsonText::wellFormedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"E001 José"_s << u"E001 José"_s;
    QTest::newRow("pair kept") << u"a"_s + high + low << u"a"_s + high + low;
    QTest::newRow("lone high at the end") << u"E001"_s + high << u"E001"_s + fffd;
    QTest::newRow("lone low at the start") << QString(low) + u"x"_s << QString(fffd) + u"x"_s;
    // The second high owns the low, so just the first one is replaced: D83D D83D DE00 becomes FFFD
    // D83D DE00.
    QTest::newRow("two highs then a low") << QString(high) + high + low << QString(fffd) + high + low;
    QTest::newRow("low before high") << QString(low) + high << QString(fffd) + fffd;
    QTest::newRow("empty") << QString() << QString();
}

void tst_JsonText::wellFormedText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(wellFormed(text), expected);
    QCOMPARE(isWellFormed(text), text == expected);
}

// What appendJsonString writes reads back, through Qt's reader, as the well
// formed text, and is valid UTF-8.
void tst_JsonText::handWrittenStringsMatchQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and backslash") << u"a\"b\\c"_s;
    QTest::newRow("controls") << u"\t\n\r\b\f\x01\x1f"_s;
    QTest::newRow("BMP and astral") << u"₹ "_s + high + low;
    QTest::newRow("lone surrogates") << QString(high) + u"-"_s + low;
    QTest::newRow("DEL and NUL") << QString(QChar(0x7F)) + QChar(0);
}

void tst_JsonText::handWrittenStringsMatchQt()
{
    QFETCH(QString, text);
    // The array brackets give Qt's parser a container at the top level, and show that the string
    // is appended after what the buffer already holds.
    QByteArray out = "[";
    appendJsonString(out, text);
    out += ']';
    // Decoding turns invalid bytes into U+FFFD, which encodes to different bytes, so an unchanged
    // round trip proves valid UTF-8.
    QCOMPARE(QString::fromUtf8(out).toUtf8(), out);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.array().first().toString(), wellFormed(text));
}

QTEST_APPLESS_MAIN(tst_JsonText)
#include "tst_json_text.moc"
