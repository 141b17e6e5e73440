#include "features/employee/report_editor/CelebrationView.h"

#include "dates/Dates.h"
#include "features/employee/garden/Flower.h"
#include "features/employee/garden/Petals.h"
#include "features/employee/garden_art/Ambience.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/employee/report_editor/SeedPacketCard.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/OffsetLayout.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/AmbientLoop.h"
#include "ui/Outset.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/ScrollingPage.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <climits>
#include <cmath>

namespace vuv::employee {

namespace {

constexpr char32_t kQueuedGlyph = 0xEA0A;
constexpr char32_t kFiledGlyph = 0xF0BE;
constexpr char32_t kCelebrationViewCheckGlyph = 0xE668;
constexpr char32_t kFlameGlyph = 0xEF55;
constexpr char32_t kHeartGlyph = 0xE87E;
constexpr char32_t kArrowGlyph = 0xE5C8;
constexpr QSize kStage{340, 236};
constexpr int kGardenSide = 18;
constexpr QPoint kMascotAt{202, 68}; // the canvas's top-left: right 26, bottom 36
constexpr int kHeartLoopMs = 1600;
constexpr int kHeartRoom = 120;   // the hearts rise above the stage
constexpr int kBubbleWidth = 160; // at the desktop's normal text
constexpr int kBubbleGap = 4;     // between the bubble and the bird: its focus ring's reach

QEasingCurve hopCurve()
{
    return cubicEasing(0.3, 1.4, 0.5, 1.0);
}
QEasingCurve springCurve()
{
    return cubicEasing(0.3, 1.6, 0.5, 1.0);
}
QEasingCurve easeInOut()
{
    return cubicEasing(0.42, 0.0, 0.58, 1.0);
}
QEasingCurve emphasizedAccelerate()
{
    return cubicEasing(0.3, 0.0, 0.8, 0.15);
}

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

} // namespace

// A child that fades in while it rises 24 px into its place.
class SlideUp : public QWidget
{
public:
    explicit SlideUp(QWidget *child) : m_layout(new OffsetLayout(this)), m_effect(new QGraphicsOpacityEffect(this))
    {
        m_layout->addWidget(child);
        setGraphicsEffect(m_effect);
    }
    void setProgress(qreal w)
    {
        m_effect->setOpacity(std::clamp(w, 0.0, 1.0));
        m_effect->setEnabled(w < 1);
        m_layout->setOffset(QPointF(0, 24 * (1 - w)));
    }
    qreal opacity() const { return m_effect->isEnabled() ? m_effect->opacity() : 1; }

private:
    OffsetLayout *m_layout;
    QGraphicsOpacityEffect *m_effect;
};

// The filed line in a small pill over the title. At a larger desktop text
// the line may not fit the window's width: it goes on over a second line and
// the pill grows with it rather than cutting the time.
class FiledPill : public QWidget
{
public:
    FiledPill(bool queued, const QString &line) : m_queued(queued), m_line(line)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // It takes the width of the column and stands centred in it: a layout
    // that centres a widget sizes it by its hint, not by the lines it takes
    // at the width it is given.
    QSize sizeHint() const override
    {
        const int width = oneLineWidth();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, kHeight}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const qreal room = std::min(width, oneLineWidth()) - kLead - kTrail;
        const qreal text = TextBlock::measure(m_line, style(), std::max(1.0, room), true).height();
        return std::max(kHeight, int(std::ceil(text)) + 2 * kPad);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        const int w = std::min(width(), oneLineWidth());
        const QRectF pill((width() - w) / 2, 0, w, height());
        p.setPen(Qt::NoPen);
        p.setBrush(theme().isDark() ? done.fill : QColor(Qt::white));
        p.drawRoundedRect(pill, kHeight / 2.0, kHeight / 2.0);
        VuvIcon::paint(p, QRectF(pill.left() + 12, (height() - 17) / 2.0, 17, 17),
                       m_queued ? kQueuedGlyph : kFiledGlyph, 17, done.fg, true);
        TextBlock::paint(p, QRectF(pill.left() + kLead, 0, w - kLead - kTrail, height()), m_line, style(), done.fg,
                         true, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static constexpr int kHeight = 28;
    static constexpr int kPad = 5;     // above and below a wrapped line
    static constexpr qreal kLead = 34; // 12, the glyph's 17 and 5
    static constexpr qreal kTrail = 12;
    static TextStyle style() { return vuvText(12.5, {.weight = 700}); }
    int oneLineWidth() const
    {
        return int(std::ceil(kLead + TextBlock::measure(m_line, style(), 1e6, false).width() + kTrail)) + 2;
    }
    bool m_queued;
    QString m_line;
};

// The streak after filing, its number rolling over from the old one. Its
// parts are measured: a streak of three figures, or a larger desktop text,
// widens (and heightens) the pill instead of cutting a word.
class StreakPill : public QWidget
{
public:
    StreakPill(const CelebrationView *view, int before, int after) : m_view(view), m_before(before), m_after(after)
    {
        setAccessibleName(QStringLiteral("%1 day streak, plus one word").arg(after));
        setObjectName(QStringLiteral("streakPill"));
        followTheme(this);
        fitHeight();
        connect(&theme(), &Theme::changed, this, [this] {
            updateShadow();
            fitHeight();
        });
    }
    QSize sizeHint() const override { return {std::max(kDesignWidth, oneRowWidth()), height()}; }
    QSize minimumSizeHint() const override
    {
        const qreal words = std::max(textWidth(kLabel, labelStyle()), textWidth(kWord, wordStyle()));
        return {int(std::ceil(kLead + numberWidth() + 6 + words + 16)), height()};
    }

