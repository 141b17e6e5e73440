#include "features/employee/garden_art/Ambience.h"

#include "features/employee/garden_art/Looping.h"
#include "theme/Theme.h"
#include "ui/LayerCache.h"

#include <QCache>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vuv::employee {

namespace {

std::chrono::milliseconds roundedMs(qreal seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

qreal glowOf(qreal value)
{
    return 0.5 - 0.5 * std::cos(2 * M_PI * value);
}

// A fly's dot is placed on a sixteenth of a device pixel: a 32nd of one at
// most from where it shines, which changes its edge pixels by a few levels
// in 255 and which no eye tells apart.
constexpr int kDotSteps = 16;

struct DotKey
{
    QRgb ink;
    int width;  // in steps of a device pixel
    int height; // the same
    int x;      // where its box starts within its first pixel, in steps
    int y;
    bool operator==(const DotKey &) const = default;
};

size_t qHash(const DotKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.ink, k.width, k.height, k.x, k.y);
}

QImage dotPicture(const DotKey &k)
{
    const QSizeF size(qreal(k.width) / kDotSteps, qreal(k.height) / kDotSteps);
    const QPointF at(qreal(k.x) / kDotSteps, qreal(k.y) / kDotSteps);
    QImage image = transparentImage(QSizeF(at.x() + size.width(), at.y() + size.height()).toSize() + QSize(2, 2));
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor::fromRgba(k.ink));
    q.drawEllipse(QRectF(at, size));
    return image;
}

// The dot (`dot` in the painter's coordinates) filled with `ink` at the
// painter's opacity. Antialiased, even so small an ellipse is filled as a
// path, six times a frame: it is painted once for each place within a device
// pixel and copied from then on. With LayerCache off it is painted afresh
// the same way, so that both give the same pixels.
void paintDot(QPainter &p, const QRectF &dot, const QColor &ink)
{
    const QTransform d = p.deviceTransform();
    if (d.type() > QTransform::TxScale || d.m11() <= 0 || d.m22() <= 0) {
        p.setBrush(ink);
        p.drawEllipse(dot);
        return;
    }
    const QRectF device = d.mapRect(dot);
    const int x = int(std::lround(device.x() * kDotSteps));
    const int y = int(std::lround(device.y() * kDotSteps));
    const auto floorDiv = [](int v) { return v >= 0 ? v / kDotSteps : -((-v + kDotSteps - 1) / kDotSteps); };
    const QPoint whole(floorDiv(x), floorDiv(y));
    const DotKey key{ink.rgba(), int(std::lround(device.width() * kDotSteps)),
                     int(std::lround(device.height() * kDotSteps)), x - whole.x() * kDotSteps,
                     y - whole.y() * kDotSteps};
    static QCache<DotKey, QImage> pictures(2048);
    QImage fresh;
    const QImage *picture = LayerCache::isEnabled() ? pictures.object(key) : nullptr;
    if (!picture) {
        fresh = dotPicture(key);
        picture = &fresh;
        if (LayerCache::isEnabled())
            pictures.insert(key, new QImage(fresh));
    }
    // Drawn pixel for pixel in device space, at the painter's opacity.
    const QTransform toDevice = p.worldTransform().inverted() * d;
    p.save();
    p.setWorldTransform(toDevice.inverted());
    p.drawImage(whole, *picture);
    p.restore();
}

} // namespace

// --- Fireflies --------------------------------------------------------------

Fireflies::Fireflies(const QList<Firefly> &flies, QWidget *parent) : QWidget(parent), m_flies(flies)
{
    setAttribute(Qt::WA_TranslucentBackground);
    ArtWidget::markDecorative(this);
    for (const Firefly &f : flies) {
        // The area is as large as the card: a frame repaints only where the
        // fly was and where it is now, never the whole area.
        auto *loop = new Looping(this, {.period = roundedMs(f.periodSeconds),
                                        .phase = roundedMs(f.phaseSeconds),
                                        .rest = 0.5,
                                        .enabled = theme().isDark(),
                                        .repaintOwner = false});
        const int index = int(m_loops.size());
        connect(loop, &Looping::valueChanged, this, [this, index] { flyMoved(index); });
        m_loops.append(loop);
        m_painted.append(QRect());
    }
    connect(&theme(), &Theme::changed, this, &Fireflies::followTheme);
}

