/*
 * Tests shownLine, which turns arbitrary text into one short display line: direction controls
 * vanish, line breaks and tabs become spaces, and text over the limit ends in an ellipsis. The
 * rows pin the exact output, and a last test passes a very long name with the default limit.
 */
#include "text/ShownText.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_ShownText : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void hugeNameCostsNoMoreThanAShortOne();
};

void tst_ShownText::line_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxChars");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain name") << u"Meera Iyer"_s << qsizetype(120) << u"Meera Iyer"_s;
    // "Ravi" followed by a right-to-left override that would show "gpj.exe" reversed.
    QTest::newRow("override dropped") << u"Ravi\u202Eexe.jpg"_s << qsizetype(120) << u"Raviexe.jpg"_s;
    QTest::newRow("every bidi control dropped")
        << u"\u200Ea\u200Fb\u202Ac\u202Bd\u202Ce\u202Df\u2066g\u2067h\u2068i\u2069j\u061Ck"_s << qsizetype(120)
        << u"abcdefghijk"_s;
    // U+0085 stands beside a real space, and the result has a single space there. The literal
    // carries its length, so the embedded NUL does not end the text.
    QTest::newRow("controls dropped, breaks become spaces")
        << u"Anu\u0000\u0007\u0085 K\nSharma\tX\u2028Y"_s << qsizetype(120) << u"Anu K Sharma X Y"_s;
    QTest::newRow("exactly the limit") << u"abcde"_s << qsizetype(5) << u"abcde"_s;
    // The ellipsis counts towards the limit: four letters plus one mark make five.
    QTest::newRow("one over the limit") << u"abcdef"_s << qsizetype(5) << u"abcd…"_s;
    // With one of five units kept for the ellipsis, four remain. The fourth would be the first
    // half of the emoji, so the cut moves back to three letters and the result has four units.
    QTest::newRow("cut never splits a pair") << u"abc\U0001F600def"_s << qsizetype(5) << u"abc…"_s;
    QTest::newRow("limit counted after dropping") << u"\u202Eab\u202Ecd"_s << qsizetype(4) << u"abcd"_s;
}

void tst_ShownText::line()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxChars);
    QFETCH(QString, shown);
    QCOMPARE(shownLine(text, maxChars), shown);
}

void tst_ShownText::hugeNameCostsNoMoreThanAShortOne()
{
    const QString huge(1'000'000, u'W');
    QElapsedTimer clock;
    clock.start();
    const QString shown = shownLine(huge);
    // Generous: a whole pass over the name would still be well under this,
    // the point is that the result is short.
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(shown.size(), kShownLineChars);
    QVERIFY(shown.endsWith(QChar(0x2026)));
}

QTEST_GUILESS_MAIN(tst_ShownText)
#include "tst_shown_text.moc"