    // The light theme's soft violet shadow under the pill; none in the dark.
    static ShadowLevel lightShadow()
    {
        return ShadowLevel{BoxShadow{withAlpha(QColor(0xFF2A1F7A), 0.3), QPointF(0, 12), 24, -12}};
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::ParentChange)
            updateShadow();
        return handled;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitHeight();
    }

    void updateShadow()
    {
        // The shadow falls outside the pill: a sibling underneath paints it.
        if (!parentWidget())
            return;
        if (!m_shadow)
            m_shadow = new Outset(this);
        m_shadow->setShadows(theme().isDark() ? QList<Outset::Layer>{} : QList<Outset::Layer>{{lightShadow(), 1}},
                             Corners(22));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &c = theme().colors();
        const bool dark = theme().isDark();
        const qreal middle = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? c.surfaceContainerHigh : QColor(Qt::white));
        p.drawRoundedRect(rect(), 22, 22);
        qreal x = 16;
        VuvIcon::paint(p, QRectF(x, middle - 10, 20, 20), kFlameGlyph, 20,
                       dark ? theme().vuv().accent() : QColor(0xFFE9821A), true);
        x = kLead;
        const TextStyle number = numberStyle();
        const qreal boxHeight = numberHeight();
        const QRectF box(x, middle - boxHeight / 2, numberWidth(), boxHeight);
        p.save();
        p.setClipRect(box);
        const qreal ms = m_view->ms();
        if (m_after != m_before) {
            const qreal a = CelebrationView::window(ms, 1700, 300, emphasizedAccelerate());
            const qreal b = CelebrationView::window(ms, 1800, 400, springCurve());
            if (!m_view->isReduced() && a < 1) {
                p.setOpacity(1 - a);
                TextBlock::paint(p, box.translated(0, -1.1 * box.height() * a), QString::number(m_before), number,
                                 c.onSurface, false, Qt::AlignCenter);
            }
            const qreal in = m_view->isReduced() ? 1 : b;
            p.setOpacity(std::clamp(in, 0.0, 1.0));
            TextBlock::paint(p, box.translated(0, 1.1 * box.height() * (1 - in)), QString::number(m_after), number,
                             c.onSurface, false, Qt::AlignCenter);
        } else {
            TextBlock::paint(p, box, QString::number(m_after), number, c.onSurface, false, Qt::AlignCenter);
        }
        p.restore();
        x += box.width() + 6;
        const qreal w = textWidth(kLabel, labelStyle());
        if (stacked()) {
            // Too narrow for one row: "+1 word" under "day streak".
            const qreal label = labelStyle().lineHeight();
            const qreal top = middle - (label + wordStyle().lineHeight()) / 2;
            TextBlock::paint(p, QRectF(x, top, width() - x - 12, label), kLabel, labelStyle(), c.onSurface, false,
                             Qt::AlignLeft | Qt::AlignVCenter);
            TextBlock::paint(p, QRectF(x, top + label, width() - x - 12, wordStyle().lineHeight()), kWord, wordStyle(),
                             c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
            return;
        }
        TextBlock::paint(p, QRectF(x, 0, w + 2, height()), kLabel, labelStyle(), c.onSurface, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
        x += w + 8;
        p.fillRect(QRectF(x, middle - 9, 1, 18), c.outlineVariant);
        x += 9;
        TextBlock::paint(p, QRectF(x, 0, width() - x - 12, height()), kWord, wordStyle(), c.onSurfaceVariant, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static constexpr int kDesignWidth = 255; // at the desktop's normal text, for a streak of two figures
    static constexpr qreal kLead = 44;       // 16, the flame's 20 and 8
    static inline const QString kLabel = QStringLiteral("day streak");
    static inline const QString kWord = QStringLiteral("+1 word");
    static TextStyle numberStyle() { return vuvText(18, {.weight = 800, .tabularFigures = true}); }
    static TextStyle labelStyle() { return vuvText(14, {.weight = 700}); }
    static TextStyle wordStyle() { return vuvText(13, {.weight = 600}); }
    static qreal textWidth(const QString &text, const TextStyle &style)
    {
        return TextBlock::measure(text, style, 1e6, false).width();
    }
    // The number's box: both numbers side by side in it never, one after the
    // other; wide enough for the longer, with a little air.
    qreal numberWidth() const
    {
        const QString longer = QString::number(std::max(m_before, m_after));
        return std::max(30.0, std::ceil(textWidth(longer, numberStyle())) + 4);
    }
    static qreal numberHeight() { return std::max(24.0, std::ceil(numberStyle().lineHeight())); }
    int oneRowWidth() const
    {
        return int(std::ceil(kLead + numberWidth() + 6 + textWidth(kLabel, labelStyle()) + 8 + 1 + 8 +
                             textWidth(kWord, wordStyle()) + 16));
    }
    // Laid out before its first layout at its hint; later as wide as it is.
    bool stacked() const { return testAttribute(Qt::WA_Resized) && width() < oneRowWidth(); }
    void fitHeight()
    {
        const qreal words = stacked() ? labelStyle().lineHeight() + wordStyle().lineHeight()
                                      : std::max(labelStyle().lineHeight(), wordStyle().lineHeight());
        const int height = std::max(44, int(std::ceil(std::max(numberHeight(), words))) + 2 * 10);
        if (height != this->height() || minimumHeight() != height) {
            setFixedHeight(height);
            updateGeometry();
        }
    }

    const CelebrationView *m_view;
    int m_before;
    int m_after;
    QPointer<Outset> m_shadow;
};

// The plain look's badge: a disc that pops in.
class PopBadge : public QWidget
{
public:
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
        const QRectF disc(14, 14, 96, 96);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawEllipse(disc.adjusted(-12, -12, 12, 12));
        p.setBrush(c.primary);
        p.drawEllipse(disc);
        VuvIcon::paint(p, disc, m_queued ? kQueuedGlyph : kCelebrationViewCheckGlyph, 56, c.onPrimary, false, 700);
    }

private:
    const CelebrationView *m_view;
    bool m_queued;
};

// The stage of the garden look: the plant with the opening bloom, the perch,
// the mascot with its hops and hearts, and its speech bubble.
class CelebrationStage : public QWidget
{
public:
    CelebrationStage(CelebrationView *view, const CelebrationInputs &inputs) : m_view(view)
    {
        const auto date = parseDay(inputs.data.date);
        const Flower &flower = Flower::ofMonth((date ? *date : Clock::instance().today()).month());
        m_plant =
            new GardenPlant(flower, {.head = BudState::none, .potLabel = inputs.data.firstName, .sway = true}, this);
        m_plant->setHeadPainter([this, flower](QPainter &p) { paintHead(p, flower); });
        m_perch = new Perch(150, this);
        m_hearts = new QWidget(this);
        m_hearts->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hearts->installEventFilter(this);
        const std::optional<Cosmetic> cap = inputs.equipped && Cosmetic::byId(*inputs.equipped)
                                                ? std::optional(*Cosmetic::byId(*inputs.equipped))
                                                : std::nullopt;
        m_mascot = new TappableRevov(
            RevovMood::happy, cap, [this] { m_view->tapMascot(); }, false, inputs.pet, this);
        m_hearts->raise();
        m_bubble = new SpeechBubble({}, kBubbleWidth, this);
        m_bubble->hide();
        place();
    }
    TappableRevov *mascot() const { return m_mascot; }
    // The whole scene at `zoom` times its size (never more than 1), for a
    // window too narrow for it; the speech bubble keeps its size.
    void setZoom(qreal zoom)
    {
        zoom = std::clamp(zoom, 0.1, 1.0);
        if (zoom == m_zoom)
            return;
        m_zoom = zoom;
        place();
    }
    qreal zoom() const { return m_zoom; }
    void setCap(const std::optional<QString> &equipped)
    {
        const Cosmetic *cap = equipped ? Cosmetic::byId(*equipped) : nullptr;
        m_mascot->art().setCap(cap ? std::optional(*cap) : std::nullopt);
    }
    void setSway(bool sway) { m_plant->setSway(sway); }
    void showLine(const QString &line)
    {
        m_bubble->setText(line);
        m_bubble->adjustSize();
        placeBubble();
        m_bubble->show();
        m_bubble->raise();
        m_mascot->setLabel(line);
    }
    QWidget *heartLayer() const { return m_hearts; }
    void tick()
    {
        const CelebrationView::Hop hop =
            m_view->isReduced() ? CelebrationView::Hop{} : CelebrationView::hopAt(m_view->ms());
        m_mascot->placeCanvasAt(at(QPointF(kMascotAt) - QPointF(0, hop.lift)));
        m_mascot->setStretch(hop.sx, hop.sy);
        m_plant->update();
        m_hearts->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_hearts && event->type() == QEvent::Paint) {
            paintHearts();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Where a point of the scene lands: scaled, and below the room the
    // bubble takes above the bird.
    QPoint at(QPointF point) const { return (point * m_zoom).toPoint() + QPoint(0, m_top); }
    void place()
    {
        setFixedSize((QSizeF(kStage) * m_zoom).toSize() + QSize(0, m_top));
        for (ArtWidget *art : {static_cast<ArtWidget *>(m_plant), static_cast<ArtWidget *>(m_perch)})
            art->setZoom(m_zoom);
        m_mascot->setZoom(m_zoom);
        m_plant->placeCanvasAt(at(QPointF(14, kStage.height() - GardenPlant::kCanvas.height())));
        m_perch->placeCanvasAt(at(QPointF(kStage.width() - 4 - 150, kStage.height() - 30 - 8)));
        m_hearts->setGeometry(QRect(at(QPointF(0, -kHeartRoom)),
                                    (QSizeF(kStage.width(), kStage.height() + kHeartRoom) * m_zoom).toSize()));
        tick();
        placeBubble();
    }
    // The bubble at the top right, as wide as 160 px times the desktop's text
    // size allows; where it would reach the bird, the stage adds the room it
    // lacks at its top and the scene moves down by it.
    void placeBubble()
    {
        const int stageWidth = int(kStage.width() * m_zoom);
        m_bubble->setMaxWidth(std::max(1, std::min(stageWidth, int(std::lround(kBubbleWidth * textScale())))));
        const int clear = int(kMascotAt.y() * m_zoom) - kBubbleGap;
        const int top = m_bubble->text().isEmpty() ? 0 : std::max(0, m_bubble->height() - clear);
        if (top != m_top) {
            m_top = top;
            place();
            return;
        }
        m_bubble->move(width() - m_bubble->width(), 0);
    }

    void paintHead(QPainter &p, const Flower &flower) const
    {
        const bool reduced = m_view->isReduced();
        const qreal ms = m_view->ms();
        const bool dark = theme().isDark();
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

    void paintHearts()
    {
        if (m_view->isReduced())
            return;
        QPainter p(m_hearts);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(m_zoom, m_zoom);
        const qreal total = m_view->property("elapsedTotal").toReal();
        const QPointF origin(0, kHeartRoom); // the stage's top-left inside the heart layer
        for (const HeartLook &heart : hearts()) {
            if (total < heart.startMs)
                continue;
            const qreal v = std::fmod(total - heart.startMs, kHeartLoopMs) / kHeartLoopMs;
            const qreal e = easeOut().valueForProgress(v);
            const qreal opacity = v < 0.2 ? v / 0.2 : 1 - (v - 0.2) / 0.8;
            const QPointF topLeft = origin + QPointF(202 + heart.x + heart.drift * e, 98 - 110 * e);
            const QRectF box(topLeft, QSizeF(heart.size, heart.size));
            p.save();
            p.setOpacity(std::clamp(opacity, 0.0, 1.0));
            scaleAbout(p, box.center(), 0.4 + 0.7 * e);
            VuvIcon::paint(p, box, kHeartGlyph, heart.size, heart.color, true);
            p.restore();
        }
    }

    CelebrationView *m_view;
    GardenPlant *m_plant;
    Perch *m_perch;
    TappableRevov *m_mascot;
    QWidget *m_hearts;
    SpeechBubble *m_bubble;
    qreal m_zoom = 1;
    // The room added above the scene for the bubble.
    int m_top = 0;
};

CelebrationView::CelebrationView(const CelebrationInputs &inputs, QWidget *parent)
    : QWidget(parent), m_inputs(inputs), m_clock(new QVariantAnimation(this)), m_fade(new QVariantAnimation(this))
{
    // One clock for the timeline and the loops that go on after it: the
    // elapsed milliseconds since the page started.
    m_clock->setStartValue(0.0);
    m_clock->setEndValue(qreal(INT_MAX));
    m_clock->setDuration(INT_MAX);
    connect(m_clock, &QVariantAnimation::valueChanged, this, &CelebrationView::tick);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_fadeEffect) {
            m_fadeEffect->setOpacity(v.toReal());
            m_fadeEffect->setEnabled(v.toReal() < 1);
        }
    });
    m_status = new QWidget(this);
    m_status->setFixedSize(1, 1);
    m_status->setAccessibleDescription(QStringLiteral("status"));
    build();
    connect(&Accessibility::instance(), &Accessibility::reducedMotionChanged, this, [this] { updateReduced(); });
    followTheme(this);
}

void CelebrationView::build()
{
    if (m_inputs.garden && theme().isDark()) {
        m_fireflies = new Fireflies({{0.12, 0.3, 3.2, 0},
                                     {0.78, 0.22, 2.6, 0.6},
                                     {0.4, 0.62, 3.8, 1.2},
                                     {0.88, 0.76, 2.9, 0.3},
                                     {0.22, 0.84, 3.4, 1.6},
                                     {0.6, 0.1, 2.8, 0.9}},
                                    this);
    }
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_fadeEffect = new QGraphicsOpacityEffect(m_content);
    m_fadeEffect->setEnabled(false);
    m_content->setGraphicsEffect(m_fadeEffect);
    auto *outer = new QVBoxLayout(m_content);
    const int side = m_inputs.garden ? kGardenSide : 28;
    outer->setContentsMargins(side, 24, side, 24);
    auto *column = new QWidget;
    column->setMaximumWidth(420);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    if (m_inputs.garden)
        buildGarden(column);
    else
        buildPlain(column);
    m_scroll = scrollingPage(this, m_content);
    QScrollArea *scroll = m_scroll;
    // A page taller than the window (a larger desktop text) takes a scroll
    // bar: the stage shrinks to the room left beside it.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitStage(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    if (m_fireflies)
        m_fireflies->lower();
}

void CelebrationView::buildGarden(QWidget *column)
{
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    headerColumn->addWidget(new FiledPill(m_inputs.data.queued, m_inputs.data.filedLine));
    m_title = new HeadingLabel(QStringLiteral("The bud opened!"),
                               vuvText(28, {.weight = 800, .line = 34, .tracking = -0.02}));
    m_title->setAlignment(Qt::AlignCenter);
    // Two lines at a larger desktop text in a narrow window, never cut.
    m_title->setWordWrap(true);
    headerColumn->addWidget(m_title);
    auto *headerSlide = new SlideUp(header);
    m_slides << std::pair{headerSlide, 1100};
    layout->addWidget(headerSlide);
    layout->addSpacing(10);

    m_stage = new CelebrationStage(this, m_inputs);
    layout->addWidget(m_stage, 0, Qt::AlignHCenter);
    layout->addSpacing(10);

    m_pill = new StreakPill(this, m_inputs.data.streakBefore, m_inputs.data.streakAfter);
    auto *pillSlide = new SlideUp(m_pill);
    m_slides << std::pair{pillSlide, 1300};
    layout->addWidget(pillSlide, 0, Qt::AlignHCenter);

    if (m_inputs.packets) {
        layout->addSpacing(14);
        const Cosmetic cap = m_inputs.packet.cosmetic;
        m_packet = new SeedPacketCard(
            m_inputs.packet, m_inputs.pet, m_inputs.opened, m_inputs.equipped == cap.id,
            [this] {
                if (const auto opened = m_inputs.onOpened)
                    opened();
            },
            [this, cap] {
                if (const auto equip = m_inputs.onEquip)
                    equip(cap);
            });
        auto *packetSlide = new SlideUp(m_packet);
        m_slides << std::pair{packetSlide, 1500};
        layout->addWidget(packetSlide);
    }

    layout->addSpacing(24);
    auto *buttons = new QWidget;
    auto *buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(6);
    auto *reports = new TintButton(QStringLiteral("See my reports"), reportsLook());
    // A text button: no fill, the label in the garden's violet.
    auto *today = new TintButton(QStringLiteral("Back to my garden"), backLook());
    connect(&theme(), &Theme::changed, this, [reports, today] {
        reports->setLook(reportsLook());
        today->setLook(backLook());
    });
    wireButtons(reports, today);
    buttonColumn->addWidget(reports);
    buttonColumn->addWidget(today);
    auto *buttonSlide = new SlideUp(buttons);
    m_slides << std::pair{buttonSlide, 1600};
    layout->addWidget(buttonSlide);
}

void CelebrationView::buildPlain(QWidget *column)
{
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    m_badge = new PopBadge(this, m_inputs.data.queued);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    m_title = new VuvLabel(m_inputs.data.queued ? QStringLiteral("Report saved") : QStringLiteral("Report filed"),
                           vuvText(24, {.weight = 800}));
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    m_line = new VuvLabel(m_inputs.data.filedLine + QStringLiteral(" · %1-day streak").arg(m_inputs.data.streakAfter),
                          vuvText(14));
    m_line->setColorRole(&ColorRoles::onSurfaceVariant);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    layout->addWidget(m_line);
    layout->addSpacing(28);
    auto *reports = new VuvButton(QStringLiteral("See my reports"), VuvButtonVariant::primary, VuvButtonSize::large);
    reports->setExpand(true);
    auto *today = new VuvButton(QStringLiteral("Back to Today"), VuvButtonVariant::ghost, VuvButtonSize::medium);
    wireButtons(reports, today);
    layout->addWidget(reports);
    layout->addSpacing(6);
    layout->addWidget(today);
}

QWidget *CelebrationView::title() const
{
    return m_title;
}

TintButtonLook CelebrationView::reportsLook()
{
    const auto &c = theme().colors();
    return {.fill = c.primary, .foreground = c.onPrimary, .trailing = kArrowGlyph, .height = 54, .fontSize = 16};
}

TintButtonLook CelebrationView::backLook()
{
    const QColor ink = theme().isDark() ? theme().colors().primary : theme().vuv().status(TaskStatus::inProgress).fg;
    return {.fill = Qt::transparent, .foreground = ink, .height = 44, .fontSize = 15, .fontWeight = 700};
}

QRadialGradient CelebrationView::darkBackground(const QSizeF &size)
{
    // Centred at alignment (0, −0.24); the radius is a fraction of the
    // shorter side.
    QRadialGradient g(QPointF(size.width() / 2.0, size.height() / 2.0 * (1 - 0.24)),
                      0.9 * std::min(size.width(), size.height()));
    g.setColorAt(0, QColor(0xFF2C2373));
    g.setColorAt(0.7, theme().colors().surface);
    g.setColorAt(1, theme().colors().surface);
    return g;
}

void CelebrationView::wireButtons(Pressable *reports, Pressable *today)
{
    if (auto *button = qobject_cast<VuvButton *>(today))
        button->setExpand(true);
    // Copies: a call may hand the view new inputs, and with them new actions.
    reports->setOnPressed([this] {
        if (const auto action = m_inputs.onReports)
            action();
    });
    today->setOnPressed([this] {
        if (const auto action = m_inputs.onToday)
            action();
    });
    m_reportsButton = reports;
    m_todayButton = today;
}

void CelebrationView::setInputs(const CelebrationInputs &inputs)
{
    const bool gentleChanged = inputs.gentle != m_inputs.gentle;
    // The look is chosen once; the rest follows the preferences in place.
    const bool garden = m_inputs.garden;
    m_inputs = inputs;
    m_inputs.garden = garden;
    if (m_stage)
        m_stage->setCap(m_inputs.equipped);
    if (m_packet) {
        m_packet->setPet(m_inputs.pet);
        m_packet->setWearing(m_inputs.equipped == m_inputs.packet.cosmetic.id);
    }
    if (gentleChanged && m_started)
        updateReduced();
}

qreal CelebrationView::stageZoomFor(int windowWidth)
{
    const int room = windowWidth - 2 * kGardenSide;
    return std::clamp(qreal(room) / kStage.width(), 0.1, 1.0);
}

qreal CelebrationView::stageZoom() const
{
    return m_stage ? m_stage->zoom() : 1;
}

void CelebrationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitStage();
}

void CelebrationView::fitStage()
{
    if (!m_stage)
        return;
    const QScrollBar *bar = m_scroll ? m_scroll->verticalScrollBar() : nullptr;
    const bool barShown = bar && bar->maximum() > 0 && m_scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    m_stage->setZoom(stageZoomFor(width() - (barShown ? bar->sizeHint().width() : 0)));
}

qreal CelebrationView::ms() const
{
    if (m_reduced)
        return kTimelineMs;
    return std::min(m_clock->currentValue().toReal(), qreal(kTimelineMs));
}

qreal CelebrationView::fade() const
{
    return m_fade->state() == QAbstractAnimation::Stopped && m_fade->currentTime() == 0 && !m_reduced
               ? 1
               : m_fade->currentValue().toReal();
}

void CelebrationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    updateReduced();
    QMetaObject::invokeMethod(this, &CelebrationView::announce, Qt::QueuedConnection);
}

