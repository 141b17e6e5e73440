// How the design system sets a text: a headline's punctuation stays with its
// word, and a wrapped text breaks between words even beside a long name.

#include "theme/Fonts.h"
#include "theme/Typography.h"
#include "ui/VuvLabel.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vuv::TextStyle)

namespace {

// `text` painted on one line as the labels paint it, black on nothing.
QImage painted(const QString &text, const TextStyle &style)
{
    QImage image(1600, int(style.lineHeight()) + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    TextBlock::paint(p, QRectF(8, 4, 1580, style.lineHeight()), text, style, Qt::black, false, Qt::AlignLeft);
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 64;
}

// The blank columns between the ink of `text`'s first `before` characters
// and the ink the next `count` characters add to it (negative: they overlap).
int gapBefore(const QString &text, int before, int count, const TextStyle &style)
{
    const QImage head = painted(text.left(before), style);
    const QImage more = painted(text.left(before + count), style);
    int right = -1;
    for (int x = 0; x < head.width(); ++x)
        for (int y = 0; y < head.height(); ++y)
            if (inked(head, x, y))
                right = x;
    for (int x = 0; x < more.width(); ++x)
        for (int y = 0; y < more.height(); ++y)
            if (inked(more, x, y) && !inked(head, x, y))
                return x - right - 1;
    return 0;
}

} // namespace

class tst_TextSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void punctuationStaysWithItsWord_data();
    void punctuationStaysWithItsWord();
    void wrapsBetweenWordsBesideALongName_data();
    void wrapsBetweenWordsBesideALongName();
};

void tst_TextSetting::punctuationStaysWithItsWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextStyle>("style");
    // The heavy headlines of the first screens.
    const TextStyle pitch = vuvText(34, {.weight = 800, .line = 40, .tracking = -0.02});
    const TextStyle greeting = vuvText(24, {.weight = 800, .tracking = -0.02});
    QTest::newRow("connect pitch") << u"Your day, filed in two minutes."_s << pitch;
    QTest::newRow("lock greeting") << u"Welcome back, Asha"_s << greeting;
    QTest::newRow("greeting, a full stop") << u"Hi Asha. Welcome back, Asha."_s << greeting;
}

// A full stop or a comma sits closer to its word than the next word does:
// at most half the narrowest gap between two words.
void tst_TextSetting::punctuationStaysWithItsWord()
{
    QFETCH(QString, text);
    QFETCH(TextStyle, style);
    int narrowestSpace = 1 << 20;
    for (int i = 1; i + 1 < text.size(); ++i)
        if (text.at(i) == u' ')
            narrowestSpace = std::min(narrowestSpace, gapBefore(text, i, 2, style));
    QVERIFY(narrowestSpace > 2);
    for (int i = 1; i < text.size(); ++i) {
        if (text.at(i) != u'.' && text.at(i) != u',')
            continue;
        const int gap = gapBefore(text, i, 1, style);
        QVERIFY2(2 * gap <= narrowestSpace,
                 qPrintable(u"\"%1\" stands %2 px from its word; words %3 px apart"_s.arg(text.mid(i - 1, 2))
                                .arg(gap)
                                .arg(narrowestSpace)));
    }
}

void tst_TextSetting::wrapsBetweenWordsBesideALongName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    const QString unbroken = QString(120, u'W');
    // The temporary password dialog's text, 432 px wide at most.
    QTest::newRow("long unbroken name, 432 px") << unbroken << 432;
    QTest::newRow("long unbroken name, 280 px") << unbroken << 280;
    QTest::newRow("long name of words, 280 px") << u"Venkata Subramanya Lakshminarasimha Chakravarthy"_s << 280;
}

// Every ordinary word shows whole on one line; only the unbroken name may be
// split (anywhere).
void tst_TextSetting::wrapsBetweenWordsBesideALongName()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    const QString rest = u" signs in with employee ID VUV-007 and this password, then chooses their own. It is "
                         u"shown only once."_s;
    VuvLabel label(name + rest, vuvText(14, {.line = 21}));
    label.setWordWrap(true);
    label.resize(width, label.heightForWidth(width));
    const QStringList lines = label.shownLines();
    QVERIFY(lines.size() > 2);
    QStringList words;
    for (const QString &line : lines)
        words += line.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : rest.split(u' ', Qt::SkipEmptyParts))
        QVERIFY2(words.contains(word), qPrintable(u"\"%1\" is split: %2"_s.arg(word, lines.join(u" | "_s))));
    QString whole = name + rest;
    QCOMPARE(lines.join(QString()).remove(u' '), whole.remove(u' '));
}

QTEST_MAIN(tst_TextSetting)
#include "tst_text_setting.moc"
