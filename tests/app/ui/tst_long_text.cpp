// Text from the server has no length of its own: laying out whatever arrives
// costs bounded time, and what is shown still reads as the text.

#include "theme/Fonts.h"
#include "theme/Typography.h"
#include "ui/VuvLabel.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_LongText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void layoutIsBounded_data();
    void layoutIsBounded();
};

void tst_LongText::layoutIsBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");

    QTest::newRow("one 100,000-character word, wrapped") << QString(100'000, u'x') << true;
    QTest::newRow("100 kB of words, wrapped") << u"lorem ipsum "_s.repeated(8'500) << true;
    QTest::newRow("words, then one 100,000-character word") << u"Well done "_s + QString(100'000, u'y') << true;
    QTest::newRow("one million characters on one line") << QString(1'000'000, u'W') << false;
}

void tst_LongText::layoutIsBounded()
{
    QFETCH(QString, text);
    QFETCH(bool, wrap);

    QElapsedTimer clock;
    clock.start();
    VuvLabel label(text, vuvText(14));
    label.setWordWrap(wrap);
    const int height = wrap ? label.heightForWidth(320) : label.sizeHint().height();
    label.resize(320, std::min(height, 4000));
    const QImage shot = label.grab().toImage();
    const qint64 ms = clock.elapsed();
    qInfo("%s: %lld ms", QTest::currentDataTag(), ms);

    // About 50 ms in a release build; this only catches the seconds to
    // minutes an unbounded layout took.
    QVERIFY2(ms < 3000, QByteArray::number(ms));
    QVERIFY(!shot.isNull());
    // Still the text: a wrapped one breaks into many lines at the width, a
    // line ends in an ellipsis.
    if (wrap) {
        QVERIFY(height > 10 * vuvText(14).lineHeight());
    } else {
        QVERIFY(label.shownText().endsWith(QChar(0x2026)));
        QVERIFY(label.shownText().size() < 1000);
    }
}

QTEST_MAIN(tst_LongText)
#include "tst_long_text.moc"