void CelebrationView::updateReduced()
{
    const bool reduced = m_inputs.gentle || Accessibility::instance().reducedMotion();
    const bool moving = m_clock->state() == QAbstractAnimation::Running || m_clock->currentTime() > 0;
    if (reduced == m_reduced && (moving || m_reduced))
        return;
    if (reduced) {
        m_reduced = true;
        m_clock->stop();
        if (m_stage)
            m_stage->setSway(false);
        m_fade->start();
        tick();
    } else if (!m_reduced && !moving) {
        m_clock->start();
    }
    // Lifting the request later does not replay the timeline.
}

void CelebrationView::tick()
{
    const qreal now = ms();
    setProperty("elapsedTotal", m_reduced ? qreal(kTimelineMs) : m_clock->currentValue().toReal());
    if (!m_hapticFired && now >= kHapticMs) {
        m_hapticFired = true;
        Haptics::instance().heavy();
    }
    for (const auto &[slide, start] : std::as_const(m_slides))
        slide->setProgress(m_reduced ? 1 : window(now, start, 500, emphasizedDecelerate()));
    if (m_stage)
        m_stage->tick();
    if (m_pill)
        m_pill->update();
    if (m_badge)
        m_badge->update();
    // The plain look has nothing that loops after the timeline.
    if (!m_inputs.garden && now >= kTimelineMs)
        m_clock->stop();
    // After it only the hearts go on rising: on the ambient ticker, at its
    // frame rate and only while they can be seen, repainting their layer
    // alone. Everything else stands at the timeline's end.
    if (m_inputs.garden && !m_reduced && now >= kTimelineMs && m_stage && !m_afterglow) {
        const qreal total = m_clock->currentValue().toReal();
        m_clock->stop();
        const auto into = qint64(std::fmod(total - kTimelineMs, qreal(kHeartLoopMs)));
        m_afterglow = new AmbientLoop(m_stage->heartLayer(), {.period = std::chrono::milliseconds(kHeartLoopMs),
                                                              .phase = std::chrono::milliseconds(kHeartLoopMs - into)});
        const auto follow = [this] {
            setProperty("elapsedTotal", qreal(kTimelineMs) + m_afterglow->value() * kHeartLoopMs);
        };
        connect(m_afterglow, &AmbientLoop::valueChanged, this, follow);
        follow();
    }
}

