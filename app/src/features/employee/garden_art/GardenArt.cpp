#include "features/employee/garden_art/GardenArt.h"

#include "theme/Theme.h"
#include "ui/LayerCache.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace vuv::employee {

void turnAbout(QPainter &p, const QPointF &pivot, qreal degrees)
{
    if (degrees == 0)
        return;
    p.translate(pivot);
    p.rotate(degrees);
    p.translate(-pivot);
}

namespace {

// The part of a rounded box left between its outline and the same outline
// moved in from one side by `inset`: the corners' radii shrink by the inset
// along that axis, so the line thins to nothing where the corners curve away.
QPainterPath edgePath(const QRectF &box, const Corners &radii, ArtBox::Stroke stroke, qreal inset)
{
    const Corners outer = fittedCorners(box, radii);
    Corners inner = outer;
    QRectF in = box;
    const auto shrink = [inset](qreal &r) { r = std::max<qreal>(0, r - inset); };
    if (stroke == ArtBox::Stroke::topEdge) {
        in.setTop(box.top() + inset);
        shrink(inner.topLeftY);
        shrink(inner.topRightY);
    } else {
        in.setBottom(box.bottom() - inset);
        shrink(inner.bottomLeftY);
        shrink(inner.bottomRightY);
    }
    return roundedPath(box, outer).subtracted(roundedPath(in, inner));
}

} // namespace

void paintArt(QPainter &p, std::span<const ArtBox> boxes, bool dark)
{
    p.setPen(Qt::NoPen);
    for (const ArtBox &b : boxes) {
        p.save();
        const QRectF r = b.rect();
        const QPointF pivot = b.pivot == ArtBox::Pivot::centre ? r.center() : QPointF(r.center().x(), r.bottom());
        turnAbout(p, pivot, b.turn);
        p.setOpacity(p.opacity() * b.opacity);
        const QColor color = inkColor(b.ink, dark);
        if (b.stroke == ArtBox::Stroke::fill)
            p.fillPath(roundedPath(r, b.corners), color);
        else
            p.fillPath(edgePath(r, b.corners, b.stroke, b.edge), color);
        p.restore();
    }
}

QPixmap cachedArt(const QString &key, QSizeF canvas, qreal bleed, qreal dpr,
                  const std::function<void(QPainter &)> &paint)
{
    const QString fullKey = key + QLatin1Char('@') + QString::number(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(fullKey, &pixmap))
        return pixmap;
    const QSizeF logical(canvas.width() + 2 * bleed, canvas.height() + 2 * bleed);
    pixmap = QPixmap((logical * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(bleed, bleed);
        paint(p);
    }
    QPixmapCache::insert(fullKey, pixmap);
    return pixmap;
}

void drawArtPixmap(QPainter &p, const QPixmap &pixmap, qreal bleed)
{
    p.drawPixmap(QPointF(-bleed, -bleed), pixmap);
}

namespace {

struct FrameKey
{
    QString name;
    qreal m11 = 1;
    qreal m22 = 1;
    qreal gridX = 0;
    qreal gridY = 0;
    QRect local;

    bool operator==(const FrameKey &other) const = default;
};

size_t qHash(const FrameKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.m11, key.m22, key.gridX, key.gridY, key.local.x(), key.local.y(),
                      key.local.width(), key.local.height());
}

// Frames of every figure on show, shared by figures of the same look; the
// oldest go first. A swaying plant at device pixel ratio 2 takes some 15 MB.
QCache<FrameKey, QPixmap> &frameCache()
{
    static QCache<FrameKey, QPixmap> cache(48 * 1024); // cost = kB
    return cache;
}

} // namespace

