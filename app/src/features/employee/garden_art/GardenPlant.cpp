/*
 * Draws the potted plant, its closed bud and the water drops, keeping what stands still in cached
 * pixmaps and redrawing what moves. Two loops drive the plant: the sway asks for a repaint of the
 * whole figure when its stepped angle changes, the pulse for the bud's box alone. Both leave flags
 * that the next paint reads to choose between a new angle and the one on screen. That paint copies
 * the turned figure from a cached frame, then adds the head and the drops over it under the same
 * turn.
 */
#include "features/employee/garden_art/GardenPlant.h"

#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/garden_art/Looping.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Theme.h"
#include "ui/LayerCache.h"
#include "ui/PaintedText.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace vuv::employee {

namespace {

using GardenPlantPivot = ArtBox::Pivot;

// Room around the bud's pixmap for its halo. The pixmap must be made and drawn with the same
// bleed, or the bud lands off its place.
constexpr qreal kBudBleed = 6;
constexpr qreal kPlantBleed = 40;

// Stems and leaves, back to front; the stems turn about their feet.
constexpr std::array<ArtBox, 5> kStems{{
    {73, 40, 4, 120, Corners(2), 0, Ink::stem, GardenPlantPivot::bottomCentre},
    {73, 54, 4, 104, Corners(2), -30, Ink::stem, GardenPlantPivot::bottomCentre},
    {73, 60, 4, 98, Corners(2), 28, Ink::stem, GardenPlantPivot::bottomCentre},
    {44, 116, 30, 13, Corners::elliptical(15, 6.5), -30, Ink::leaf},
    {78, 110, 30, 13, Corners::elliptical(15, 6.5), 28, Ink::leaf},
}};

struct FlowerPlace
{
    qreal x, y, d;
};
constexpr std::array<FlowerPlace, 5> kFlowers{{{61, 22, 28}, {12, 56, 22}, {112, 62, 22}, {38, 86, 16}, {96, 90, 16}}};

// Turned 30° about its foot at (101.5, 66), the 26 px twig ends near (114.5, 43.5), just inside
// the lower edge of the bud's box, which spans y 22 to 44. Move it together with kBudAt.
constexpr ArtBox kTwig{100, 40, 3, 26, Corners(2), 30, Ink::stem, GardenPlantPivot::bottomCentre};

// The second box is the pot's body: paintStill() centres the label in kPot[1], so the order
// counts.
constexpr std::array<ArtBox, 2> kPot{{
    {33, 156, 84, 14, Corners(6), 0, Ink::potRim},
    {39, 168, 72, 32, Corners(4, 4, 18, 18), 0, Ink::pot},
}};

constexpr QPointF kHeadAt{94, 16};
constexpr QPointF kBudAt{104, 22};
constexpr FlowerPlace kBloom{98, 20, 26};
constexpr QPointF kDropsAt{60, 0};

QPainterPath budPath(QPointF topLeft)
{
    // The radii use up the whole box, 7.5 + 7.5 = 15 across and 13.6 + 8.4 = 22 down, so no
    // straight side is left. The halo in budPixmap() repeats these corners and must change with
    // them.
    return roundedPath(QRectF(topLeft, QSizeF(BudShape::kSize)),
                       Corners::elliptical(QSizeF(7.5, 13.6), QSizeF(7.5, 8.4)));
}

QPixmap budPixmap(qreal dpr, bool dark)
{
    return cachedArt(QStringLiteral("vuv-bud|%1").arg(dark ? 1 : 0), QSizeF(BudShape::kSize), kBudBleed, dpr,
                     [dark](QPainter &p) {
                         const QRectF box(QPointF(), QSizeF(BudShape::kSize));
                         const Corners corners = Corners::elliptical(QSizeF(7.5, 13.6), QSizeF(7.5, 8.4));
                         paintHalo(p, box, corners, withAlpha(inkColor(Ink::marigoldAmber, dark), 0.22), 4);
                         QLinearGradient g(box.topLeft(), box.bottomLeft());
                         const QColor amber = inkColor(Ink::marigoldAmber, dark), leaf = inkColor(Ink::leaf, dark);
                         // Two stops almost on top of each other make the hard edge, 0.32 × 22 ≈ 7
                         // px below the top.
                         g.setStops({{0, amber}, {0.32, amber}, {0.3201, leaf}, {1, leaf}});
                         p.fillPath(budPath(QPointF()), g);
                     });
}

// The result is a device pixel ratio, not dots per inch.
qreal dpiOf(const QPainter &p)
{
    return targetPixelRatio(p);
}

qreal pulseScale(qreal value)
{
    // A raised cosine: value 0 gives 1, 0.25 gives 1.06, 0.5 gives 1.12, and 1 is back at 1, so
    // the loop closes without a jump.
    return 1 + 0.12 * (0.5 - 0.5 * std::cos(2 * M_PI * value));
}

void paintPulsingBud(QPainter &p, QPointF topLeft, qreal scale, bool dark)
{
    p.save();
    scaleAbout(p, QRectF(topLeft, QSizeF(BudShape::kSize)).center(), scale);
    p.translate(topLeft);
    const QPixmap bud = budPixmap(dpiOf(p), dark);
    // Scaled and turned on every frame of its pulse: in bands, on this thread.
    const QRectF box(-kBudBleed, -kBudBleed, BudShape::kSize.width() + 2 * kBudBleed,
                     BudShape::kSize.height() + 2 * kBudBleed);
    // The box is mapped after the scale and the move are on the painter, so it follows the pulse
    // and the plant's turn; the extra pixel on each side leaves room for antialiased edges.
    paintInDeviceBands(p, p.deviceTransform().mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1), kSpanBandRows,
                       [&] { drawArtPixmap(p, bud, kBudBleed); });
    p.restore();
}

} // namespace

