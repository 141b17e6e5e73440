// How the design system sets a text: a headline's punctuation stays with its
// word without touching it, and a wrapped text breaks between words even
// beside a long name.

#include "theme/Fonts.h"
#include "theme/Typography.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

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

// How much ink `image` holds, in pixels of full cover.
qreal inkArea(const QImage &image)
{
    qreal sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y)) / 255.0;
    return sum;
}

// The heavy headlines of the first screens.
TextStyle pitchStyle()
{
    return vuvText(34, {.weight = 800, .line = 40, .tracking = -0.02});
}

TextStyle greetingStyle()
{
    return vuvText(24, {.weight = 800, .tracking = -0.02});
}

// The sizes most headlines are set in: a page's and a card's title.
TextStyle titleStyle()
{
    return vuvText(22, {.weight = 800});
}

TextStyle cardTitleStyle()
{
    return vuvText(20, {.weight = 800});
}

// The marks that end a word and are drawn beside it.
bool isMark(QChar ch)
{
    return ch == u'.' || ch == u',' || ch == u'!' || ch == u'?';
}

} // namespace

class tst_TextSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void punctuationStaysWithItsWord_data();
    void punctuationStaysWithItsWord();
    void markSitsBesideItsLetter_data();
    void markSitsBesideItsLetter();
    void lineShowsWholeInTheRoomItAsks_data() { markSitsBesideItsLetter_data(); }
    void lineShowsWholeInTheRoomItAsks();
    void wrapsBetweenWordsBesideALongName_data();
    void wrapsBetweenWordsBesideALongName();
    void lineShrinksBeforeItIsCut_data();
    void lineShrinksBeforeItIsCut();
};

void tst_TextSetting::punctuationStaysWithItsWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextStyle>("style");
    const TextStyle pitch = pitchStyle();
    const TextStyle greeting = greetingStyle();
    QTest::newRow("connect pitch") << u"Your day, filed in two minutes."_s << pitch;
    QTest::newRow("lock greeting") << u"Welcome back, Asha"_s << greeting;
    QTest::newRow("greeting, a full stop") << u"Hi Asha. Welcome back, Asha."_s << greeting;
    QTest::newRow("bud, 22 px") << u"The bud opened! Water it today?"_s << titleStyle();
    QTest::newRow("bud, 20 px") << u"The bud opened! Ready, Asha?"_s << cardTitleStyle();
    QTest::newRow("title, 20 px") << u"Report sent. Thanks, Asha."_s << cardTitleStyle();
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
        if (!isMark(text.at(i)))
            continue;
        const int gap = gapBefore(text, i, 1, style);
        QVERIFY2(2 * gap <= narrowestSpace,
                 qPrintable(u"\"%1\" stands %2 px from its word; words %3 px apart"_s.arg(text.mid(i - 1, 2))
                                .arg(gap)
                                .arg(narrowestSpace)));
    }
}

void tst_TextSetting::markSitsBesideItsLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextStyle>("style");
    const QList<std::pair<const char *, TextStyle>> styles{{"pitch", pitchStyle()},
                                                           {"greeting", greetingStyle()},
                                                           {"title 22", titleStyle()},
                                                           {"card title 20", cardTitleStyle()}};
    for (const auto &[name, style] : styles) {
        // "Ty." also keeps the kerning of its letter with the one before.
        for (const QString &text : {u"day,"_s, u"minutes."_s, u"back, Asha"_s, u"Your day, filed in two minutes."_s,
                                    u"Ty."_s, u"opened!"_s, u"today?"_s})
            QTest::addRow("%s: %s", name, qPrintable(text)) << text << style;
    }
}

