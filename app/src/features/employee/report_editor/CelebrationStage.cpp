/*
 * Builds and animates the celebration's stage, and the badge of the plain look. No clock runs
 * here: the view holds the time, and tick() moves the mascot to it and repaints the plant and the
 * hearts. place() lays the scene out from the zoom and the room above it, while placeBubble()
 * works out that room and calls place() again when it changes. The bloom is painted through a
 * callback given to the plant, the hearts through an event filter on their layer.
 */
#include "features/employee/report_editor/CelebrationStage.h"

#include "dates/Dates.h"
#include "features/employee/garden/Flower.h"
#include "features/employee/garden/Petals.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/employee/report_editor/CelebrationView.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"

#include <QEvent>
#include <QPainter>

#include <array>
#include <cmath>

namespace vuv::employee {

namespace {

constexpr char32_t kBadgeQueuedGlyph = 0xEA0A;
constexpr char32_t kBadgeCheckGlyph = 0xE668;
constexpr char32_t kHeartGlyph = 0xE87E;
constexpr QPoint kMascotAt{202, 68};   // the canvas's top-left: right 26, bottom 36
constexpr int kHeartRoom = 120;        // the hearts rise above the stage
constexpr int kStageBubbleWidth = 160; // at the desktop's normal text
constexpr int kStageBubbleGap = 4;     // between the bubble and the bird: its focus ring's reach

// Lengths are in scene pixels, before the zoom. x is the starting place, counted from 202 across;
// drift is how far the heart has moved sideways at the top, to the left when negative; startMs
// delays its first rise.
struct HeartLook
{
    QColor color;
    qreal size;
    qreal drift;
    int startMs;
    qreal x;
};
const std::array<HeartLook, 3> &hearts()
{
    static const std::array<HeartLook, 3> looks{HeartLook{QColor(0xFFE36AA8), 18, -18, 900, 20},
                                                HeartLook{QColor(0xFFE0343F), 22, 10, 1300, 60},
                                                HeartLook{QColor(0xFFFFB13B), 16, 20, 1700, 80}};
    return looks;
}

// The plain look's badge: a disc that pops in.
class PopBadge : public QWidget
{
public:
    // The view is borrowed and read at each paint, so it must outlive the badge.
    PopBadge(const CelebrationView *view, bool queued) : m_view(view), m_queued(queued)
    {
        setFixedSize(124, 124);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &c = theme().colors();
        const qreal scale =
            m_view->isReduced() ? 1 : CelebrationView::popCurve(CelebrationView::window(m_view->ms(), 0, 500));
        scaleAbout(p, rect().center() + QPointF(0.5, 0.5), scale);
        // With the paler ring 12 px around it, the disc spans 120 of the 124 px and leaves 2 px at
        // each edge.
        const QRectF disc(14, 14, 96, 96);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawEllipse(disc.adjusted(-12, -12, 12, 12));
        p.setBrush(c.primary);
        p.drawEllipse(disc);
        VuvIcon::paint(p, disc, m_queued ? kBadgeQueuedGlyph : kBadgeCheckGlyph, 56, c.onPrimary, false, 700);
    }

private:
    const CelebrationView *m_view;
    bool m_queued;
};
} // namespace

QWidget *popBadge(const CelebrationView *view, bool queued)
{
    // Has no parent yet; the caller must give it one or delete it.
    return new PopBadge(view, queued);
}

CelebrationStage::CelebrationStage(CelebrationView *view, const CelebrationInputs &inputs) : m_view(view)
{
    const auto date = parseDay(inputs.data.date);
    // A date that cannot be read falls back to today's month, so there is a flower in any case.
    const Flower &flower = Flower::ofMonth((date ? *date : Clock::instance().today()).month());
    m_plant = new GardenPlant(flower, {.head = BudState::none, .potLabel = inputs.data.firstName, .sway = true}, this);
    // The plant draws no head of its own, this callback does. The flower is captured as a copy
    // because the callback runs long after the constructor.
    m_plant->setHeadPainter([this, flower](QPainter &p) { paintHead(p, flower); });
    m_perch = new Perch(150, this);
    m_hearts = new QWidget(this);
    // The layer lies above the mascot, so it must let clicks through for the bird to be tapped.
    m_hearts->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hearts->installEventFilter(this);
    // An id that matches no cosmetic leaves the bird without a cap, as in setCap().
    const std::optional<Cosmetic> cap = inputs.equipped && Cosmetic::byId(*inputs.equipped)
                                            ? std::optional(*Cosmetic::byId(*inputs.equipped))
                                            : std::nullopt;
    m_mascot = new TappableRevov(
        RevovMood::happy, cap, [this] { m_view->tapMascot(); }, false, inputs.pet, this);
    m_hearts->raise();
    m_bubble = new SpeechBubble({}, kStageBubbleWidth, this);
    m_bubble->hide();
    // Comes last because it moves every child made above.
    place();
}

void CelebrationStage::setZoom(qreal zoom)
{
    zoom = std::clamp(zoom, 0.1, 1.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    place();
}

void CelebrationStage::setCap(const std::optional<QString> &equipped)
{
    const Cosmetic *cap = equipped ? Cosmetic::byId(*equipped) : nullptr;
    m_mascot->art().setCap(cap ? std::optional(*cap) : std::nullopt);
}

void CelebrationStage::setSway(bool sway)
{
    m_plant->setSway(sway);
}

void CelebrationStage::showLine(const QString &line)
{
    // The text and size are set before the bubble is placed, since its height decides how much
    // room the stage adds at the top.
    m_bubble->setText(line);
    m_bubble->adjustSize();
    placeBubble();
    m_bubble->show();
    m_bubble->raise();
    m_mascot->setLabel(line);
}

void CelebrationStage::tick()
{
    // With reduced motion the default hop keeps the bird in its place.
    const CelebrationView::Hop hop =
        m_view->isReduced() ? CelebrationView::Hop{} : CelebrationView::hopAt(m_view->ms());
    // The lift is subtracted in scene pixels before at() scales the point, so a hop shrinks with
    // the zoom.
    m_mascot->placeCanvasAt(at(QPointF(kMascotAt) - QPointF(0, hop.lift)));
    m_mascot->setStretch(hop.sx, hop.sy);
    m_plant->update();
    m_hearts->update();
}

bool CelebrationStage::eventFilter(QObject *watched, QEvent *event)
{
    // The layer is a plain widget with nothing to paint itself. Its paint event is answered here,
    // while a painter may be opened on it, and goes no further.
    if (watched == m_hearts && event->type() == QEvent::Paint) {
        paintHearts();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CelebrationStage::place()
{
    // The added room is not scaled: at zoom 0.5 with 20 px for the bubble, the stage is 170 by
    // 138.
    setFixedSize((QSizeF(kSize) * m_zoom).toSize() + QSize(0, m_top));
    for (ArtWidget *art : {static_cast<ArtWidget *>(m_plant), static_cast<ArtWidget *>(m_perch)})
        art->setZoom(m_zoom);
    m_mascot->setZoom(m_zoom);
    m_plant->placeCanvasAt(at(QPointF(14, kSize.height() - GardenPlant::kCanvas.height())));
    // The perch's canvas starts at 186, 198 in the scene, below the bird's top-left corner at 202,
    // 68.
    m_perch->placeCanvasAt(at(QPointF(kSize.width() - 4 - 150, kSize.height() - 30 - 8)));
    m_hearts->setGeometry(
        QRect(at(QPointF(0, -kHeartRoom)), (QSizeF(kSize.width(), kSize.height() + kHeartRoom) * m_zoom).toSize()));
    // Both need the new zoom, and the bubble also the new width.
    tick();
    placeBubble();
}

// The bubble at the top right, as wide as 160 px times the desktop's text
// size allows; where it would reach the bird, the stage adds the room it
// lacks at its top and the scene moves down by it.
void CelebrationStage::placeBubble()
{
    const int stageWidth = int(kSize.width() * m_zoom);
    // The stage's width wins over the text size: at zoom 0.25 the bubble gets at most 85 px.
    m_bubble->setMaxWidth(std::max(1, std::min(stageWidth, int(std::lround(kStageBubbleWidth * textScale())))));
    // At zoom 1 the bubble has 64 px above the bird, so one 80 px high adds 16 px at the top.
    const int clear = int(kMascotAt.y() * m_zoom) - kStageBubbleGap;
    const int top = m_bubble->text().isEmpty() ? 0 : std::max(0, m_bubble->height() - clear);
    // place() calls back into this method. That ends on the second pass, because the room needed
    // does not depend on m_top and comes out the same.
    if (top != m_top) {
        m_top = top;
        place();
        return;
    }
    m_bubble->move(width() - m_bubble->width(), 0);
}

void CelebrationStage::paintHead(QPainter &p, const Flower &flower) const
{
    const bool reduced = m_view->isReduced();
    const qreal ms = m_view->ms();
    const bool dark = theme().isDark();
    // Reduced motion leaves out the bud and the petals and shows the open bloom at once.
    const qreal budOpacity = reduced ? 0 : 1 - CelebrationView::window(ms, 400, 200);
    if (budOpacity > 0) {
        p.save();
        p.setOpacity(budOpacity);
        paintBudShape(p, QPointF(10, 6), dark);
        p.restore();
    }
    const qreal grow = reduced ? 1 : CelebrationView::growCurve(CelebrationView::window(ms, 450, 800));
    if (grow > 0) {
        p.save();
        // The bloom grows from 17, 17, the middle of its 34 px square, where the petals have their
        // origin too.
        scaleAbout(p, QPointF(17, 17), grow);
        paintFlowerDot(p, QRectF(0, 0, 34, 34), flower, 8, std::nullopt, dark);
        p.restore();
    }
    if (!reduced) {
        p.save();
        p.translate(17, 17);
        PetalPainter(ms).paint(p);
        p.restore();
    }
}

void CelebrationStage::paintHearts()
{
    if (m_view->isReduced())
        return;
    QPainter p(m_hearts);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_zoom, m_zoom);
    // Total time, so the hearts can go on after the timeline. If the view has no such property
    // this reads as 0, and no heart has started yet.
    const qreal total = m_view->property("elapsedTotal").toReal();
    const QPointF origin(0, kHeartRoom); // the stage's top-left inside the heart layer
    for (const HeartLook &heart : hearts()) {
        if (total < heart.startMs)
            continue;
        // Progress through the current rise, from 0 up to 1: the heart that starts at 900 is 2000
        // ms on at 2900, which is 400 ms into its second rise, so 0.25.
        const qreal v = std::fmod(total - heart.startMs, kHeartLoopMs) / kHeartLoopMs;
        const qreal e = easeOut().valueForProgress(v);
        // Fades in over the first fifth and out over the rest. It is clear at both ends, which
        // hides the jump back to the bottom.
        const qreal opacity = v < 0.2 ? v / 0.2 : 1 - (v - 0.2) / 0.8;
        // Rises from 98 to -12, above the scene's top edge, which is why the layer has extra room
        // there.
        const QPointF topLeft = origin + QPointF(202 + heart.x + heart.drift * e, 98 - 110 * e);
        const QRectF box(topLeft, QSizeF(heart.size, heart.size));
        p.save();
        p.setOpacity(std::clamp(opacity, 0.0, 1.0));
        scaleAbout(p, box.center(), 0.4 + 0.7 * e);
        VuvIcon::paint(p, box, kHeartGlyph, heart.size, heart.color, true);
        p.restore();
    }
}
} // namespace vuv::employee
