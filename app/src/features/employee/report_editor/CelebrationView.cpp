/*
 * Builds the celebration page once, in a garden or a plain look, and moves it from a single
 * millisecond clock that starts at the first show. Each tick passes the time to the sliding
 * children and the stage, and asks the pill or the badge to repaint; the pill reads ms() back from
 * the view while painting. Gentle or reduced motion stops the clock, pins ms() at the end of the
 * timeline and fades the finished page in. Members that belong to the look not built stay null, so
 * the shared methods test them before use.
 */
#include "features/employee/report_editor/CelebrationView.h"

#include "features/employee/garden_art/Ambience.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/report_editor/CelebrationStage.h"
#include "features/employee/report_editor/CelebrationTexts.h"
#include "features/employee/report_editor/SeedPacketCard.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/OffsetLayout.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/AmbientLoop.h"
#include "ui/VuvButton.h"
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

constexpr char32_t kArrowGlyph = 0xE5C8;
// Used twice: as the garden's side margin in build() and in the room stageZoomFor() works out.
// Both must agree, or the stage would be scaled for a width it does not have.
constexpr int kGardenSide = 18;
constexpr int kHeartLoopMs = CelebrationStage::kHeartLoopMs;

// The second argument above 1 carries the curve past its end value before it settles, so hopAt()
// can see a progress slightly over 1.
QEasingCurve hopCurve()
{
    return cubicEasing(0.3, 1.4, 0.5, 1.0);
}
QEasingCurve easeInOut()
{
    return cubicEasing(0.42, 0.0, 0.58, 1.0);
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
    // Takes a progress of 0 to 1: at 0.5 the child is half opaque and 12 px below its place. At 1
    // the effect is switched off, so the child is painted directly instead of through an offscreen
    // picture.
    void setProgress(qreal w)
    {
        m_effect->setOpacity(std::clamp(w, 0.0, 1.0));
        m_effect->setEnabled(w < 1);
        m_layout->setOffset(QPointF(0, 24 * (1 - w)));
    }
    // A disabled effect still holds its last opacity, which no longer applies to what is drawn,
    // hence the 1.
    qreal opacity() const { return m_effect->isEnabled() ? m_effect->opacity() : 1; }

private:
    OffsetLayout *m_layout;
    QGraphicsOpacityEffect *m_effect;
};

CelebrationView::CelebrationView(const CelebrationInputs &inputs, QWidget *parent)
    : QWidget(parent), m_inputs(inputs), m_clock(new QVariantAnimation(this)), m_fade(new QVariantAnimation(this))
{
    // One clock for the timeline and the loops that go on after it: the
    // elapsed milliseconds since the page started.
    m_clock->setStartValue(0.0);
    // End value and duration are the same number under the default linear easing, so after 1500 ms
    // the value reads 1500. The start and end must both be qreal, as the animation interpolates
    // between values of one type.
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
    // One pixel large and in no layout, so it takes no room on the page. It is there to hold the
    // accessible name that announce() changes.
    m_status = new QWidget(this);
    m_status->setFixedSize(1, 1);
    m_status->setAccessibleDescription(QStringLiteral("status"));
    build();
    connect(&Accessibility::instance(), &Accessibility::reducedMotionChanged, this, [this] { updateReduced(); });
    followTheme(this);
}

