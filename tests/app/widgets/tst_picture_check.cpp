// The picture check itself: a rendering matches its reference through
// antialiasing noise, and fails, saying why, on a shift, a changed colour, a
// changed size or a missing reference; update mode writes the reference.

#include "Picture.h"
#include "Png.h"

#include "theme/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A small card: a coloured band, a framed box and a line of text in the
// bundled face, drawn `dx` pixels to the right.
QImage sample(int dx = 0, QColor band = QColor(0x2f, 0x6f, 0xeb))
{
    QImage image(200, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(dx, 0, 12, 64), band);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
    p.drawRoundedRect(QRectF(24.5 + dx, 8.5, 160, 46), 8, 8);
    QFont font{QString(kTextFamily)};
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRect(36 + dx, 8, 140, 46), Qt::AlignVCenter, u"Asha Rao · 9 Jun"_s);
    return image;
}

QString referenceOf(const QString &name)
{
    return QStringLiteral(VUV_SOURCE_DIR "/tests/pictures/tst_picture_check/") + name + u".png"_s;
}

} // namespace

class tst_PictureCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }

    void runsInTheFixedSetting();
    void matchesThroughNoise();
    void failsOnAChange_data();
    void failsOnAChange();
    void failsOnAMissingReference();
    void updateModeWritesTheReference();
    void cropsInLogicalPixels();
};

// Only the bundled faces can draw text, and nothing else of the machine shows.
void tst_PictureCheck::runsInTheFixedSetting()
{
    const QStringList faults = pictureSettingFaults();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
    QStringList bundled;
    for (const BundledFont &font : bundledFonts())
        bundled << QString(font.family);
    // The toolkit's generic names stay, and each bundled face's weights
    // appear as families of their own.
    const QStringList generic{u"Sans Serif"_s, u"Serif"_s, u"Monospace"_s};
    QStringList foreign;
    for (const QString &family : QFontDatabase::families()) {
        const bool ours = std::ranges::any_of(bundled, [&](const QString &b) { return family.startsWith(b); });
        if (!ours && !generic.contains(family))
            foreign << family;
    }
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u", "_s)));
}

// Antialiased edges that move a few steps, and a handful of flipped pixels,
// still match.
void tst_PictureCheck::matchesThroughNoise()
{
    VUV_EXPECT_PICTURE(u"sample"_s, sample());
    QImage noisy = sample();
    for (int i = 0; i < 20; ++i) {
        const QPoint at(7 * i % noisy.width(), 13 * i % noisy.height());
        const QColor c = noisy.pixelColor(at);
        noisy.setPixelColor(at, QColor(std::min(255, c.red() + 20), c.green(), std::max(0, c.blue() - 20)));
    }
    noisy.setPixelColor(100, 30, Qt::magenta); // one pixel in 12800 is within the share
    VUV_EXPECT_PICTURE(u"sample"_s, noisy);
}

void tst_PictureCheck::failsOnAChange_data()
{
    QTest::addColumn<QImage>("changed");
    QTest::addColumn<QString>("says");
    QTest::newRow("shifted by 8 px") << sample(8) << u"of the pixels differ"_s;
    QTest::newRow("shifted by 1 px") << sample(1) << u"of the pixels differ"_s;
    QTest::newRow("another colour") << sample(0, QColor(0xe0, 0x4f, 0x5f)) << u"of the pixels differ"_s;
    QImage marked = sample();
    QPainter(&marked).fillRect(QRect(150, 24, 5, 5), Qt::black); // a lost ellipsis is about as small
    QTest::newRow("a small mark") << marked << u"of the 16×16 tile at (144, 16)"_s;
    QTest::newRow("another size") << sample().copy(0, 0, 200, 60) << u"size 200×60 where the reference"_s;
    QTest::newRow("empty") << QImage() << u"the rendering is empty"_s;
}

void tst_PictureCheck::failsOnAChange()
{
    QFETCH(QImage, changed);
    QFETCH(QString, says);
    const QString error = expectPicture(u"sample"_s, changed);
    QVERIFY2(error.contains(says), qPrintable(error));
    if (says.contains(u"differ"_s) || says.contains(u"tile"_s)) {
        // A person sees the rendering and where it differs.
        const QString dir = pngDir() + u"/tst_picture_check/"_s;
        QVERIFY(error.contains(dir + u"sample.actual.png"_s));
        QVERIFY(error.contains(dir + u"sample.diff.png"_s));
        const QImage diff(dir + u"sample.diff.png"_s);
        QCOMPARE(diff.size(), changed.size());
        QCOMPARE(diff.pixelColor(changed.width() / 2, 30).isValid(), true);
    }
}

void tst_PictureCheck::failsOnAMissingReference()
{
    const QString error = expectPicture(u"never-kept"_s, sample());
    QVERIFY2(error.contains(u"no reference at "_s + referenceOf(u"never-kept"_s)), qPrintable(error));
    QVERIFY2(error.contains(u"VUV_UPDATE_PICTURES=1"_s), qPrintable(error));
    QVERIFY(QFile::exists(pngDir() + u"/tst_picture_check/never-kept.actual.png"_s));
}

void tst_PictureCheck::updateModeWritesTheReference()
{
    const QString path = referenceOf(u"written-by-update"_s);
    QFile::remove(path);
    qputenv("VUV_UPDATE_PICTURES", "1");
    const QString written = expectPicture(u"written-by-update"_s, sample(3));
    qunsetenv("VUV_UPDATE_PICTURES");
    const QImage kept(path);
    QFile::remove(path);
    QVERIFY2(written.isEmpty(), qPrintable(written));
    QCOMPARE(kept.convertToFormat(QImage::Format_ARGB32), sample(3).convertToFormat(QImage::Format_ARGB32));
}

void tst_PictureCheck::cropsInLogicalPixels()
{
    QImage twice(400, 200, QImage::Format_ARGB32);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::white);
    twice.setPixelColor(41, 21, Qt::red);
    const QImage part = cropped(twice, QRect(20, 10, 30, 20));
    QCOMPARE(part.size(), QSize(60, 40));
    QCOMPARE(part.devicePixelRatio(), 2.0);
    QCOMPARE(part.pixelColor(1, 1), QColor(Qt::red));
}

QTEST_MAIN(tst_PictureCheck)
#include "tst_picture_check.moc"
