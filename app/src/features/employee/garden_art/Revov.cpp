/*
 * Draws the mascot from tables of boxes and keeps its repaints small. paintStill() layers the
 * tables and the cap into a cached pixmap, which RevovArt::paint() turns into the current pose
 * before adding the floating "z" marks. Revov shows that as a plain widget; TappableRevov adds the
 * bob, the wiggle, the squash and the tap. Frames of the marks come back through Zzz::moved and
 * are mapped to a part of the owner. In TappableRevov, m_marksOnly, m_wholeAsked and m_paintedLift
 * carry what was asked for from those requests to the next paintEvent().
 */
#include "features/employee/garden_art/Revov.h"

#include "features/employee/garden_art/Looping.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/LayerCache.h"
#include "ui/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

#include <array>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace vuv::employee {

namespace {

using RevovPivot = ArtBox::Pivot;
using Stroke = ArtBox::Stroke;

constexpr QSizeF el(qreal rx, qreal ry)
{
    return {rx, ry};
}

// Tail, crest, body, belly, wing and neck ring, back to front.
constexpr std::array<ArtBox, 6> kBody{{
    {60, 90, 14, 44, Corners(7), 22, Ink::revovTail},
    {48, 6, 12, 18, Corners::elliptical(6, 9), 22, Ink::revovBody},
    {18, 14, 76, 96, Corners::elliptical(el(38, 53.8), el(35, 42.2)), 0, Ink::revovBody},
    {28, 57, 46, 46, disc(46), 0, Ink::revovBelly},
    {58, 46, 32, 54, Corners::elliptical(el(16, 33.5), el(16, 20.5)), -12, Ink::revovWing},
    {22, 44, 50, 14, Corners::elliptical(25, 7), 0, Ink::neckRing, RevovPivot::centre, Stroke::bottomEdge, 3},
}};

// A closed, smiling eye (an arch) and a blush.
constexpr std::array<ArtBox, 2> kEyeHappy{{
    {32, 32, 17, 10, Corners(17, 17, 0, 0), 0, Ink::eyeInk, RevovPivot::centre, Stroke::topEdge, 3.5},
    {46, 46, 13, 7, Corners::elliptical(6.5, 3.5), 0, Ink::blush},
}};

// Sunglasses: the glint is a faint white copy of the lens showing past its
// lower right edge, so it goes first.
constexpr std::array<ArtBox, 3> kEyeShades{{
    {27, 30, 34, 15, Corners(5, 5, 10, 10), 0, Ink::white, RevovPivot::centre, Stroke::fill, 0, 0.25},
    {24, 28, 34, 15, Corners(5, 5, 10, 10), 0, Ink::eyeInk},
    {56, 32, 30, 3, Corners(0), 0, Ink::eyeInk},
}};

// Back to front: the white, the pupil, and a glint that lies inside the pupil's box.
constexpr std::array<ArtBox, 3> kEyeOpen{{
    {32, 28, 17, 17, disc(17), 0, Ink::white},
    {34, 32, 10, 10, disc(10), 0, Ink::eyeInk},
    {36, 33, 3, 3, disc(3), 0, Ink::white},
}};

// The two boxes overlap (the upper reaches y 56 before its turn, the lower starts at 50), so their
// order decides which one shows there.
constexpr std::array<ArtBox, 2> kBeak{{
    {6, 34, 26, 22, Corners(el(15.6, 13.2), el(2.6, 2.2), el(13, 11), el(15.6, 13.2)), -8, Ink::upperBeak},
    {14, 50, 14, 9, Corners(el(0, 0), el(0, 0), el(7, 4.5), el(7, 4.5)), 0, Ink::lowerBeak},
}};

// paintCap() takes only the box, corners and turn from here; the colours come from the Cosmetic.
constexpr ArtBox kCap{28, -6, 40, 14, Corners::elliptical(20, 7), -12, Ink::white};
constexpr qreal kCapBand = 7;

constexpr std::array<ArtBox, 2> kFeet{{
    {40, 108, 8, 12, Corners(3), 0, Ink::foot},
    {58, 108, 8, 12, Corners(3), 0, Ink::foot},
}};

// Room around the canvas in the cached pixmap, for parts that leave it, such as the cap with its
// top at y -6. Painting, measuring and drawing the pixmap must all use the same value, or the
// figure shifts.
constexpr qreal kRevovBleed = 16;
constexpr qreal kSleepyDrop = 4;
constexpr qreal kSleepyTurn = -7;
constexpr int kPoseMs = 400;
constexpr int kWiggleMs = 420;

// The sleepy mascot has the open eye: its pose and its marks set it apart, not its face. The span
// refers to constant tables, so it stays valid after the call.
std::span<const ArtBox> eyeOf(RevovMood mood)
{
    switch (mood) {
    case RevovMood::happy:
        return kEyeHappy;
    case RevovMood::shades:
        return kEyeShades;
    case RevovMood::open:
    case RevovMood::sleepy:
        break;
    }
    return kEyeOpen;
}

// Bands of the cap's two colours, 7 px each from its left edge, before the
// cap's turn; the last band is cut at the cap's right edge.
void paintCap(QPainter &p, const Cosmetic &cap)
{
    p.save();
    const QRectF r = kCap.rect();
    turnAbout(p, r.center(), kCap.turn);
    p.setClipPath(roundedPath(r, kCap.corners), Qt::IntersectClip);
    // The 40 px cap gets six bands: five of 7 px and a last one from 35 to 40. Even ones take the
    // primary colour, so both ends of the cap do not match.
    for (int i = 0; i * kCapBand < r.width(); ++i) {
        const QRectF band(r.left() + i * kCapBand, r.top(), std::min(kCapBand, r.width() - i * kCapBand), r.height());
        p.fillRect(band, i % 2 == 0 ? cap.primary : cap.secondary);
    }
    p.restore();
}

// Whatever paintStill() depends on has to be in this key; a look left out would be served the
// pixmap of another. Without a cap the key simply ends earlier, so it cannot equal one with a cap.
QString keyOf(RevovMood mood, const std::optional<Cosmetic> &cap, bool dark)
{
    QString key = QStringLiteral("vuv-revov|%1|%2").arg(int(mood)).arg(dark ? 1 : 0);
    if (cap)
        key += QStringLiteral("|%1|%2|%3").arg(cap->id).arg(cap->primary.rgba()).arg(cap->secondary.rgba());
    return key;
}

} // namespace