void paintBudShape(QPainter &p, QPointF topLeft, bool dark)
{
    paintPulsingBud(p, topLeft, 1, dark);
}

BudShape::BudShape(QWidget *parent) : ArtWidget(kSize, QMargins(6, 6, 6, 6), parent)
{
    markDecorative(this);
}

void BudShape::paintCanvas(QPainter &p)
{
    paintBudShape(p, QPointF(), theme().isDark());
}

// At its largest the bud reaches 11 × 0.12 ≈ 1.3 px further up and down, hence a wider overhang
// than the still bud's 6. Resting at value 0 means scale 1.
PulsingBud::PulsingBud(QWidget *parent)
    : ArtWidget(BudShape::kSize, QMargins(8, 8, 8, 8), parent),
      m_pulse(new Looping(this, {.period = 1800ms, .rest = 0}))
{
    markDecorative(this);
}

qreal PulsingBud::scaleAt(qreal value)
{
    return pulseScale(value);
}

qreal PulsingBud::scale() const
{
    return pulseScale(m_pulse->value());
}

void PulsingBud::paintCanvas(QPainter &p)
{
    paintPulsingBud(p, QPointF(), scale(), theme().isDark());
}

// --- WaterDrops -------------------------------------------------------------

std::array<WaterDrops::Drop, 3> WaterDrops::dropsAt(qreal elapsedMs)
{
    struct Start
    {
        qreal x, ms;
    };
    // Sideways offset and delay of each drop. The last one starts at 600 ms and falls for 900,
    // which ends exactly at kDurationMs; change these together.
    static constexpr std::array<Start, 3> kStarts{{{0, 300}, {16, 450}, {-14, 600}}};
    static const QEasingCurve fall = easeIn();
    std::array<Drop, 3> out;
    for (std::size_t i = 0; i < kStarts.size(); ++i) {
        const qreal t = std::clamp((elapsedMs - kStarts[i].ms) / 900.0, 0.0, 1.0);
        out[i].x = kStarts[i].x;
        out[i].top = -40 + 58 * fall.valueForProgress(t);
        // Fades in over the first 60 % of the fall and out over the rest. For the first drop, 840
        // ms gives t = 0.6 and full opacity, 1020 ms gives t = 0.8 and 0.5. A drop that has not
        // started or has landed gets 0 and is skipped by paint().
        out[i].opacity = (t <= 0 || t >= 1) ? 0.0 : (t < 0.6 ? t / 0.6 : 1 - (t - 0.6) / 0.4);
    }
    return out;
}

WaterDrops::WaterDrops(QWidget *owner) : QObject(owner), m_owner(owner), m_c(new QVariantAnimation(this))
{
    m_c->setStartValue(0.0);
    m_c->setEndValue(1.0);
    m_c->setDuration(kDurationMs);
    // The animated value itself is not used: it serves as a clock that repaints the owner, while
    // the drops are worked out from currentTime().
    connect(m_c, &QVariantAnimation::valueChanged, owner, qOverload<>(&QWidget::update));
}