void CelebrationView::build()
{
    // Decided by the theme at the time of building; in the plain look and in the light theme
    // m_fireflies stays null.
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
    // Off until a reduced page starts m_fade, so a page with full motion is never drawn through
    // this effect.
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
    // The equal stretches above and below centre the column while there is spare height, and give
    // way to nothing once the page has to scroll.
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

// Stacks the page from top to bottom and notes for each sliding part its start in milliseconds. A
// slide takes 500 ms, so the last one, started at 1600, is in place at 2100. A start later than
// 2800 would never finish, because ms() stops at 3300. The column must already have its
// QVBoxLayout, since the cast is unchecked.
void CelebrationView::buildGarden(QWidget *column)
{
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    headerColumn->addWidget(filedPill(m_inputs.data.queued, m_inputs.data.filedLine));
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

    m_pill = streakPill(this, m_inputs.data.streakBefore, m_inputs.data.streakAfter);
    auto *pillSlide = new SlideUp(m_pill);
    m_slides << std::pair{pillSlide, 1300};
    layout->addWidget(pillSlide, 0, Qt::AlignHCenter);

    if (m_inputs.packets) {
        layout->addSpacing(14);
        // Copied so that the equip action below hands over the cosmetic this card was built with,
        // even after setInputs() has replaced m_inputs.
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
    // A look holds colours already picked from the theme, so both have to be worked out again when
    // the theme changes.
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

// Creates no stage, pill, packet or slides: only the badge is animated here, and tick() can stop
// the clock for good at the end of the timeline.
void CelebrationView::buildPlain(QWidget *column)
{
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    m_badge = popBadge(this, m_inputs.data.queued);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    m_title = new VuvLabel(m_inputs.data.queued ? QStringLiteral("Report saved") : QStringLiteral("Report filed"),
                           vuvText(24, {.weight = 800}));
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    // The arg() call applies to the literal alone, before the two are joined, so a percent sign in
    // the filed line is left as it is.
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

// The centre lies at 0.38 of the height. A 400 by 800 page gets its centre at (200, 304) and a
// radius of 360, and reaches the plain surface colour 252 px out; from there on everything is that
// colour.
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

// Swaps the inputs whole, then passes on only what the stage and the packet card can change in
// place. Title, line and streak keep what they were built with.
void CelebrationView::setInputs(const CelebrationInputs &inputs)
{
    // Compared before m_inputs is overwritten, otherwise the change could not be seen any more.
    const bool gentleChanged = inputs.gentle != m_inputs.gentle;
    // The look is chosen once; the rest follows the preferences in place.
    const bool garden = m_inputs.garden;
    m_inputs = inputs;
    m_inputs.garden = garden;
    if (m_stage)
        m_stage->setCap(m_inputs.equipped);
    if (m_packet) {
        m_packet->setPet(m_inputs.pet);
        // An empty optional equals no id, so with nothing equipped the card shows its cap as not
        // worn.
        m_packet->setWearing(m_inputs.equipped == m_inputs.packet.cosmetic.id);
    }
    // Before the first show there is nothing to switch: showEvent() reads the preference itself.
    if (gentleChanged && m_started)
        updateReduced();
}

// A window 396 wide leaves a room of 360, divided by the stage's own width. The stage is never
// enlarged, and the floor of 0.1 keeps the zoom positive even at width 0, where the room is -36.
qreal CelebrationView::stageZoomFor(int windowWidth)
{
    const int room = windowWidth - 2 * kGardenSide;
    return std::clamp(qreal(room) / CelebrationStage::kSize.width(), 0.1, 1.0);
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

// Runs on a resize and whenever the scroll range changes. A maximum above 0 means the content is
// taller than the viewport, so the bar's width is taken off before the zoom is worked out.
void CelebrationView::fitStage()
{
    if (!m_stage)
        return;
    const QScrollBar *bar = m_scroll ? m_scroll->verticalScrollBar() : nullptr;
    const bool barShown = bar && bar->maximum() > 0 && m_scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    m_stage->setZoom(stageZoomFor(width() - (barShown ? bar->sizeHint().width() : 0)));
}

// Capped, so whatever draws by it rests at the final frame while the raw clock value may run on
// past 3300.
qreal CelebrationView::ms() const
{
    if (m_reduced)
        return kTimelineMs;
    return std::min(m_clock->currentValue().toReal(), qreal(kTimelineMs));
}

// Until the page is reduced m_fade has not run and its value would read 0, although the content is
// fully visible; that case answers 1.
qreal CelebrationView::fade() const
{
    return m_fade->state() == QAbstractAnimation::Stopped && m_fade->currentTime() == 0 && !m_reduced
               ? 1
               : m_fade->currentValue().toReal();
}

void CelebrationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the page again neither replays the timeline nor repeats the announcement.
    if (m_started)
        return;
    m_started = true;
    updateReduced();
    QMetaObject::invokeMethod(this, &CelebrationView::announce, Qt::QueuedConnection);
}

// Moves one way only: not started to running, or either of these to reduced. A request arriving
// midway jumps to the finished page and fades it in.
void CelebrationView::updateReduced()
{
    const bool reduced = m_inputs.gentle || Accessibility::instance().reducedMotion();
    // A stopped clock keeps its current time, so a timeline that has run out still counts as
    // moving and is not started again.
    const bool moving = m_clock->state() == QAbstractAnimation::Running || m_clock->currentTime() > 0;
    if (reduced == m_reduced && (moving || m_reduced))
        return;
    if (reduced) {
        m_reduced = true;
        m_clock->stop();
        if (m_stage)
            m_stage->setSway(false);
        m_fade->start();
        // The stopped clock sends no more values, so the finished state has to be pushed to the
        // children by hand.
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
    // Ticks seldom land on exactly 900, so the test is for reaching it and the flag keeps it to
    // one pulse. A reduced page is at 3300 from its first tick and pulses at once.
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
        // How far the clock has run past the timeline, within one heart loop: a last tick at 3312
        // gives 12. The loop's phase is set from it so that the hearts carry on rather than start
        // over.
        const auto into = qint64(std::fmod(total - kTimelineMs, qreal(kHeartLoopMs)));
        m_afterglow = new AmbientLoop(m_stage->heartLayer(), {.period = std::chrono::milliseconds(kHeartLoopMs),
                                                              .phase = std::chrono::milliseconds(kHeartLoopMs - into)});
        const auto follow = [this] {
            setProperty("elapsedTotal", qreal(kTimelineMs) + m_afterglow->value() * kHeartLoopMs);
        };
        connect(m_afterglow, &AmbientLoop::valueChanged, this, follow);
        // Called once directly, so the property is right before the loop sends its first value.
        follow();
    }
}

void CelebrationView::announce()
{
    const QString text = announcement();
    m_status->setAccessibleName(text);
    // Setting the name and sending the event go together: the name must be in place when a screen
    // reader asks for it.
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

// Turns a stretch of the timeline into curve progress: at 1550 ms a window from 1300 lasting 500
// is halfway. Only the input is clamped; a springy curve can still return more than 1, so
// opacities need their own clamp. The length must not be 0.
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

// Starts at 0.2 rather than nothing, peaks at 1.18 at x = 0.55 and eases back to 1. The 0.98 is
// the distance from 0.2 to that peak.
qreal CelebrationView::popCurve(qreal x)
{
    if (x <= 0)
        return 0.2;
    if (x < 0.55)
        return 0.2 + 0.98 * easeOut().valueForProgress(x / 0.55);
    return 1.18 - 0.18 * easeInOut().valueForProgress((x - 0.55) / 0.45);
}

// Three hops of 900 ms fill the time from 600 to 3300; outside it the shape is at rest. Each phase
// begins with the scales and lift the one before ended on, so a changed number must be changed in
// the next phase too.
CelebrationView::Hop CelebrationView::hopAt(qreal ms)
{
    if (ms < 600 || ms >= kTimelineMs)
        return {};
    const qreal h = hopCurve().valueForProgress(std::fmod(ms - 600, 900) / 900);
    if (h < 0.15) {
        const qreal k = h / 0.15;
        return {1 + 0.08 * k, 1 - 0.1 * k, 0};
    }
    // Rises from the squash while stretching: at h = 0.3, k is 0.5, which gives scales of 1.015
    // and 0.98 and a lift of 13.
    if (h < 0.45) {
        const qreal k = (h - 0.15) / 0.3;
        return {1.08 - 0.13 * k, 0.9 + 0.16 * k, 26 * k};
    }
    if (h < 0.75) {
        const qreal k = (h - 0.45) / 0.3;
        return {0.95 + 0.11 * k, 1.06 - 0.12 * k, 26 * (1 - k)};
    }
    // Lands and returns to normal size. Where the curve overshoots, k goes a little over 1 and the
    // width dips just under its normal size before the hop ends.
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
    // Keeps the fireflies as large as the view. Setting an unchanged rectangle does nothing, so
    // this causes no endless repainting.
    if (m_fireflies)
        m_fireflies->setGeometry(rect());
}

} // namespace vuv::employee