// --- Zzz --------------------------------------------------------------------

Zzz::Zzz(QWidget *owner, qreal fontSize, std::chrono::milliseconds delay)
    : QObject(owner), m_size(fontSize),
      m_loop(
          new Looping(owner, {.period = 2000ms, .phase = delay, .rest = 0.5, .enabled = true, .repaintOwner = false}))
{
    connect(m_loop, &Looping::valueChanged, this, &Zzz::moved);
}

qreal Zzz::value() const
{
    return m_loop->value();
}

void Zzz::setShown(bool shown)
{
    m_loop->setEnabled(shown);
}

Zzz::Frame Zzz::frameAt(qreal v)
{
    const qreal e = easeOut().valueForProgress(v);
    Frame f;
    f.offset = QPointF(14 * e, -34 * e);
    f.scale = 0.6 + 0.5 * e;
    f.opacity = std::clamp(v < 0.3 ? v / 0.3 : 1 - (v - 0.3) / 0.7, 0.0, 1.0);
    return f;
}

void Zzz::paint(QPainter &p, QPointF at) const
{
    const Frame f = frameAt(value());
    if (f.opacity <= 0)
        return;
    // The mark's outline and box are the same on every frame: measuring the
    // glyph shapes the text each time.
    if (m_path.isEmpty()) {
        const QFont font = vuvText(m_size, {.weight = 800}).font();
        const QFontMetricsF metrics(font);
        const QString z = QStringLiteral("z");
        m_path = textPath(font, z);
        m_box = QSizeF(metrics.horizontalAdvance(z), metrics.height());
        m_ascent = metrics.ascent();
    }
    const QRectF box(at + f.offset, m_box);
    p.save();
    scaleAbout(p, box.center(), f.scale);
    // Multiplied, so a fade already set on the painter by the caller is kept.
    p.setOpacity(p.opacity() * f.opacity);
    p.translate(box.left(), box.top() + m_ascent);
    // Scaled and faded on every frame: in bands, on this thread.
    const QColor ink = theme().vuv().status(TaskStatus::inProgress).fg;
    // The device rectangle is taken after all the moves and scaling above, as it must match where
    // the path really lands; the extra pixel on each side holds the smoothed edge.
    paintInDeviceBands(p, p.deviceTransform().mapRect(m_path.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1),
                       kSpanBandRows, [&] { p.fillPath(m_path, ink); });
    p.restore();
}

