// Taking the words that went out from a field once their send is confirmed:
// the words typed beyond them stay as typed, and so do the cursor and the
// selection, so the keys typed next land where the person was typing.

#include "widgets/SentText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_SentText : public QObject
{
    Q_OBJECT

private slots:
    void keysTypedNextFollowTheKeptWords_data();
    void keysTypedNextFollowTheKeptWords();
};

void tst_SentText::keysTypedNextFollowTheKeptWords_data()
{
    QTest::addColumn<bool>("lines"); // a field of several lines, else one line
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("anchor"); // where the selection starts; -1: none
    QTest::addColumn<int>("cursor"); // -1: the end
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("kept");
    for (const bool lines : {false, true}) {
        const char *kind = lines ? "lines" : "line";
        QTest::addRow("%s: typed after the sent words", kind)
            << lines << u"Nice work 1 2 3 4"_s << u"Nice work"_s << -1 << -1 << u" 5 6 7"_s << u"1 2 3 4 5 6 7"_s;
        QTest::addRow("%s: a blank typed last stays", kind)
            << lines << u"Nice work 1 2 "_s << u"Nice work"_s << -1 << -1 << u"3"_s << u"1 2 3"_s;
        // The sent text as held: blanks around it went out trimmed.
        QTest::addRow("%s: sent with blanks around it", kind)
            << lines << u"  Nice work  1 2"_s << u"  Nice work  "_s << -1 << -1 << u" 3"_s << u"1 2 3"_s;
        QTest::addRow("%s: typed before the sent words, the cursor there", kind)
            << lines << u"1 2 Nice work"_s << u"Nice work"_s << -1 << 4 << u"3"_s << u"1 2 3"_s;
        QTest::addRow("%s: typed on both sides, the cursor in front", kind)
            << lines << u"1 Nice work 3"_s << u"Nice work"_s << -1 << 1 << u" 2"_s << u"1 2 3"_s;
        // "2" selected among the kept words: the key typed replaces it.
        QTest::addRow("%s: a selection stays with its words", kind)
            << lines << u"Nice work 1 2 3"_s << u"Nice work"_s << 12 << 13 << u"x"_s << u"1 x 3"_s;
        QTest::addRow("%s: a selection made backwards", kind)
            << lines << u"Nice work 1 2 3"_s << u"Nice work"_s << 13 << 12 << u"x"_s << u"1 x 3"_s;
        // Nothing of it can be told saved: field and cursor stay as they are.
        QTest::addRow("%s: the sent words changed meanwhile", kind)
            << lines << u"Nice wok 1 2"_s << u"Nice work"_s << -1 << 8 << u"r"_s << u"Nice wokr 1 2"_s;
        QTest::addRow("%s: only a blank beyond the sent words", kind)
            << lines << u"Nice work "_s << u"Nice work"_s << -1 << -1 << u"Next"_s << u"Next"_s;
    }
    QTest::newRow("lines: kept words on a line of their own")
        << true << u"Nice work\n1 2"_s << u"Nice work"_s << -1 << -1 << u" 3"_s << u"1 2 3"_s;
}

void tst_SentText::keysTypedNextFollowTheKeptWords()
{
    QFETCH(bool, lines);
    QFETCH(QString, field);
    QFETCH(QString, sent);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    const int at = cursor < 0 ? int(field.size()) : cursor;
    QLineEdit line;
    QPlainTextEdit plain;
    QWidget *edit = lines ? static_cast<QWidget *>(&plain) : &line;
    if (lines) {
        plain.setPlainText(field);
        QTextCursor c = plain.textCursor();
        c.setPosition(anchor < 0 ? at : anchor);
        c.setPosition(at, QTextCursor::KeepAnchor);
        plain.setTextCursor(c);
    } else {
        line.setText(field);
        if (anchor < 0)
            line.setCursorPosition(at);
        else
            line.setSelection(anchor, at - anchor);
    }
    dropSentWords(edit, sent);
    QTest::keyClicks(edit, keys);
    QCOMPARE(lines ? plain.toPlainText() : line.text(), kept);
}

QTEST_MAIN(tst_SentText)
#include "tst_sent_text.moc"