void WaterDrops::play()
{
    if (Accessibility::instance().reducedMotion())
        return;
    // start() does nothing on a running animation, so stopping first is what makes a second call
    // begin the fall again.
    m_c->stop();
    m_c->start();
}

bool WaterDrops::isPlaying() const
{
    return m_c->state() == QAbstractAnimation::Running;
}

qreal WaterDrops::elapsedMs() const
{
    // Before and after its one run nothing shows: both read as the end.
    return isPlaying() ? qreal(m_c->currentTime()) : qreal(kDurationMs);
}

void WaterDrops::paint(QPainter &p, QPointF anchor) const
{
    // Asked again here, since reduced motion may be switched on while the drops are falling.
    if (!isPlaying() || Accessibility::instance().reducedMotion())
        return;
    const QColor color = theme().vuv().status(TaskStatus::inProgress).strong;
    p.save();
    p.setPen(Qt::NoPen);
    for (const Drop &d : drops()) {
        if (d.opacity <= 0)
            continue;
        p.setOpacity(d.opacity);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(anchor.x() + d.x, anchor.y() + d.top, 3, 12), 2, 2);
    }
    p.restore();
}

// --- GardenPlant ------------------------------------------------------------

GardenPlant::GardenPlant(const Flower &flower, const Options &options, QWidget *parent)
    : ArtWidget(kCanvas, kOverhang, parent), m_flower(flower), m_options(options),
      m_sway(new Looping(this, {.period = 6000ms, .rest = 0.25, .enabled = options.sway, .repaintOwner = false})),
      m_pulse(new Looping(
          this, {.period = 1800ms, .rest = 0, .enabled = options.head == BudState::bud, .repaintOwner = false})),
      m_drops(new WaterDrops(this)), m_dropsPending(options.watered)
{
    markDecorative(this);
    // Both loops are made with `repaintOwner` off because these slots choose the area to repaint
    // themselves.
    connect(m_sway, &Looping::valueChanged, this, &GardenPlant::swayed);
    connect(m_pulse, &Looping::valueChanged, this, &GardenPlant::budPulsed);
}

// The whole figure turns, by at most 2°: its top, some 200 px from the foot,
// moves a fraction of a pixel per frame. The turn is shown in steps that move
// the top by half a pixel, so the figure is painted again only once it has
// moved that far, and a swaying plant passes through the same few dozen
// looks, each painted once and then copied.
qreal GardenPlant::shownAngle() const
{
    // Half a pixel at a radius of 200 is about 0.143°. The swing of ±2° then rounds to at most 14
    // steps each way, 29 angles in all. At rest the exact angle is shown instead.
    constexpr qreal kStepDegrees = 0.5 / 200 * 180 / M_PI;
    const qreal angle = swayAngle();
    return m_sway->isRunning() ? std::round(angle / kStepDegrees) * kStepDegrees : angle;
}

