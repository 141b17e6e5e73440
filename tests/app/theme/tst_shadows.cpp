/*
 * Checks shadow painting by comparing images pixel by pixel. Each data row gives a Shape and a
 * device pixel ratio; canvas() makes an image large enough for the shadow, paint() or
 * paintUnderCard() draws into it, and largestDifference() reduces two such images to one number.
 * The first two tests hold paintBoxShadows, without and with prepareBoxShadows run beforehand,
 * against the reference paintBoxShadowsWhole and accept a difference of one. The third covers the
 * shadow with a card and demands equal images. On a failure both images are saved as PNG files in
 * the working directory.
 */
#include "theme/Paint.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace vuv;

namespace {

// One test case in logical coordinates: the box casting the shadow, its corner radii and the
// shadow layers under it.
struct Shape
{
    QRectF box;
    Corners radii;
    ShadowLevel level;
};

QImage canvas(const Shape &shape, qreal dpr)
{
    // The image starts at the origin and is not shifted to the reach, so a box must stand far
    // enough from zero for the left and top of its shadow to be seen. A part cut off there would
    // be missing from both images and go uncompared.
    const QRectF reach = shape.box.marginsAdded(shadowExtent(shape.level)).adjusted(-2, -2, 2, 2);
    // Sized in device pixels: a reach ending at 100 becomes 125 at 1.25, and the two spare pixels
    // cover the rounding.
    QImage image((QSizeF(reach.right(), reach.bottom()) * dpr).toSize() + QSize(2, 2),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

QImage paint(const Shape &shape, qreal dpr, bool whole, bool prepared = false)
{
    QImage image = canvas(shape, dpr);
    if (prepared)
        prepareBoxShadows(shape.box, shape.radii, shape.level, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing); // as every widget paints its shadows
    if (whole)
        detail::paintBoxShadowsWhole(p, shape.box, shape.radii, shape.level);
    else
        paintBoxShadows(p, shape.box, shape.radii, shape.level);
    return image;
}

// The shadows, then the box over them as a card paints itself: an opaque face
// with a translucent border. `paintedOver` is handed to the shadows.
QImage paintUnderCard(const Shape &shape, qreal dpr, const QRect &paintedOver)
{
    QImage image = canvas(shape, dpr);
    image.fill(QColor(236, 234, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(p, shape.box, shape.radii, shape.level, paintedOver);
    // The border is translucent, so the shadow beneath it still shows. Leaving the shadow out that
    // far towards the edge would therefore change pixels, while under the opaque face it changes
    // none.
    p.setPen(QPen(QColor(120, 110, 160, 90), 1));
    p.setBrush(QColor(250, 249, 255));
    // A 1 px pen straddles its path, so the half-pixel inset keeps the stroke inside the box: for
    // a left edge at 120 it covers 120 to 121.
    p.drawPath(roundedPath(shape.box.adjusted(0.5, 0.5, -0.5, -0.5), shape.radii));
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    // Walks both images by the size of `a`, so `b` must be at least as large and also hold 32-bit
    // pixels. The channels compared are premultiplied, as stored.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qAlpha(ra[x]) - qAlpha(rb[x])), std::abs(qRed(ra[x]) - qRed(rb[x])),
                              std::abs(qGreen(ra[x]) - qGreen(rb[x])), std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
        }
    }
    return worst;
}

ShadowLevel shadow(qreal blur, qreal spread = 0, QPointF offset = {}, QColor color = QColor(20, 30, 60, 90))
{
    return {BoxShadow{color, offset, blur, spread}};
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class tst_Shadows : public QObject
{
    Q_OBJECT

private slots:
    void stretchedShadowMatchesWholeRender_data();
    void stretchedShadowMatchesWholeRender();
    void shadowPreparedAheadMatchesWholeRender_data();
    void shadowPreparedAheadMatchesWholeRender();
    void shadowLeftOutUnderTheCardLooksTheSame_data();
    void shadowLeftOutUnderTheCardLooksTheSame();
};

void tst_Shadows::stretchedShadowMatchesWholeRender_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<qreal>("dpr");

    const ShadowLevel card{BoxShadow{QColor(0, 0, 0, 40), QPointF(0, 8), 24, -4},
                           BoxShadow{QColor(0, 0, 0, 25), QPointF(0, 2), 6, 0}};
    QTest::newRow("card, two layers") << Shape{QRectF(40, 40, 440, 600), Corners(24), card} << 1.0;
    QTest::newRow("card at 125 %") << Shape{QRectF(40, 40, 440, 600), Corners(24), card} << 1.25;
    QTest::newRow("pill at 150 %") << Shape{QRectF(30, 30, 300, 40), Corners(20), shadow(16, 0, {0, 4})} << 1.5;
    // The radius of 6 is half the height of 12, so the ends have no straight stretch between their
    // corners.
    QTest::newRow("long strip at 200 %") << Shape{QRectF(20, 20, 1600, 12), Corners(6), shadow(8)} << 2.0;
    QTest::newRow("elliptical corners") << Shape{QRectF(30, 30, 400, 200), Corners::elliptical(30, 10), shadow(12, 2)}
                                        << 1.0;
    QTest::newRow("top corners only") << Shape{QRectF(30, 30, 500, 300), Corners::top(16), shadow(20)} << 1.0;
    // At 1.25 the left edge lands on 30.3 × 1.25 = 37.875, between two device pixels.
    QTest::newRow("fractional place") << Shape{QRectF(30.3, 27.6, 333.7, 211.2), Corners(12), shadow(10)} << 1.25;
    QTest::newRow("halo without blur") << Shape{QRectF(20, 20, 260, 90), Corners(14), shadow(0, 3)} << 1.0;
    // Two radii of 40 ask for 80 px where the box is 30 high, so both routes must fit the corners
    // alike.
    QTest::newRow("radii larger than the box")
        << Shape{QRectF(20, 20, 400, 30), Corners(40), shadow(10, 0, {}, QColor(90, 40, 200, 160))} << 1.0;
    QTest::newRow("too small to cut") << Shape{QRectF(20, 20, 24, 24), Corners(8), shadow(6)} << 1.0;
}

void tst_Shadows::stretchedShadowMatchesWholeRender()
{
    QFETCH(Shape, shape);
    QFETCH(qreal, dpr);
    const QImage whole = paint(shape, dpr, true);
    const QImage cut = paint(shape, dpr, false);
    // Must come before the pixel comparison, which reads `cut` and `whole` by the same
    // coordinates.
    QCOMPARE(cut.size(), whole.size());
    // Off by at most one step where the edges' sub-pixel rounding differs.
    const int worst = largestDifference(cut, whole);
    if (worst > 1) {
        whole.save(QStringLiteral("shadow-whole.png"));
        cut.save(QStringLiteral("shadow-cut.png"));
    }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
}

void tst_Shadows::shadowPreparedAheadMatchesWholeRender_data()
{
    stretchedShadowMatchesWholeRender_data();
}

void tst_Shadows::shadowPreparedAheadMatchesWholeRender()
{
    // The fetched shape is a local copy, so raising its alpha, for example from 40 to 41, leaves
    // the data row as it was. Both renders below use the changed colour.
    QFETCH(Shape, shape);
    QFETCH(qreal, dpr);
    // A colour of its own, so that no picture painted before is found in the
    // cache instead of the one rendered ahead.
    for (BoxShadow &s : shape.level)
        s.color.setAlpha(s.color.alpha() + 1);
    const QImage whole = paint(shape, dpr, true);
    const QImage prepared = paint(shape, dpr, false, true);
    QCOMPARE(prepared.size(), whole.size());
    const int worst = largestDifference(prepared, whole);
    if (worst > 1) {
        whole.save(QStringLiteral("shadow-whole.png"));
        prepared.save(QStringLiteral("shadow-prepared.png"));
    }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
}

void tst_Shadows::shadowLeftOutUnderTheCardLooksTheSame_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<qreal>("dpr");
    // How far inside the box the left-out part starts, on every side.
    QTest::addColumn<int>("inset");

    // The sign-in card: 16 px corners, a wide soft shadow drawn in and down
    // under a tight one.
    const ShadowLevel signIn{BoxShadow{QColor(42, 31, 122, 15), QPointF(0, 2), 6, 0},
                             BoxShadow{QColor(42, 31, 122, 51), QPointF(0, 12), 28, -10}};
    const Shape card{QRectF(120, 90, 1040, 640), Corners(16), signIn};
    QTest::newRow("sign-in card") << card << 1.0 << 7;
    QTest::newRow("sign-in card at 125 %") << card << 1.25 << 7;
    QTest::newRow("sign-in card at 150 %") << card << 1.5 << 7;
    QTest::newRow("sign-in card at 200 %") << card << 2.0 << 7;
    QTest::newRow("shadow offset past the box")
        << Shape{QRectF(40, 40, 300, 200), Corners(12), shadow(20, 0, {0, 30})} << 1.0 << 12;
    QTest::newRow("fractional place") << Shape{QRectF(30.3, 27.6, 333.7, 211.2), Corners(12), shadow(10)} << 1.25 << 12;
    QTest::newRow("too small to cut") << Shape{QRectF(20, 20, 40, 40), Corners(8), shadow(6)} << 1.0 << 8;
    // An inset of 8 from both sides of a 12 px height leaves −4, so the rectangle comes out empty.
    QTest::newRow("nothing left out") << Shape{QRectF(20, 20, 40, 12), Corners(6), shadow(6)} << 1.0 << 8;
}

void tst_Shadows::shadowLeftOutUnderTheCardLooksTheSame()
{
    QFETCH(Shape, shape);
    QFETCH(qreal, dpr);
    QFETCH(int, inset);
    const QRectF inner = shape.box.adjusted(inset, inset, -inset, -inset);
    // Rounds inwards so that no partly covered pixel is claimed. A top of 27.6 + 12 = 39.6 becomes
    // 40, and a bottom of 238.8 − 12 = 226.8 becomes 226. The corner passed to QRect is inclusive,
    // hence the −1, and the last row is 225.
    const QRect paintedOver(QPoint(int(std::ceil(inner.left())), int(std::ceil(inner.top()))),
                            QPoint(int(std::floor(inner.right())) - 1, int(std::floor(inner.bottom())) - 1));
    const QImage everywhere = paintUnderCard(shape, dpr, QRect());
    const QImage around = paintUnderCard(shape, dpr, paintedOver);
    const int worst = largestDifference(around, everywhere);
    if (worst > 0) {
        everywhere.save(QStringLiteral("shadow-everywhere.png"));
        around.save(QStringLiteral("shadow-around.png"));
    }
    QVERIFY2(worst == 0, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
}

QTEST_MAIN(tst_Shadows)
#include "tst_shadows.moc"
