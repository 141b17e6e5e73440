#include "theme/Paint.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <vector>

namespace vuv {

Corners Corners::grown(qreal by) const
{
    const auto g = [by](qreal r) { return std::max<qreal>(0, r + by); };
    Corners out;
    out.topLeft = g(topLeft), out.topRight = g(topRight), out.bottomRight = g(bottomRight),
    out.bottomLeft = g(bottomLeft);
    out.topLeftY = g(topLeftY), out.topRightY = g(topRightY), out.bottomRightY = g(bottomRightY),
    out.bottomLeftY = g(bottomLeftY);
    return out;
}

Corners fittedCorners(const QRectF &r, const Corners &c)
{
    // Each side takes the radii that run along it: horizontal ones on the top
    // and bottom, vertical ones on the left and right.
    const qreal limit = std::min({r.width() / std::max<qreal>(1e-9, c.topLeft + c.topRight),
                                  r.width() / std::max<qreal>(1e-9, c.bottomLeft + c.bottomRight),
                                  r.height() / std::max<qreal>(1e-9, c.topLeftY + c.bottomLeftY),
                                  r.height() / std::max<qreal>(1e-9, c.topRightY + c.bottomRightY), 1.0});
    Corners out;
    out.topLeft = c.topLeft * limit, out.topRight = c.topRight * limit;
    out.bottomRight = c.bottomRight * limit, out.bottomLeft = c.bottomLeft * limit;
    out.topLeftY = c.topLeftY * limit, out.topRightY = c.topRightY * limit;
    out.bottomRightY = c.bottomRightY * limit, out.bottomLeftY = c.bottomLeftY * limit;
    return out;
}

QPainterPath roundedPath(const QRectF &r, const Corners &radii)
{
    QPainterPath path;
    if (r.isEmpty())
        return path;
    const Corners c = fittedCorners(r, radii);
    if (c.isUniform()) {
        path.addRoundedRect(r, c.topLeft, c.topLeft);
        return path;
    }
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRightY), 90, -90);
    path.lineTo(r.right(), r.bottom() - c.bottomRightY);
    path.arcTo(
        QRectF(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRightY, 2 * c.bottomRight, 2 * c.bottomRightY),
        0, -90);
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bottomLeftY, 2 * c.bottomLeft, 2 * c.bottomLeftY), 270, -90);
    path.lineTo(r.left(), r.top() + c.topLeftY);
    path.arcTo(QRectF(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeftY), 180, -90);
    path.closeSubpath();
    return path;
}

QRadialGradient radialGradient(const QRectF &box, QPointF centre, qreal radiusFraction, const QGradientStops &stops)
{
    const QPointF at(box.center().x() + centre.x() * box.width() / 2, box.center().y() + centre.y() * box.height() / 2);
    QRadialGradient g(at, radiusFraction * std::min(box.width(), box.height()));
    g.setStops(stops);
    return g;
}

void paintHalo(QPainter &p, const QRectF &box, const Corners &radii, const QColor &color, qreal spread, qreal blur)
{
    paintBoxShadows(p, box, radii, ShadowLevel{BoxShadow{color, QPointF(), blur, spread}});
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const auto ch = [t](float x, float y) { return x + (y - x) * float(t); };
    const QColor ra = a.toRgb(), rb = b.toRgb();
    return QColor::fromRgbF(ch(ra.redF(), rb.redF()), ch(ra.greenF(), rb.greenF()), ch(ra.blueF(), rb.blueF()),
                            ch(ra.alphaF(), rb.alphaF()));
}

QColor withAlpha(const QColor &c, qreal alpha)
{
    QColor out = c;
    out.setAlphaF(float(std::clamp<qreal>(alpha, 0, 1)));
    return out;
}

qreal overlayAmount(bool pressed, bool hovered, qreal pressedAmount, qreal hoveredAmount)
{
    return pressed ? pressedAmount : (hovered ? hoveredAmount : 0.0);
}

QColor stateOverlay(const QColor &base, bool pressed, bool hovered)
{
    const qreal t = overlayAmount(pressed, hovered);
    return t > 0 ? withAlpha(base, t) : QColor(Qt::transparent);
}