// Repeats the transform used for painting, canvas origin, then zoom, then the turn about the foot,
// and gives the result in widget pixels. It must stay in step with paintCanvas(), or a moving
// plant leaves traces behind.
QRect GardenPlant::figureRect(qreal angle) const
{
    QTransform t;
    t.translate(canvasOrigin().x(), canvasOrigin().y());
    t.scale(zoom(), zoom());
    const QPointF foot(kCanvas.width() / 2.0, kCanvas.height());
    t.translate(foot.x(), foot.y());
    t.rotate(angle);
    t.translate(-foot.x(), -foot.y());
    // The still figure, and the bud at its largest with its halo.
    const QRectF bud = QRectF(kBudAt, QSizeF(BudShape::kSize)).adjusted(-12, -12, 12, 12);
    return t.mapRect(m_figureBounds.united(bud)).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

void GardenPlant::swayed()
{
    const qreal angle = shownAngle();
    // Rounded angles repeat exactly, so comparing with == is enough. Once the sway has stopped the
    // shortcut is off, so that the exact resting angle can replace the rounded one.
    if (angle == m_paintedAngle && m_sway->isRunning())
        return;
    m_budOnly = false;
    // Remembered until the next paint, so that a pulse arriving before it cannot mark that paint
    // as the bud's alone and hold back the new angle.
    m_wholeAsked = true;
    // Where the figure was and where it goes; a head of the caller's own or
    // falling drops reach who knows where, and a figure not painted yet has
    // no known bounds.
    if (m_headPainter || m_drops->isPlaying() || m_figureBounds.isEmpty())
        update();
    else
        update(figureRect(m_paintedAngle).united(figureRect(angle)));
}

void GardenPlant::budPulsed()
{
    if (m_options.head != BudState::bud || m_headPainter)
        return;
    // Only the bud grows and shrinks: its box at its largest, with its halo,
    // turned as the plant stands now.
    const QSizeF size = QSizeF(BudShape::kSize) * 1.12;
    const QRectF bud(QRectF(kBudAt, QSizeF(BudShape::kSize)).center() - QPointF(size.width(), size.height()) / 2, size);
    QTransform t;
    t.translate(canvasOrigin().x(), canvasOrigin().y());
    t.scale(zoom(), zoom());
    const QPointF foot(kCanvas.width() / 2.0, kCanvas.height());
    t.translate(foot.x(), foot.y());
    // The angle on screen, not the current sway: the plant around the bud is not repainted and
    // still stands at this one.
    t.rotate(m_paintedAngle);
    t.translate(-foot.x(), -foot.y());
    m_budOnly = !m_wholeAsked;
    update(
        t.mapRect(bud.adjusted(-kBudBleed, -kBudBleed, kBudBleed, kBudBleed)).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void GardenPlant::setFlower(const Flower &flower)
{
    m_flower = flower;
    update();
}

void GardenPlant::setHead(BudState head)
{
    m_options.head = head;
    // The pulse runs just while the built-in bud is what crowns the plant; a head painter hides
    // the bud, though the head state is kept for later.
    m_pulse->setEnabled(head == BudState::bud && !m_headPainter);
    update();
}

void GardenPlant::setPotLabel(const QString &label)
{
    m_options.potLabel = label;
    update();
}

void GardenPlant::setWatered(bool watered)
{
    if (watered == m_options.watered)
        return;
    m_options.watered = watered;
    // A hidden plant saves the fall for showEvent(). Turning dry also clears a fall still waiting.
    m_dropsPending = watered && !isVisible();
    if (watered && isVisible())
        m_drops->play();
    update();
}

void GardenPlant::setSway(bool sway)
{
    m_options.sway = sway;
    m_sway->setEnabled(sway);
}

void GardenPlant::setHeadPainter(std::function<void(QPainter &)> paint)
{
    m_headPainter = std::move(paint);
    m_pulse->setEnabled(m_options.head == BudState::bud && !m_headPainter);
    update();
}

qreal GardenPlant::swayAngleAt(qreal value)
{
    // Value 0 stands upright, 0.25 leans 2° clockwise, 0.75 leans 2° the other way. The loop's
    // resting value of 0.25 therefore leaves a still plant at the full 2°.
    return 2 * std::sin(2 * M_PI * value);
}

qreal GardenPlant::swayAngle() const
{
    return swayAngleAt(m_sway->value());
}

qreal GardenPlant::budScale() const
{
    return pulseScale(m_pulse->value());
}

void GardenPlant::showEvent(QShowEvent *event)
{
    ArtWidget::showEvent(event);
    if (m_dropsPending) {
        // Cleared before playing, so hiding and showing the plant again does not repeat the drops.
        m_dropsPending = false;
        m_drops->play();
    }
}

void GardenPlant::paintStill(QPainter &p, const Flower &flower, const QString &potLabel, bool dark)
{
    // Painted back to front. The pot comes last because its rim, from y 156, covers the feet of
    // the stems, which end at y 158 to 160. Whatever is read here must also be part of the key in
    // paintCanvas().
    paintArt(p, kStems, dark);
    for (std::size_t i = 0; i < kFlowers.size(); ++i) {
        const FlowerPlace &f = kFlowers[i];
        // Only the top flower glows, and only where the dark theme lights it.
        const qreal glow = (i == 0 && dark) ? 0.1 : 0;
        paintFlowerDot(p, QRectF(f.x, f.y, f.d, f.d), flower, glow, std::nullopt, dark);
    }
    paintArt(p, std::span(&kTwig, 1), dark);
    paintArt(p, kPot, dark);

    const QRectF pot = kPot[1].rect();
    const QFont font = vuvText(9, {.weight = 800, .tracking = 0.1}).font();
    p.save();
    // A label wider than the pot's 72 px is cut at both sides, not shrunk.
    p.setClipRect(pot);
    p.setFont(font);
    p.setPen(inkColor(Ink::potLabel, dark));
    const QString text = potLabel.toUpper();
    const QFontMetricsF m(font);
    const qreal w = m.horizontalAdvance(text);
    // Text is placed by its baseline: half the line height up from the pot's centre, then down by
    // the ascent.
    drawReportedText(p, QPointF(pot.center().x() - w / 2, pot.center().y() - m.height() / 2 + m.ascent()), text, pot);
    p.restore();
}

void GardenPlant::paintCanvas(QPainter &p)
{
    const bool dark = theme().isDark();
    const Flower flower = m_flower;
    const QString label = m_options.potLabel;
    const bool bloom = m_options.head == BudState::bloom && !m_headPainter;
    const QString key = QStringLiteral("vuv-plant|%1|%2|%3|%4|%5|%6")
                            .arg(flower.name)
                            .arg(flower.petal.rgba())
                            .arg(flower.center.rgba())
                            .arg(flower.rare ? 1 : 0)
                            .arg(dark ? 1 : 0)
                            .arg(label);
    const QPixmap still = cachedArt(key, QSizeF(kCanvas), kPlantBleed, dpiOf(p),
                                    [&](QPainter &q) { paintStill(q, flower, label, dark); });

    const QRectF bloomBox(kBloom.x, kBloom.y, kBloom.d, kBloom.d);
    // The bounds are measured again just when the still picture or the presence of a bloom
    // changes, not on each frame.
    if (key != m_stillKey || bloom != m_bloomInBounds) {
        m_stillKey = key;
        m_bloomInBounds = bloom;
        // The pixmap starts one bleed before the canvas, so its coordinates are shifted back to
        // the canvas's own.
        m_figureBounds = paintedBounds(still).translated(-kPlantBleed, -kPlantBleed);
        // The bloom's halo: its spread and the dark theme's blur.
        if (bloom)
            m_figureBounds = m_figureBounds.united(bloomBox.adjusted(-28, -28, 28, 28));
    }

    m_wholeAsked = false;
    // A paint asked for by the pulse keeps the previous angle; any other takes up the sway's
    // current one. Reading the flag also resets it, so it counts for a single paint.
    if (!std::exchange(m_budOnly, false))
        m_paintedAngle = shownAngle();
    const QPointF foot(kCanvas.width() / 2.0, kCanvas.height());
    const qreal angle = m_paintedAngle;
    const auto paintFigure = [&](QPainter &q) {
        turnAbout(q, foot, angle);
        drawArtPixmap(q, still, kPlantBleed);
        if (bloom)
            paintFlowerDot(q, bloomBox, flower, 5, std::nullopt, dark);
    };
    // The turned figure is what takes the time: each look of it is painted once.
    QTransform turned;
    // The frame's bounds are wanted in the painter's coordinates before the turn that paintFigure
    // makes, so the same turn is applied to them here.
    turned.translate(foot.x(), foot.y());
    turned.rotate(angle);
    turned.translate(-foot.x(), -foot.y());
    // The angle is part of the key, so each step of the sway has a frame of its own. The pulsing
    // bud is left out, as its scale would make a new frame at nearly every tick.
    const QString frameKey = key + (bloom ? QStringLiteral("|bloom|") : QStringLiteral("|")) + QString::number(angle);
    if (!drawCachedFrame(p, turned.mapRect(m_figureBounds).adjusted(-1, -1, 1, 1), frameKey, paintFigure)) {
        // paintFigure turns the painter itself. Without the restore the turn below would come on
        // top of it, and a lean of 2° would put the head at 4°.
        p.save();
        paintFigure(p);
        p.restore();
    }
    // Stays on the painter for the rest of the method, so the head and the drops lean with the
    // plant.
    turnAbout(p, foot, angle);
    if (m_headPainter) {
        // Saved around the caller's code so that its changes to the painter do not reach the
        // drops.
        p.save();
        p.translate(kHeadAt);
        m_headPainter(p);
        p.restore();
    } else if (bloom) {
        // In the figure.
    } else if (m_options.head == BudState::bud) {
        paintPulsingBud(p, kBudAt, budScale(), dark);
    }
    // Drops still falling when the plant turns dry vanish at the next paint, as this test hides
    // them while their clock runs on.
    if (m_options.watered)
        m_drops->paint(p, kDropsAt);
}

} // namespace vuv::employee