// --- RevovArt ---------------------------------------------------------------

RevovArt::RevovArt(QWidget *owner, RevovMood mood, std::optional<Cosmetic> cap)
    : QObject(owner), m_owner(owner), m_mood(mood), m_cap(std::move(cap)),
      m_pose(new AnimatedValue(owner, mood == RevovMood::sleepy ? 1 : 0, AnimatedValue::ReducedMotion::animate)),
      m_marks{new Zzz(owner, 15, 0ms), new Zzz(owner, 12, 1000ms)}
{
    // The marks run half a cycle apart, with delays of 0 and 1000 ms in a 2000 ms loop. They are
    // children of the owner, as this object is, and the owner must not be null, since updates go
    // to it unchecked.
    for (Zzz *mark : m_marks) {
        mark->setShown(mood == RevovMood::sleepy);
        // The map is looked up on each frame, because owners set it only after construction; until
        // then the whole owner repaints.
        connect(mark, &Zzz::moved, this, [this] {
            if (m_toOwner)
                m_owner->update(m_toOwner(kMarksBox));
            else
                m_owner->update();
        });
    }
}

// The face changes with the next paint, through the new key, while the pose takes kPoseMs to
// follow. Changing between two waking moods leaves the pose's target at 0, so the update() at the
// end is what shows the new eye.
void RevovArt::setMood(RevovMood mood)
{
    if (mood == m_mood)
        return;
    m_mood = mood;
    m_pose->animateTo(mood == RevovMood::sleepy ? 1 : 0, kPoseMs, standardEasing());
    for (Zzz *mark : m_marks)
        mark->setShown(mood == RevovMood::sleepy);
    m_owner->update();
}

void RevovArt::setCap(std::optional<Cosmetic> cap)
{
    m_cap = std::move(cap);
    m_owner->update();
}

qreal RevovArt::pose() const
{
    return m_pose->value();
}

// `index` must be 0 or 1; it is not checked.
const Zzz *RevovArt::mark(int index) const
{
    return m_marks[index];
}

void RevovArt::paintStill(QPainter &p, RevovMood mood, const std::optional<Cosmetic> &cap, bool dark)
{
    paintArt(p, kBody, dark);
    paintArt(p, eyeOf(mood), dark);
    paintArt(p, kBeak, dark);
    if (cap)
        paintCap(p, *cap);
    paintArt(p, kFeet, dark);
}

// A point is first turned about the canvas's centre (56, 66) and then lowered, so the drop stays
// vertical whatever the turn. Half way, at pose 0.5, that is -3.5° and 2 px.
QTransform RevovArt::poseTransform() const
{
    const qreal pose = m_pose->value();
    QTransform t;
    t.translate(0, kSleepyDrop * pose);
    const QPointF centre = QRectF(QPointF(), QSizeF(kCanvas)).center();
    if (const qreal turn = kSleepyTurn * pose; turn != 0) {
        t.translate(centre.x(), centre.y());
        t.rotate(turn);
        t.translate(-centre.x(), -centre.y());
    }
    return t;
}