namespace {

QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The blur radius of a shadow as a Gaussian sigma, the usual conversion for
// CSS-style shadows.
qreal sigmaOf(qreal blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

// One box-blur pass of radius r down the columns of a w x h 8-bit buffer,
// zero beyond its edges. Each column keeps a running sum, so a row costs a
// few vector additions and a multiply per pixel.
void boxBlurColumns(const std::vector<uchar> &src, std::vector<uchar> &dst, int w, int h, int r,
                    std::vector<std::uint32_t> &sums)
{
    const std::uint32_t window = 2 * r + 1;
    // The rounded mean (sum + window / 2) / window as a multiply and a shift:
    // exact for every sum up to 255 * window while the window is below 4096.
    const std::uint64_t reciprocal = ((std::uint64_t(1) << 32) + window - 1) / window;
    std::fill(sums.begin(), sums.end(), window / 2);
    const auto addRow = [&](int y) {
        const uchar *row = src.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            sums[std::size_t(x)] += row[x];
    };
    const auto dropRow = [&](int y) {
        const uchar *row = src.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            sums[std::size_t(x)] -= row[x];
    };
    for (int y = 0; y <= std::min(r, h - 1); ++y)
        addRow(y);
    for (int y = 0; y < h; ++y) {
        uchar *out = dst.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = uchar((sums[std::size_t(x)] * reciprocal) >> 32);
        if (y + r + 1 < h)
            addRow(y + r + 1);
        if (y - r >= 0)
            dropRow(y - r);
    }
}

void transpose(const std::vector<uchar> &src, std::vector<uchar> &dst, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst[std::size_t(x) * h + y] = src[std::size_t(y) * w + x];
}

// Three box passes along each axis, across first, approximate a Gaussian of
// the given sigma.
void gaussianBlur(QImage &alpha, qreal sigma)
{
    if (sigma <= 0)
        return;
    const int w = alpha.width(), h = alpha.height();
    const int r = std::clamp(int(std::lround((std::sqrt(12 * sigma * sigma / 3 + 1) - 1) / 2)), 1, 2047);
    std::vector<std::uint32_t> sums(std::size_t(std::max(w, h)));
    std::vector<uchar> a(std::size_t(w) * h), b(a.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(alpha.constScanLine(y), w, b.begin() + std::size_t(y) * w);
    transpose(b, a, w, h);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurColumns(a, b, h, w, r, sums);
        a.swap(b);
    }
    transpose(a, b, h, w);
    a.swap(b);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurColumns(a, b, w, h, r, sums);
        a.swap(b);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(a.begin() + std::size_t(y) * w, w, alpha.scanLine(y));
}

// The shadow of a box `shape` (logical, within the picture) in a picture of
// `px` device pixels.
QImage renderShadow(QSize px, const QRectF &shape, const Corners &radii, qreal sigma, const QColor &color, qreal dpr)
{
    QImage mask(px, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.scale(dpr, dpr);
        mp.fillPath(roundedPath(shape, radii), Qt::black);
    }
    gaussianBlur(mask, sigma * dpr);
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    {
        QPainter op(&out);
        op.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        op.drawImage(0, 0, mask);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

// Everything a shadow picture depends on. Looked up for every shadow on every
// paint (a firefly's halo on every frame of its loop): comparing numbers is
// far cheaper than formatting them into a string key.
struct ShadowKey
{
    std::array<qreal, 12> values{};
    QRgb color = 0;
    int pxWide = 0;
    int pxHigh = 0;

    bool operator==(const ShadowKey &other) const = default;
};

size_t qHash(const ShadowKey &key, size_t seed = 0)
{
    return qHashMulti(seed, qHashRange(key.values.begin(), key.values.end()), key.color, key.pxWide, key.pxHigh);
}

QCache<ShadowKey, QImage> &shadowCache()
{
    static QCache<ShadowKey, QImage> cache(32 * 1024 * 1024); // cost = bytes
    return cache;
}

} // namespace

QEasingCurve standardEasing()
{
    return cubic(0.2, 0, 0, 1);
}

QEasingCurve emphasizedDecelerate()
{
    return cubic(0.05, 0.7, 0.1, 1);
}

QEasingCurve linearEasing()
{
    return QEasingCurve(QEasingCurve::Linear);
}

namespace {

// How a shadow picture is cut along one axis: the device pixels of its two
// ends, which are drawn as they are, and whether the middle is stretched.
struct Cut
{
    int before = 0;
    int after = 0;
    bool stretch = false;
};

// Past both corners and one blur margin further the blurred edge no longer
// changes along the axis, so one pixel of it can stand for the whole middle.
Cut cutAlong(qreal length, qreal cornerBefore, qreal cornerAfter, qreal margin, qreal dpr, bool allowed)
{
    Cut cut;
    cut.before = int(std::ceil((2 * margin + cornerBefore) * dpr)) + 1;
    cut.after = int(std::ceil((2 * margin + cornerAfter) * dpr)) + 1;
    // Only worth it when the middle is more than a few pixels.
    cut.stretch = allowed && (length + 2 * margin) * dpr > cut.before + cut.after + 8;
    return cut;
}

// Along one axis: the picture's length in device pixels and the shape's
// logical length in it. A cut picture is a few pixels long, and its far edge
// sits as far from the picture's end as on the whole picture, so its ends
// match the whole one's pixel for pixel.
std::pair<int, qreal> pictureAlong(const Cut &cut, int wholeLength, qreal length, qreal margin, qreal dpr)
{
    if (!cut.stretch)
        return {wholeLength, length};
    const int pixels = cut.before + cut.after + 3;
    const qreal farGap = wholeLength - (margin + length) * dpr;
    return {pixels, (pixels - farGap) / dpr - margin};
}

// Source and target spans of the pieces along one axis: the picture's own
// pixels, and logical offsets from where the whole picture would start.
struct Spans
{
    QList<std::pair<qreal, qreal>> source;
    QList<std::pair<qreal, qreal>> target;
};

Spans spansAlong(const Cut &cut, int pictureLength, int wholeLength, qreal dpr)
{
    if (!cut.stretch)
        return {{{0, pictureLength}}, {{0, pictureLength / dpr}}};
    const int middleEnd = wholeLength - cut.after;
    return {{{0, cut.before}, {cut.before, cut.before + 1}, {pictureLength - cut.after, pictureLength}},
            {{0, cut.before / dpr}, {cut.before / dpr, middleEnd / dpr}, {middleEnd / dpr, wholeLength / dpr}}};
}

// Draws one piece of a shadow through `paint`, leaving out what lies in
// `hidden`. The parts around it are clipped on whole logical pixels and never
// overlap, so every pixel outside `hidden` is blended exactly once, as it is
// without the clip.
template<typename Paint>
void paintAround(QPainter &p, const QRectF &target, const QRect &hidden, Paint paint)
{
    if (hidden.isEmpty() || !hidden.toRectF().intersects(target)) {
        paint();
        return;
    }
    if (hidden.toRectF().contains(target))
        return;
    const QRect around = target.toAlignedRect().adjusted(-1, -1, 1, 1);
    const int top = hidden.top(), bottom = hidden.bottom() + 1;
    const int left = hidden.left(), right = hidden.right() + 1;
    const QRect parts[] = {
        QRect(QPoint(around.left(), around.top()), QPoint(around.right(), top - 1)),
        QRect(QPoint(around.left(), bottom), QPoint(around.right(), around.bottom())),
        QRect(QPoint(around.left(), top), QPoint(left - 1, bottom - 1)),
        QRect(QPoint(right, top), QPoint(around.right(), bottom - 1)),
    };
    for (const QRect &part : parts) {
        if (part.isEmpty() || !part.toRectF().intersects(target))
            continue;
        p.save();
        p.setClipRect(part, Qt::IntersectClip);
        paint();
        p.restore();
    }
}

// How one shadow is painted: its picture's key and how that picture is cut.
struct ShadowPlan
{
    qreal dpr;
    qreal m;
    Corners r;
    Cut across;
    Cut down;
    QSize whole;
    QSize px;
    QSizeF rendered;
    ShadowKey key;
};

ShadowPlan planShadow(const QRectF &shape, const Corners &radii, qreal sigma, const QColor &color, qreal dpr,
                      bool allowCut)
{
    ShadowPlan plan;
    plan.dpr = dpr;
    plan.m = std::ceil(3 * sigma);
    const qreal m = plan.m;
    // The radii as drawn on the whole shape; the smaller one keeps them.
    const Corners r = fittedCorners(shape, radii);
    plan.r = r;
    plan.across = cutAlong(shape.width(), std::max(r.topLeft, r.bottomLeft), std::max(r.topRight, r.bottomRight), m,
                           dpr, allowCut);
    plan.down = cutAlong(shape.height(), std::max(r.topLeftY, r.topRightY), std::max(r.bottomLeftY, r.bottomRightY), m,
                         dpr, allowCut);
    // The whole picture's size in device pixels, as an uncut render has it.
    plan.whole = QSize((QSizeF(shape.width() + 2 * m, shape.height() + 2 * m) * dpr).toSize());
    const auto [pxWide, wide] = pictureAlong(plan.across, plan.whole.width(), shape.width(), m, dpr);
    const auto [pxHigh, high] = pictureAlong(plan.down, plan.whole.height(), shape.height(), m, dpr);
    plan.px = QSize(pxWide, pxHigh);
    plan.rendered = QSizeF(wide, high);
    plan.key = ShadowKey{{wide, high, r.topLeft, r.topRight, r.bottomRight, r.bottomLeft, r.topLeftY, r.topRightY,
                          r.bottomRightY, r.bottomLeftY, sigma, dpr},
                         color.rgba(),
                         pxWide,
                         pxHigh};
    return plan;
}

// Pictures being rendered on a thread of their own ahead of their first
// paint (prepareBoxShadows), by key. Only the interface thread reads and
// changes the table; the threads only fill their futures.
QHash<ShadowKey, std::shared_future<QImage>> &shadowsUnderway()
{
    static QHash<ShadowKey, std::shared_future<QImage>> underway;
    return underway;
}

void paintShadow(QPainter &p, const QRectF &shape, const Corners &radii, qreal sigma, const QColor &color,
                 bool allowCut, const QRect &hidden = {})
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const ShadowPlan plan = planShadow(shape, radii, sigma, color, dpr, allowCut);
    const qreal m = plan.m;
    const Cut &across = plan.across;
    const Cut &down = plan.down;
    const QSize &whole = plan.whole;
    const ShadowKey &key = plan.key;
    const QImage *picture = shadowCache().object(key);
    QImage fresh;
    if (!picture) {
        const auto underway = shadowsUnderway().constFind(key);
        if (underway != shadowsUnderway().constEnd()) {
            fresh = underway->get();
            shadowsUnderway().erase(underway);
        } else {
            fresh = renderShadow(plan.px, QRectF(QPointF(m, m), plan.rendered), plan.r, sigma, color, dpr);
        }
        if (fresh.sizeInBytes() <= shadowCache().maxCost())
            shadowCache().insert(key, new QImage(fresh), fresh.sizeInBytes());
        picture = &fresh;
    }

    const QPointF origin = shape.topLeft() - QPointF(m, m);
    if (!across.stretch && !down.stretch) {
        paintAround(p, QRectF(origin, QSizeF(picture->size()) / dpr), hidden, [&] { p.drawImage(origin, *picture); });
        return;
    }
    // Every piece edge lies a whole number of device pixels from the origin,
    // so neighbouring pieces neither overlap nor leave a gap.
    const Spans xs = spansAlong(across, picture->width(), whole.width(), dpr);
    const Spans ys = spansAlong(down, picture->height(), whole.height(), dpr);
    // A stretched piece is the same along its stretch, so sampling it is
    // exact without antialiasing; with it the raster engine fills each piece
    // as a textured path, which made the first frame's card shadow cost more
    // than the rest of the window's painting.
    const bool antialiased = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype row = 0; row < ys.source.size(); ++row) {
        for (qsizetype col = 0; col < xs.source.size(); ++col) {
            const QRectF source(QPointF(xs.source[col].first, ys.source[row].first),
                                QPointF(xs.source[col].second, ys.source[row].second));
            const QRectF target(origin + QPointF(xs.target[col].first, ys.target[row].first),
                                origin + QPointF(xs.target[col].second, ys.target[row].second));
            paintAround(p, target, hidden, [&] { p.drawImage(target, *picture, source); });
        }
    }
    p.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace

void paintBoxShadows(QPainter &p, const QRectF &box, const Corners &radii, const ShadowLevel &level,
                     const QRect &paintedOver)
{
    for (const BoxShadow &s : level) {
        const QRectF shape = box.adjusted(-s.spread, -s.spread, s.spread, s.spread).translated(s.offset);
        if (shape.width() <= 0 || shape.height() <= 0 || s.color.alpha() == 0)
            continue;
        paintShadow(p, shape, radii.grown(s.spread), sigmaOf(s.blur), s.color, true, paintedOver);
    }
}

void prepareBoxShadows(const QRectF &box, const Corners &radii, const ShadowLevel &level, qreal dpr)
{
    for (const BoxShadow &s : level) {
        const QRectF shape = box.adjusted(-s.spread, -s.spread, s.spread, s.spread).translated(s.offset);
        if (shape.width() <= 0 || shape.height() <= 0 || s.color.alpha() == 0)
            continue;
        const qreal sigma = sigmaOf(s.blur);
        const ShadowPlan plan = planShadow(shape, radii.grown(s.spread), sigma, s.color, dpr, true);
        if (shadowCache().contains(plan.key) || shadowsUnderway().contains(plan.key))
            continue;
        shadowsUnderway().insert(plan.key, std::async(std::launch::async, [plan, sigma, color = s.color] {
                                               return renderShadow(plan.px,
                                                                   QRectF(QPointF(plan.m, plan.m), plan.rendered),
                                                                   plan.r, sigma, color, plan.dpr);
                                           }).share());
    }
}

namespace detail {

void paintBoxShadowsWhole(QPainter &p, const QRectF &box, const Corners &radii, const ShadowLevel &level)
{
    for (const BoxShadow &s : level) {
        const QRectF shape = box.adjusted(-s.spread, -s.spread, s.spread, s.spread).translated(s.offset);
        if (shape.width() <= 0 || shape.height() <= 0 || s.color.alpha() == 0)
            continue;
        paintShadow(p, shape, radii.grown(s.spread), sigmaOf(s.blur), s.color, false);
    }
}

} // namespace detail

QMarginsF shadowExtent(const ShadowLevel &level)
{
    QMarginsF m;
    for (const BoxShadow &s : level) {
        const qreal reach = std::ceil(3 * sigmaOf(s.blur)) + s.spread;
        m.setLeft(std::max(m.left(), reach - s.offset.x()));
        m.setRight(std::max(m.right(), reach + s.offset.x()));
        m.setTop(std::max(m.top(), reach - s.offset.y()));
        m.setBottom(std::max(m.bottom(), reach + s.offset.y()));
    }
    return m;
}

QPainterPath textPath(const QFont &font, const QString &text)
{
    static QHash<QString, QPainterPath> paths;
    const QString key = font.key() + QLatin1Char('|') + text;
    if (const auto it = paths.constFind(key); it != paths.cend())
        return *it;
    if (paths.size() > 64) // a handful of marks and icons in motion
        paths.clear();
    QPainterPath path;
    path.addText(QPointF(), font, text);
    paths.insert(key, path);
    return path;
}

void scaleAbout(QPainter &p, const QPointF &centre, qreal factor)
{
    p.translate(centre);
    p.scale(factor, factor);
    p.translate(-centre);
}

QEasingCurve cubicEasing(qreal x1, qreal y1, qreal x2, qreal y2)
{
    return cubic(x1, y1, x2, y2);
}

QEasingCurve easeIn()
{
    return cubic(0.42, 0, 1, 1);
}

QEasingCurve easeOut()
{
    return cubic(0, 0, 0.58, 1);
}

} // namespace vuv