void CelebrationView::announce()
{
    const QString text = announcement();
    m_status->setAccessibleName(text);
    QAccessibleEvent event(m_status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString CelebrationView::announcement() const
{
    if (m_inputs.garden)
        return QStringLiteral("Report filed. ") + plural(m_inputs.data.blooms, QStringLiteral("bloom")) +
               QLatin1Char('.');
    return QStringLiteral("Report filed.");
}

QString CelebrationView::mascotLineAt(int index, const QString &firstName)
{
    switch (((index % 4) + 4) % 4) {
    case 0:
        return QStringLiteral("Shabaash") + (firstName.isEmpty() ? QString() : QStringLiteral(", ") + firstName) +
               QLatin1Char('!');
    case 1:
        return QStringLiteral("A new bloom!");
    case 2:
        return QStringLiteral("Chirp chirp!");
    default:
        return QStringLiteral("See you tomorrow!");
    }
}

QString CelebrationView::mascotLine() const
{
    return m_lineIndex < 0 ? QString() : mascotLineAt(m_lineIndex, m_inputs.data.firstName);
}

void CelebrationView::tapMascot()
{
    Haptics::instance().light();
    ++m_lineIndex;
    if (m_stage)
        m_stage->showLine(mascotLine());
}

QWidget *CelebrationView::mascot() const
{
    return m_stage ? m_stage->mascot() : nullptr;
}

QString CelebrationView::titleText() const
{
    return m_title ? m_title->text() : QString();
}

QString CelebrationView::lineText() const
{
    return m_line ? m_line->text() : QString();
}

qreal CelebrationView::window(qreal ms, qreal start, qreal length, const QEasingCurve &curve)
{
    return curve.valueForProgress(std::clamp((ms - start) / length, 0.0, 1.0));
}

qreal CelebrationView::growCurve(qreal x)
{
    if (x <= 0)
        return 0;
    if (x < 0.6)
        return 1.25 * easeOut().valueForProgress(x / 0.6);
    return 1.25 - 0.25 * easeInOut().valueForProgress((x - 0.6) / 0.4);
}

qreal CelebrationView::popCurve(qreal x)
{
    if (x <= 0)
        return 0.2;
    if (x < 0.55)
        return 0.2 + 0.98 * easeOut().valueForProgress(x / 0.55);
    return 1.18 - 0.18 * easeInOut().valueForProgress((x - 0.55) / 0.45);
}

CelebrationView::Hop CelebrationView::hopAt(qreal ms)
{
    if (ms < 600 || ms >= kTimelineMs)
        return {};
    const qreal h = hopCurve().valueForProgress(std::fmod(ms - 600, 900) / 900);
    if (h < 0.15) {
        const qreal k = h / 0.15;
        return {1 + 0.08 * k, 1 - 0.1 * k, 0};
    }
    if (h < 0.45) {
        const qreal k = (h - 0.15) / 0.3;
        return {1.08 - 0.13 * k, 0.9 + 0.16 * k, 26 * k};
    }
    if (h < 0.75) {
        const qreal k = (h - 0.45) / 0.3;
        return {0.95 + 0.11 * k, 1.06 - 0.12 * k, 26 * (1 - k)};
    }
    const qreal k = (h - 0.75) / 0.25;
    return {1.06 - 0.06 * k, 0.94 + 0.06 * k, 0};
}

void CelebrationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    if (!m_inputs.garden) {
        p.fillRect(rect(), c.surface);
        return;
    }
    if (theme().isDark()) {
        p.fillRect(rect(), darkBackground(size()));
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xFFF3F0FF));
        g.setColorAt(0.5, QColor(0xFFE6E1FF));
        g.setColorAt(1, QColor(0xFFD5F2E1));
        p.fillRect(rect(), g);
    }
    if (m_fireflies)
        m_fireflies->setGeometry(rect());
}

} // namespace vuv::employee