QRect Fireflies::boundsOf(const Frame &frame)
{
    // The dot, its halo (spread and blur) and a pixel of drift either side,
    // since a fly is painted where it is when the paint happens.
    constexpr qreal kReach = 2 + 8 + 3;
    return QRectF(frame.centre, QSizeF(5, 5)).adjusted(-kReach, -kReach, kReach, kReach).toAlignedRect();
}

void Fireflies::flyMoved(int index)
{
    const QRect now = boundsOf(frame(index));
    update(m_painted.at(index).united(now));
    m_painted[index] = now;
}

void Fireflies::followTheme()
{
    for (Looping *loop : std::as_const(m_loops))
        loop->setEnabled(theme().isDark());
    update();
}

void Fireflies::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Where the flies stand depends on the size: the whole area repaints anyway.
    for (QRect &painted : m_painted)
        painted = QRect();
}

Fireflies::Frame Fireflies::frameAt(const Firefly &fly, QSizeF area, qreal value)
{
    const qreal k = glowOf(value);
    return {QPointF(fly.x * area.width() + 6 * k, fly.y * area.height() - 10 * k), 0.3 + 0.7 * k};
}

Fireflies::Frame Fireflies::frame(int index) const
{
    // The light theme keeps the loops still; they rest where the dark theme would show them.
    return frameAt(m_flies.at(index), QSizeF(size()), m_loops.at(index)->value());
}

void Fireflies::paintEvent(QPaintEvent *event)
{
    if (!theme().isDark())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor accent = theme().vuv().accent();
    for (int i = 0; i < m_flies.size(); ++i) {
        const Frame f = frame(i);
        const QRect bounds = boundsOf(f);
        // A frame repaints a few small boxes: only the flies in them.
        if (!event->region().intersects(bounds))
            continue;
        m_painted[i] = m_painted.at(i).united(bounds);
        // The dot's top left sits at the firefly's place.
        const QRectF dot(f.centre, QSizeF(5, 5));
        p.setOpacity(f.opacity);
        // The halo's picture lands on whole pixels either way (it is not
        // smoothed); antialiased, the raster engine fills it as a path and
        // hands the spans to its thread pool, on every frame of every fly.
        p.setRenderHint(QPainter::Antialiasing, false);
        paintHalo(p, dot, Corners(2.5), withAlpha(accent, 0.6), 2, 8);
        p.setRenderHint(QPainter::Antialiasing);
        paintDot(p, dot, accent);
    }
}

// --- SproutIllustration -----------------------------------------------------

SproutIllustration::SproutIllustration(QWidget *parent)
    : ArtWidget(kCanvas, QMargins(8, 8, 8, 16), parent),
      m_sway(new Looping(this, {.period = std::chrono::milliseconds(4000), .rest = 0.25}))
{
    markDecorative(this);
}

qreal SproutIllustration::swayAngle() const
{
    return 3 * std::sin(2 * M_PI * m_sway->value());
}

void SproutIllustration::paintCanvas(QPainter &p)
{
    const ColorRoles &c = theme().colors();
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    const QRectF canvas{QPointF(), QSizeF(kCanvas)};

    // A glow that stays round on the wide canvas: its radius is 0.6 of the
    // shorter side, centred at 60 % of the height.
    const QColor glow = c.primaryContainer;
    p.fillRect(canvas, radialGradient(canvas, QPointF(0, 0.2), 0.6, {{0, glow}, {0.7, glow}, {1, withAlpha(glow, 0)}}));

    // The sprout: its stem's left edge at 88, its foot 28 px above the bottom.
    const QRectF stem(88, kCanvas.height() - 28 - 44, 4, 44);
    p.save();
    turnAbout(p, QPointF(stem.center().x(), stem.bottom()), swayAngle());
    p.setPen(Qt::NoPen);
    p.setBrush(done.fg);
    p.drawRoundedRect(stem, 2, 2);
    const auto leaf = [&](QPointF offset, qreal turn) {
        const QRectF box(stem.topLeft() + offset, QSizeF(26, 12));
        p.save();
        turnAbout(p, box.center(), turn);
        p.setBrush(done.strong);
        p.drawEllipse(box);
        p.restore();
    };
    leaf(QPointF(-22, 0), -25);
    leaf(QPointF(2, -6), 25);
    p.restore();

    const QRectF soil(54, kCanvas.height() - 16 - 12, 72, 12);
    p.fillPath(roundedPath(soil, Corners(5)), c.tertiary);
    const QRectF pot(60, kCanvas.height() + 12 - 30, 60, 30);
    p.fillPath(roundedPath(pot, Corners(4, 4, 16, 16)), inkColor(Ink::pot, false));
}

} // namespace vuv::employee