QRectF RevovArt::figureBounds() const
{
    if (m_stillBounds.isEmpty())
        return QRectF(QPointF(), QSizeF(kCanvas)).adjusted(-kRevovBleed, -kRevovBleed, kRevovBleed, kRevovBleed);
    // The upright box around the turned bounds, with a pixel more for smoothed edges.
    return poseTransform().mapRect(m_stillBounds).adjusted(-1, -1, 1, 1);
}

void RevovArt::paint(QPainter &p, bool dark, bool steady) const
{
    const qreal dpr = targetPixelRatio(p);
    const RevovMood mood = m_mood;
    const std::optional<Cosmetic> cap = m_cap;
    const QString key = keyOf(mood, cap, dark);
    const QPixmap still =
        cachedArt(key, kCanvas, kRevovBleed, dpr, [&](QPainter &q) { paintStill(q, mood, cap, dark); });
    // The pixmap is measured only when the look changes. This has to come before figureBounds() is
    // used below, which would otherwise describe the former look. The shift by the bleed turns
    // pixmap positions into canvas positions.
    if (key != m_stillKey) {
        m_stillKey = key;
        m_stillBounds = paintedBounds(still).translated(-kRevovBleed, -kRevovBleed);
    }
    p.save();
    const qreal pose = m_pose->value();
    const QTransform posed = poseTransform();
    const auto paintFigure = [&](QPainter &q) {
        q.setTransform(posed, true);
        drawArtPixmap(q, still, kRevovBleed);
    };
    // Settled in its pose the figure only rises and falls: turned, it is
    // painted once and copied from then on.
    const bool cached =
        steady && !m_pose->isRunning() &&
        drawCachedFrame(p, figureBounds(), key + QStringLiteral("|") + QString::number(pose), paintFigure);
    // Also the way for a wiggle, a squash or a pose still moving: caching those would store a
    // frame for each passing angle.
    if (!cached) {
        p.save();
        paintFigure(p);
        p.restore();
    }
    // Applied anew, since the figure's own transform ended with its restore() or was never set on
    // this painter. The marks thus lean and drop with the head.
    p.setTransform(posed, true);
    if (mood == RevovMood::sleepy) {
        m_marks[0]->paint(p, QPointF(84, 8));
        m_marks[1]->paint(p, QPointF(94, 0));
    }
    p.restore();
}

// --- Revov ------------------------------------------------------------------

Revov::Revov(RevovMood mood, std::optional<Cosmetic> cap, QWidget *parent)
    : ArtWidget(RevovArt::kCanvas, kOverhang, parent), m_art(new RevovArt(this, mood, std::move(cap)))
{
    markDecorative(this);
    // Canvas to widget: scaled, moved by the origin, widened by 2 px and cut to the widget.
    m_art->setCanvasToOwner([this](const QRectF &box) {
        return QRectF(QPointF(canvasOrigin()) + box.topLeft() * zoom(), box.size() * zoom())
                   .adjusted(-2, -2, 2, 2)
                   .toAlignedRect() &
               rect();
    });
}

void Revov::paintCanvas(QPainter &p)
{
    m_art->paint(p, theme().isDark());
}

// --- TappableRevov ----------------------------------------------------------