// The blank the eye sees is the one beside the mark, in the rows it covers:
// a comma after a "y" sits under the arm, and kerning that tucks it there
// must survive. No wider than the display gap, and never into the letter.
void tst_TextSetting::markSitsBesideItsLetter()
{
    QFETCH(QString, text);
    QFETCH(TextStyle, style);
    const int widest = int(std::ceil(0.05 * style.size));
    for (int i = 1; i < text.size(); ++i) {
        if (!isMark(text.at(i)))
            continue;
        const QString pair = text.mid(i - 1, 2);
        const QImage head = painted(text.left(i), style);
        const QImage more = painted(text.left(i + 1), style);
        int markLeft = head.width();
        int top = head.height();
        int bottom = -1;
        for (int y = 0; y < more.height(); ++y)
            for (int x = 0; x < more.width(); ++x)
                if (inked(more, x, y) && !inked(head, x, y)) {
                    markLeft = std::min(markLeft, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY2(bottom >= 0, qPrintable(pair));
        int letterRight = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < markLeft; ++x)
                if (inked(head, x, y))
                    letterRight = std::max(letterRight, x);
        const int gap = markLeft - letterRight - 1;
        QVERIFY2(gap <= widest,
                 qPrintable(u"\"%1\" stands %2 px beside its letter; at most %3"_s.arg(pair).arg(gap).arg(widest)));
        // Ink drawn over ink adds nothing: the mark's whole ink shows only
        // where it stays off the letter.
        // The mark only adds ink: the letters before it keep their places.
        int moved = 0;
        for (int y = 0; y < head.height(); ++y)
            for (int x = 0; x < head.width(); ++x)
                moved += qAlpha(head.pixel(x, y)) > 192 && !inked(more, x, y) ? 1 : 0;
        QVERIFY2(moved == 0, qPrintable(u"the letters before \"%1\" moved: %2 px of ink gone"_s.arg(pair).arg(moved)));
        const qreal own = inkArea(painted(text.mid(i, 1), style));
        const qreal added = inkArea(more) - inkArea(head);
        QVERIFY2(
            added > 0.97 * own,
            qPrintable(u"\"%1\" runs into its letter: %2 of its %3 px of ink show"_s.arg(pair).arg(added).arg(own)));
    }
}

// A one-line headline given the width it asks for shows whole, and no
// narrower than the font's own measure of it (the room the layout check and
// the ellipsis go by).
void tst_TextSetting::lineShowsWholeInTheRoomItAsks()
{
    QFETCH(QString, text);
    QFETCH(TextStyle, style);
    VuvLabel label(text, style);
    label.resize(label.sizeHint());
    QCOMPARE(label.shownText(), text);
    QVERIFY(QFontMetricsF(style.font()).horizontalAdvance(text) <= label.width());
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

void tst_TextSetting::lineShrinksBeforeItIsCut_data()
{
    QTest::addColumn<qreal>("room"); // of the line's natural width
    QTest::addColumn<qreal>("smallest");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("fits: its own face") << 1.02 << 0.75 << false << true << false;
    QTest::newRow("a little wider: a smaller face") << 0.9 << 0.75 << false << true << true;
    QTest::newRow("past the smallest face: cut") << 0.6 << 0.75 << false << false << true;
    QTest::newRow("not asked to shrink: cut") << 0.9 << 1.0 << false << false << false;
    QTest::newRow("wrapped: wraps, its own face") << 0.9 << 0.75 << true << true << false;
}

// An identifier ("venkatesh.ramakrishnan") a little wider than its room is
// set smaller and read whole, inside its box; past the smallest face it is
// cut as any line is.
void tst_TextSetting::lineShrinksBeforeItIsCut()
{
    QFETCH(qreal, room);
    QFETCH(qreal, smallest);
    QFETCH(bool, wrap);
    QFETCH(bool, whole);
    QFETCH(bool, smaller);
    const QString text = u"venkatesh.ramakrishnan"_s;
    const TextStyle style = vuvText(20, {.weight = 700, .mono = true});
    VuvLabel label(text, style);
    label.setWordWrap(wrap);
    label.setShrinkToFit(smallest);
    const int width = int(TextBlock::measure(text, style, 1e6, false).width() * room);
    const int lineHeight = int(std::ceil(style.lineHeight()));
    label.resize(width, wrap ? label.heightForWidth(width) : lineHeight);
    QCOMPARE(label.shownText() == text, whole);
    QCOMPARE(label.shownTextStyle().size < style.size, smaller);
    // Its place in a layout stays the full face's.
    QCOMPARE(label.sizeHint().height(), wrap ? label.heightForWidth(label.sizeHint().width()) : lineHeight);
    // What is painted stays inside the label.
    QImage shot(label.width() + 40, label.height(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    label.render(&shot);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = label.width(); x < shot.width(); ++x)
            QVERIFY2(qAlpha(shot.pixel(x, y)) == 0, qPrintable(u"ink at %1,%2"_s.arg(x).arg(y)));
    if (whole && smaller)
        QVERIFY(TextBlock::measure(text, label.shownTextStyle(), 1e6, false).width() <= width);
}

QTEST_MAIN(tst_TextSetting)
#include "tst_text_setting.moc"
