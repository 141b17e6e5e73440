/*
 * Checks the bundled fonts after registering them all at the start: that each family and weight is
 * drawn from a face of its own, that amounts line up, and that the icon families differ as they
 * should. The tests build their fonts with fontOf, which keeps Qt from borrowing glyphs, and ask
 * QRawFont which face was really chosen. Where the face alone says too little, they draw into an
 * image and count the dark pixels. The last tests read the font files from the resource and draw a
 * sample sheet.
 */
#include "theme/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>

using namespace vuv;

namespace {

// The size is in pixels, so the measurements do not change with the screen's resolution.
QFont fontOf(const QString &family, int weight = 400, int pixelSize = 32)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    // Without this Qt may quietly pick another family for a missing glyph,
    // which is exactly what these tests must not be fooled by.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Draws one glyph at 48 pixels in the middle of a 64 pixel square, black on white, as inkedPixels
// expects.
QImage renderGlyph(const QString &family, char32_t codePoint)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(fontOf(family, 400, 48));
    p.setPen(Qt::black);
    // The code point is not a terminated string, so its length of 1 has to be given.
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    p.end();
    return image;
}

// Counts pixels darker than middle grey, so the faint edges of antialiasing are left out.
int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

class tst_Fonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registersOnce();
    void familyHasWeight_data();
    void familyHasWeight();
    void glyphFromTextFamily_data();
    void glyphFromTextFamily();
    void tabularDigits_data();
    void tabularDigits();
    void iconInstancesDiffer_data();
    void iconInstancesDiffer();
    void iconFamilyChoice_data();
    void iconFamilyChoice();
    void resourcePathReadable();
    void renderSample();
};

// Qt Test runs this before the other slots and skips them if it fails, so they can rely on the
// fonts being there.
void tst_Fonts::initTestCase()
{
    QVERIFY(registerFonts());
}

// A second call has to succeed as well, and must not add a family.
void tst_Fonts::registersOnce()
{
    const int before = QFontDatabase::families().size();
    QVERIFY(registerFonts());
    QCOMPARE(QFontDatabase::families().size(), before);
}

void tst_Fonts::familyHasWeight_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    // Three families in five weights give 15 rows, and the icon families below add 4.
    for (QLatin1StringView family : {kTextFamily, kTabularFamily, kMonoFamily}) {
        for (int weight : {400, 500, 600, 700, 800})
            QTest::addRow("%s %d", family.data(), weight) << QString(family) << weight;
    }
    // Fill and weight are part of an icon family's name, so each is asked for at 400, even those
    // with W700 in the name.
    for (QLatin1StringView family :
         {kIconFamilyFill0W400, kIconFamilyFill1W400, kIconFamilyFill0W700, kIconFamilyFill1W700})
        QTest::addRow("%s", family.data()) << QString(family) << 400;
}

// Each weight must come from its own file: a missing one would be faked by
// Qt's synthetic emboldening or snap to the nearest weight.
void tst_Fonts::familyHasWeight()
{
    QFETCH(QString, family);
    QFETCH(int, weight);
    // Comes first because Qt quietly puts another font in place of a family it does not know.
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    const QFont font = fontOf(family, weight);
    QCOMPARE(QFontInfo(font).family(), family);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), family);
    QCOMPARE(raw.weight(), weight);
}

void tst_Fonts::glyphFromTextFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("weight");
    for (QLatin1StringView family : {kTextFamily, kTabularFamily}) {
        for (int weight : {400, 800}) {
            QTest::addRow("%s %d rupee", family.data(), weight) << QString(family) << 0x20B9u << weight;
            QTest::addRow("%s %d minus", family.data(), weight) << QString(family) << 0x2212u << weight;
        }
    }
}

// Amounts are written with ₹ and the true minus sign; both must be drawn by
// the text font itself, not borrowed from whatever the system has.
void tst_Fonts::glyphFromTextFamily()
{
    QFETCH(QString, family);
    QFETCH(uint, codePoint);
    QFETCH(int, weight);
    const QRawFont raw = QRawFont::fromFont(fontOf(family, weight));
    QCOMPARE(raw.familyName(), family);
    QVERIFY(raw.supportsCharacter(codePoint));
    const char32_t cp = codePoint;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&cp, 1));
    QCOMPARE(glyphs.size(), 1);
    // Glyph 0 is the box a font shows for a missing character, so finding an index is not enough.
    QVERIFY(glyphs.first() != 0);
}

void tst_Fonts::tabularDigits_data()
{
    QTest::addColumn<int>("weight");
    for (int weight : {400, 500, 600, 700, 800})
        QTest::addRow("%d", weight) << weight;
}

// Digits of one width keep columns of amounts aligned, so each digit is measured against the zero.
void tst_Fonts::tabularDigits()
{
    QFETCH(int, weight);
    const QFontMetricsF tabular(fontOf(kTabularFamily, weight));
    const qreal zero = tabular.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        QCOMPARE(tabular.horizontalAdvance(QLatin1Char(digit)), zero);
    // The same length with the same comma and point, so the widths can differ only through the
    // digits, or through kerning between them.
    QCOMPARE(tabular.horizontalAdvance(QStringLiteral("11,111.11")),
             tabular.horizontalAdvance(QStringLiteral("00,000.00")));

    // The normal family keeps its proportional figures, so the copy really
    // differs from it.
    const QFontMetricsF normal(fontOf(kTextFamily, weight));
    QVERIFY(normal.horizontalAdvance(QLatin1Char('1')) < normal.horizontalAdvance(QLatin1Char('0')));
}