bool drawCachedFrame(QPainter &p, const QRectF &bounds, const QString &key,
                     const std::function<void(QPainter &)> &paint)
{
    const QTransform d = p.deviceTransform();
    if (d.type() > QTransform::TxScale || d.m11() <= 0 || d.m22() <= 0)
        return false;
    const QRect device = d.mapRect(bounds).toAlignedRect();
    if (device.isEmpty())
        return true;
    // The same look lands on the same pixels wherever the origin falls on
    // whole device pixels; a fraction of one gives other pixels.
    const QPoint whole(int(std::floor(d.dx())), int(std::floor(d.dy())));
    const FrameKey frameKey{key, d.m11(), d.m22(), d.dx() - whole.x(), d.dy() - whole.y(), device.translated(-whole)};
    const qreal dpr = targetPixelRatio(p);
    // With caching off every frame is painted afresh the same way, so that
    // it equals a cached one pixel for pixel.
    QPixmap *frame = LayerCache::isEnabled() ? frameCache().object(frameKey) : nullptr;
    QPixmap fresh;
    if (!frame) {
        // An image of its own, handed over without a copy of its pixels.
        QImage painted = transparentImage(device.size());
        painted.setDevicePixelRatio(dpr);
        {
            QPainter q(&painted);
            q.setRenderHints(p.renderHints());
            // The frame's top left pixel is the device's at device.topLeft().
            const QTransform onFrame(d.m11(), 0, 0, d.m22(), d.dx() - device.x(), d.dy() - device.y());
            q.setWorldTransform(onFrame * QTransform::fromScale(1 / dpr, 1 / dpr));
            // A new look of a swaying figure is a turned picture: in bands.
            paintInDeviceBands(q, QRect(QPoint(), device.size()), kSpanBandRows, [&] {
                q.save();
                paint(q);
                q.restore();
            });
        }
        // Kept as plain device pixels, to be copied as they are.
        painted.setDevicePixelRatio(1);
        fresh = QPixmap::fromImage(std::move(painted));
        frame = &fresh;
        if (LayerCache::isEnabled())
            frameCache().insert(frameKey, new QPixmap(fresh),
                                std::max<qint64>(1, qint64(device.width()) * device.height() * 4 / 1024));
    }
    blitDevicePixels(p, device.topLeft(), *frame);
    return true;
}

QRectF paintedBounds(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const qreal dpr = pixmap.devicePixelRatio();
    return {left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr};
}

qreal targetPixelRatio(const QPainter &p)
{
    if (QPaintEngine *engine = p.paintEngine(); engine && engine->paintDevice())
        return engine->paintDevice()->devicePixelRatioF();
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

namespace {

// Decorative figures report themselves invisible, so screen readers pass over
// them and their children (a plant is a picture, not content).
class DecorativeAccessible final : public QAccessibleWidget
{
public:
    explicit DecorativeAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

const char *const kDecorative = "vuvDecorative";

QAccessibleInterface *decorativeFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(kDecorative).toBool())
        return new DecorativeAccessible(widget);
    return nullptr;
}

} // namespace

void ArtWidget::markDecorative(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kDecorative, true);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
}

bool ArtWidget::isDecorative(const QWidget *widget)
{
    return widget->property(kDecorative).toBool();
}

ArtWidget::ArtWidget(QSize canvas, QMargins overhang, QWidget *parent)
    : QWidget(parent), m_canvas(canvas), m_overhang(overhang)
{
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    setFixedSize(sizeHint());
}

void ArtWidget::setCanvasSize(QSize canvas)
{
    m_canvas = canvas;
    setFixedSize(sizeHint());
    update();
}

QSize zoomed(QSize size, qreal zoom)
{
    return zoom == 1 ? size : QSize(qCeil(size.width() * zoom), qCeil(size.height() * zoom));
}

QPoint zoomed(QPoint point, qreal zoom)
{
    return (QPointF(point) * zoom).toPoint();
}

QSize ArtWidget::sizeHint() const
{
    return zoomed(m_canvas.grownBy(m_overhang), m_zoom);
}

QPoint ArtWidget::canvasOrigin() const
{
    return zoomed(QPoint(m_overhang.left(), m_overhang.top()), m_zoom);
}

void ArtWidget::setZoom(qreal zoom)
{
    if (zoom == m_zoom || zoom <= 0)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

void ArtWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(canvasOrigin());
    p.scale(m_zoom, m_zoom);
    paintCanvas(p);
}

} // namespace vuv::employee