TappableRevov::TappableRevov(RevovMood mood, std::optional<Cosmetic> cap, std::function<void()> onTap, bool bob,
                             const QString &label, QWidget *parent)
    : Pressable(parent), m_art(new RevovArt(this, mood, std::move(cap))),
      m_bob(new Looping(this, {.period = 2400ms, .phase = 0ms, .rest = 0, .enabled = bob, .repaintOwner = false})),
      m_wiggle(new QVariantAnimation(this))
{
    connect(m_bob, &Looping::valueChanged, this, &TappableRevov::bobbed);
    m_art->setCanvasToOwner([this](const QRectF &box) {
        // A wiggle or a squash moves the whole figure: all of it then.
        if (m_wiggle->state() == QAbstractAnimation::Running || m_sx != 1 || m_sy != 1)
            return rect();
        // A frame of the marks may keep the old lift only if no repaint of the figure is waiting.
        // Were the lift to change in a paint clipped to the marks' box, the part of the figure
        // inside it would move and the rest would not.
        m_marksOnly = !m_wholeAsked;
        const QRectF onOwner(QPointF(canvasOrigin()) + (box.topLeft() - QPointF(0, m_paintedLift)) * m_zoom,
                             box.size() * m_zoom);
        return onOwner.adjusted(-2, -6, 2, 6).toAlignedRect() & rect();
    });
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    setFixedSize(sizeHint());
    setLabel(label);
    // The values only serve as ticks that ask for a repaint; wiggleAngle() reads the animation's
    // time instead.
    m_wiggle->setStartValue(0.0);
    m_wiggle->setEndValue(qreal(kWiggleMs));
    m_wiggle->setDuration(kWiggleMs);
    connect(m_wiggle, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setOnPressed([this, onTap = std::move(onTap)] {
        if (!Accessibility::instance().reducedMotion()) {
            // start() does nothing on a running animation, so it is stopped first and a second tap
            // wiggles from the beginning. With reduced motion only the wiggle is left out; the tap
            // is still reported.
            m_wiggle->stop();
            m_wiggle->start();
        }
        if (onTap)
            onTap();
    });
    // A tap writes nothing: each of a quick pair is a tap of its own.
    setRepeatable(true);
}

void TappableRevov::setBob(bool bob)
{
    m_bob->setEnabled(bob);
}

void TappableRevov::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    setToolTip(QString());
}

// At zoom 1 the 112 × 132 canvas and its overhang make 176 × 200.
QSize TappableRevov::sizeHint() const
{
    return zoomed(RevovArt::kCanvas.grownBy(Revov::kOverhang), m_zoom);
}

QPoint TappableRevov::canvasOrigin() const
{
    return zoomed(QPoint(Revov::kOverhang.left(), Revov::kOverhang.top()), m_zoom);
}