// The order of a and b matters: b must be the filled or the heavier one, as the test expects it to
// have more ink.
void tst_Fonts::iconInstancesDiffer_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("home fill") << QString(kIconFamilyFill0W400) << QString(kIconFamilyFill1W400) << 0xE88Au;
    QTest::newRow("home fill 700") << QString(kIconFamilyFill0W700) << QString(kIconFamilyFill1W700) << 0xE88Au;
    QTest::newRow("home weight") << QString(kIconFamilyFill0W400) << QString(kIconFamilyFill0W700) << 0xE88Au;
    QTest::newRow("bell fill") << QString(kIconFamilyFill0W400) << QString(kIconFamilyFill1W400) << 0xE7F5u;
}

void tst_Fonts::iconInstancesDiffer()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(uint, codePoint);
    for (const QString &family : {a, b}) {
        const QRawFont raw = QRawFont::fromFont(fontOf(family));
        QCOMPARE(raw.familyName(), family);
        QVERIFY(raw.supportsCharacter(codePoint));
    }
    const QImage first = renderGlyph(a, codePoint);
    const QImage second = renderGlyph(b, codePoint);
    // Rules out an empty or nearly empty drawing, which would make the comparisons below
    // meaningless.
    QVERIFY(inkedPixels(first) > 100);
    QVERIFY(inkedPixels(second) > 100);
    QVERIFY(first != second);
    // Filling or thickening only ever adds ink.
    QVERIFY(inkedPixels(second) > inkedPixels(first));
}

void tst_Fonts::iconFamilyChoice_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family");
    QTest::newRow("outline 400") << false << 400 << QString(kIconFamilyFill0W400);
    QTest::newRow("filled 400") << true << 400 << QString(kIconFamilyFill1W400);
    QTest::newRow("outline 700") << false << 700 << QString(kIconFamilyFill0W700);
    QTest::newRow("filled 700") << true << 700 << QString(kIconFamilyFill1W700);
    // Icons come in two weights only, so others are rounded: 549 gives the 400 family and 550 the
    // 700 one.
    QTest::newRow("549 stays light") << false << 549 << QString(kIconFamilyFill0W400);
    QTest::newRow("550 goes heavy") << true << 550 << QString(kIconFamilyFill1W700);
}

void tst_Fonts::iconFamilyChoice()
{
    QFETCH(bool, filled);
    QFETCH(int, weight);
    QFETCH(QString, family);
    QCOMPARE(QString(iconFamily(filled, weight)), family);
}

// PDF documents embed the TTF files straight from the resource.
void tst_Fonts::resourcePathReadable()
{
    for (const char *name : {"PlusJakartaSans-Regular.ttf", "PlusJakartaSans-Bold.ttf", "PlusJakartaSans-ExtraBold.ttf",
                             "JetBrainsMono-Regular.ttf"}) {
        QFile file(fontResourcePath(QString::fromLatin1(name)));
        QVERIFY2(file.open(QIODevice::ReadOnly), name);
        // A rough lower bound that catches an empty or cut-off resource.
        QVERIFY(file.size() > 10000);
        // The four bytes a TrueType file starts with. The length is given because the literal
        // contains zero bytes and would otherwise end at the first.
        QCOMPARE(file.read(4), QByteArray("\0\1\0\0", 4));
    }
}

// Writes a specimen of every family when VUV_FONT_SAMPLE names a PNG path,
// for a person to look at; always checks that something was drawn.
void tst_Fonts::renderSample()
{
    QImage image(900, 660, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    int y = 10;
    // Writes one line and moves y down: by the ascent to the baseline, where drawText places the
    // text, then by the descent and a gap of 8 pixels.
    auto line = [&](const QFont &font, const QString &text) {
        p.setFont(font);
        const QFontMetricsF m(font);
        y += qCeil(m.ascent());
        p.drawText(12, y, text);
        y += qCeil(m.descent()) + 8;
    };
    // Has the rupee sign, the true minus and runs of ones and zeros, so that missing glyphs and
    // uneven digits catch the eye.
    const QString money = QStringLiteral("₹1,23,456.78  −₹30  1111 / 0000  Weight %1");
    for (int weight : {400, 600, 800}) {
        line(fontOf(kTextFamily, weight, 24), money.arg(weight));
        line(fontOf(kTabularFamily, weight, 24), money.arg(weight) + QStringLiteral(" tabular"));
    }
    line(fontOf(kMonoFamily, 400, 22), QStringLiteral("VUV-0142  09:30 → 18:05  0O1lI"));
    line(fontOf(kMonoFamily, 700, 22), QStringLiteral("VUV-0142  09:30 → 18:05  bold"));
    const char32_t icons[] = {0xE88A, 0xE7F5, 0xEAD9, 0xF0BE, 0xEB3E, 0xE5CC, 0xEF7A, 0xF1AD, 0xE577};
    for (QLatin1StringView family :
         {kIconFamilyFill0W400, kIconFamilyFill1W400, kIconFamilyFill0W700, kIconFamilyFill1W700}) {
        QString glyphs;
        for (char32_t cp : icons)
            glyphs += QString::fromUcs4(&cp, 1) + QLatin1Char(' ');
        line(fontOf(family, 400, 40), glyphs);
        // Labels the row of icons with its family name, in the text font because it is ordinary
        // text.
        line(fontOf(kTextFamily, 400, 12), QString(family));
    }
    // The painter must be finished before the image is read and saved.
    p.end();
    QVERIFY(inkedPixels(image) > 5000);
    // Without the variable nothing is written, and the ink check above is the whole test.
    const QString out = qEnvironmentVariable("VUV_FONT_SAMPLE");
    if (!out.isEmpty())
        QVERIFY(image.save(out));
}

QTEST_MAIN(tst_Fonts)
#include "tst_fonts.moc"
