#include "features/employee/garden_art/GardenArt.h"

#include "theme/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