// A zoom of zero or less is ignored. The fixed size must be set again here, as it was taken from
// sizeHint() at the old zoom.
void TappableRevov::setZoom(qreal zoom)
{
    if (zoom == m_zoom || zoom <= 0)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

void TappableRevov::setStretch(qreal sx, qreal sy)
{
    if (sx == m_sx && sy == m_sy)
        return;
    m_sx = sx;
    m_sy = sy;
    update();
}

// The figure rises and falls 4 px over 2.4 s, shown in half-pixel steps: it
// is painted again only once it has moved that far, and its few looks are
// each painted once.
qreal TappableRevov::shownLift() const
{
    const qreal lift = bobLift();
    // A lift of 1.3 shows as 1.5, for instance; a bob that is not running gives its exact lift.
    return m_bob->isRunning() ? std::round(lift * 2) / 2 : lift;
}

QRect TappableRevov::figureRect(qreal lift) const
{
    // The figure, and the "z" marks above it that rise and fall with it.
    QRectF box = m_art->figureBounds();
    if (m_art->mood() == RevovMood::sleepy)
        box = box.united(RevovArt::kMarksBox);
    // The lift is in canvas pixels and counts upwards, so it is subtracted before the zoom is
    // applied.
    const QRectF onOwner(QPointF(canvasOrigin()) + (box.topLeft() - QPointF(0, lift)) * m_zoom, box.size() * m_zoom);
    return onOwner.adjusted(-2, -2, 2, 2).toAlignedRect() & rect();
}

// Repaints the figure where it was last painted together with where it goes next, so the old image
// is cleared too. Frames within the same half-pixel step are dropped, except when the bob has
// stopped: its resting place must be shown.
void TappableRevov::bobbed()
{
    const qreal lift = shownLift();
    if (lift == m_paintedLift && m_bob->isRunning())
        return;
    // Both flags are needed: the first undoes a request of the marks made before this one, the
    // second keeps a later one from claiming the paint for the marks alone.
    m_marksOnly = false;
    m_wholeAsked = true;
    // A wiggle or a squash moves the whole figure: all of it then.
    if (m_wiggle->state() == QAbstractAnimation::Running || m_sx != 1 || m_sy != 1 || isFocusShown())
        update();
    else
        update(figureRect(m_paintedLift).united(figureRect(lift)));
}

// Swings to -9° at 105 ms, through 0 at 210 to 9° at 315, and back to 0 at 420. Times outside that
// range are clamped and give 0, so the figure starts and ends upright.
qreal TappableRevov::wiggleAngleAt(qreal ms)
{
    const qreal t = std::clamp(ms / kWiggleMs, 0.0, 1.0);
    if (t < 0.25)
        return -9 * (t / 0.25);
    if (t < 0.75)
        return -9 + 18 * ((t - 0.25) / 0.5);
    return 9 - 9 * ((t - 0.75) / 0.25);
}

qreal TappableRevov::wiggleAngle() const
{
    return m_wiggle->state() == QAbstractAnimation::Running ? wiggleAngleAt(m_wiggle->currentTime()) : 0.0;
}

// One cosine wave per cycle: 0 at value 0, 2 at 0.25, 4 at 0.5 and 0 again at 1, so the loop's
// wrap shows no jump.
qreal TappableRevov::bobLift() const
{
    return 4 * (0.5 - 0.5 * std::cos(2 * M_PI * m_bob->value()));
}

// Leaves out the overhang and the lift, so the target stays put while the figure bobs.
QRect TappableRevov::tapArea() const
{
    return QRect(canvasOrigin(), RevovArt::kCanvas * m_zoom);
}

bool TappableRevov::hitButton(const QPoint &pos) const
{
    // The whole box of the figure answers, its transparent corners too.
    return tapArea().contains(pos) && Pressable::hitButton(pos);
}

void TappableRevov::paintEvent(QPaintEvent *)
{
    m_wholeAsked = false;
    // Reads and clears the flag in one step. A paint for the marks alone keeps the lift already on
    // screen; any other takes the current one.
    if (!std::exchange(m_marksOnly, false))
        m_paintedLift = shownLift();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(canvasOrigin());
    p.scale(m_zoom, m_zoom);
    // Drawn before the lift and the wiggle are applied, so the ring stands still around the moving
    // figure.
    if (isFocusShown())
        FocusRing{.radius = 28, .offset = 2, .color = std::nullopt}.paint(p,
                                                                          QRectF(QPointF(), QSizeF(RevovArt::kCanvas)));
    p.translate(0, -m_paintedLift);
    // The wiggle turns the figure about its bottom centre; a squash or
    // stretch keeps the feet where they stand.
    const QPointF foot(RevovArt::kCanvas.width() / 2.0, RevovArt::kCanvas.height());
    turnAbout(p, foot, wiggleAngle());
    // Scaled inside the turn, so a squash during a wiggle follows the figure's own axis; (56, 132)
    // stays fixed in both.
    if (m_sx != 1 || m_sy != 1) {
        p.translate(foot);
        p.scale(m_sx, m_sy);
        p.translate(-foot);
    }
    // A tap's wiggle and squash are over in a moment: painted as they go.
    m_art->paint(p, theme().isDark(), m_wiggle->state() != QAbstractAnimation::Running && m_sx == 1 && m_sy == 1);
}

} // namespace vuv::employee
