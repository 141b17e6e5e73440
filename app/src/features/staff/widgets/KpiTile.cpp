/*
 * Lays out and paints a dashboard tile whose figure is a child KpiCount, while the background,
 * label, icon, bar and caption are painted by the tile itself. setParams() is the one way in for
 * data: it passes format, style and value to the child, sets the bar going and lays the tile out
 * again. Three animated values drive the look: hover moves the box and fades the shadow, focus
 * fades the ring, and the bar has its own. The shadow and ring are handed to an Outset, not
 * painted in paintEvent. The vertical sums in heightForWidth(), place() and paintEvent() describe
 * the same layout and must change together.
 */
#include "features/staff/widgets/KpiTile.h"

#include "features/staff/widgets/KpiCount.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr int padding = 18;
constexpr int iconBox = 32;
constexpr qreal iconRadius = 10;
constexpr qreal iconGlyph = 19;
constexpr int figureGap = 12;
constexpr int figureLine = 36;
constexpr int barGap = 10;
constexpr int barHeight = 6;
constexpr int captionGap = 8;
constexpr int captionLine = 16;
constexpr qreal textOpacity = 0.85;
// The hovered tile's shadow: #2A1F7A at 20 %, 12 down, blur 28, spread −10.
constexpr QRgb shadowColor = 0x332A1F7A;

TextStyle kpiLabelStyle()
{
    return vuvText(12.5, {.weight = 700});
}

TextStyle kpiCaptionStyle()
{
    return vuvText(12, {.line = captionLine});
}

// The figure's and the caption's bands: their designed lines, grown with a
// larger desktop text so that the figure never paints past its band.
qreal captionBand()
{
    return std::ceil(kpiCaptionStyle().lineHeight());
}

TextStyle figureStyle(bool hero)
{
    TextStyle style =
        vuvText(hero ? 24 : 30, {.weight = 800, .line = figureLine, .tracking = -0.02, .tabularFigures = true});
    // Other tiles leave the colour unset, so KpiCount takes the theme's onSurface each time it
    // paints.
    if (hero)
        style.color = QColor(Qt::white);
    return style;
}

qreal figureBand(bool hero)
{
    return std::ceil(figureStyle(hero).lineHeight());
}

qreal clampedShare(const std::optional<qreal> &progress)
{
    // A share outside the range is cut to it, so 1.3 fills the bar, and a missing one counts as 0.
    return progress ? std::clamp(*progress, 0.0, 1.0) : 0.0;
}

QEasingCurve easeOutCubic()
{
    return QEasingCurve(QEasingCurve::OutCubic);
}

} // namespace

KpiTile::KpiTile(KpiTileParams params, QWidget *parent)
    : Pressable(parent), m_params(std::move(params)),
      m_count(new KpiCount(m_params.value, m_params.format, figureStyle(m_params.hero), this)),
      m_hover(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump)),
      m_focus(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump)),
      m_bar(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The figure covers part of the tile, so it lets the mouse through for the tile to be hovered
    // and pressed there too.
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hover shifts the box, so the child figure has to be moved along with it, and the shadow and
    // ring redrawn around the new place.
    connect(m_hover, &AnimatedValue::valueChanged, this, [this] {
        place();
        updateOutset();
    });
    connect(m_focus, &AnimatedValue::valueChanged, this, [this] { updateOutset(); });
    // The label, figure and caption heights come from text styles, so a theme change can alter the
    // tile's height as well as its colours.
    connect(&theme(), &Theme::changed, this, [this] {
        m_count->setTextStyle(figureStyle(m_params.hero));
        updateGeometry();
        place();
        updateOutset();
        update();
    });
    connect(this, &Pressable::interactionChanged, this, &KpiTile::updateOutset);
    // Finishes the setup on the same path as later data. The argument is a copy, so moving it back
    // into m_params is sound, and the bar stays at 0 because it has not been started yet.
    setParams(m_params);
}

void KpiTile::setParams(KpiTileParams params)
{
    m_params = std::move(params);
    setOnPressed(m_params.onTap);
    // The format and value must reach the figure before the accessible name is built, since
    // finalText() uses both.
    m_count->setFormat(m_params.format);
    m_count->setTextStyle(figureStyle(m_params.hero));
    m_count->setValue(m_params.value);
    // The figure is the tile's news: a reader says it with the label.
    setAccessibleName(m_params.label + QStringLiteral(", ") + m_count->finalText());
    setAccessibleDescription(m_params.caption);
    // Before the first showing nothing is animated here: startBar() reads the share from m_params
    // when the tile appears.
    if (m_barStarted)
        m_bar->animateTo(clampedShare(m_params.progress), progressMs, easeOutCubic());
    updateGeometry();
    place();
    updateOutset();
    updateToolTip();
    update();
}

void KpiTile::settle()
{
    m_count->settle();
    // With the bar marked as started, the next show event leaves it where it is.
    m_barStarted = true;
    m_bar->jumpTo(clampedShare(m_params.progress));
}

qreal KpiTile::rise() const
{
    return Accessibility::instance().reducedMotion() ? 0 : m_hover->value() * riseBy;
}

qreal KpiTile::shadowOpacity() const
{
    return theme().isDark() ? 0 : m_hover->value();
}

qreal KpiTile::ringOpacity() const
{
    return m_focus->value();
}

qreal KpiTile::barShare() const
{
    // A tile whose progress was taken away reports 0 even if the animated value is still on its
    // way there.
    return m_params.progress ? std::clamp(m_bar->value(), 0.0, 1.0) : 0;
}

// Beside the icon square: as wide as the tile leaves, and as high as the
// square or the label's two lines, whichever is more.
static qreal labelWidth(int tileWidth)
{
    // The last 8 is the space between label and icon square: a tile 240 wide leaves 240 - 36 - 32
    // - 8 = 164.
    return tileWidth - 2 * padding - iconBox - 8;
}

// Five tiles side by side leave a long month's "September payroll" too
// little room on one line: the label takes a second line before it is cut.
static QString labelLines(const QString &label, int tileWidth)
{
    return TextBlock::clamped(label, kpiLabelStyle(), labelWidth(tileWidth), 2);
}

static int labelBand(const QString &label, int tileWidth)
{
    // The text is cut to two lines before it is measured, so a long label cannot make the band
    // higher than two lines.
    const QString shown = labelLines(label, tileWidth);
    const qreal high = TextBlock::measure(shown, kpiLabelStyle(), labelWidth(tileWidth), true).height();
    return std::max(iconBox, int(std::ceil(high)));
}

QRectF KpiTile::labelRect() const
{
    const QRectF inner = box().adjusted(padding, padding, -padding, -padding);
    return {inner.left(), inner.top(), labelWidth(width()), qreal(labelBand(m_params.label, width()))};
}

QString KpiTile::shownLabel() const
{
    return labelLines(m_params.label, width());
}

QString KpiTile::shownCaption() const
{
    const QRectF inner = box().adjusted(padding, padding, -padding, -padding);
    return TextBlock::elided(m_params.caption, kpiCaptionStyle(), inner.width());
}

QRectF KpiTile::box() const
{
    // The box is 2 px lower than the widget is high. At rest its top is at 2, fully hovered at 0,
    // and its height stays the same, so the rise needs no new layout.
    return QRectF(0, riseBy - rise(), width(), height() - riseBy);
}

QColor KpiTile::textColor() const
{
    return m_params.hero ? QColor(Qt::white) : theme().colors().onSurface;
}

QSize KpiTile::sizeHint() const
{
    return {240, heightForWidth(240)};
}

bool KpiTile::hasHeightForWidth() const
{
    return true;
}

int KpiTile::heightForWidth(int width) const
{
    const int bar = m_params.progress ? barGap + barHeight : 0;
    // With a label no higher than the icon square and the designed line heights this is 2 + 18 +
    // 32 + 12 + 36 + 8 + 16 + 18 = 142, and 158 with a bar.
    return int(riseBy) + padding + labelBand(m_params.label, width) + figureGap + int(figureBand(m_params.hero)) + bar +
           captionGap + int(captionBand()) + padding;
}

QSize KpiTile::minimumSizeHint() const
{
    return {padding * 2 + iconBox + 40, sizeHint().height()};
}

void KpiTile::showEvent(QShowEvent *event)
{
    Pressable::showEvent(event);
    startBar();
}

void KpiTile::startBar()
{
    if (m_barStarted)
        return;
    m_barStarted = true;
    m_bar->animateTo(clampedShare(m_params.progress), progressMs, easeOutCubic());
}

void KpiTile::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    place();
    updateOutset();
    updateToolTip();
}

// Where even two lines leave a label too little room, or one line a caption,
// the tile cuts it with an ellipsis, and the pointer can still read the whole
// of whatever was cut.
void KpiTile::updateToolTip()
{
    QStringList cut;
    if (shownLabel() != m_params.label)
        cut << m_params.label;
    if (shownCaption() != m_params.caption)
        cut << m_params.caption;
    // When nothing was cut the joined text is empty, which also clears a tip left from a narrower
    // width.
    setToolTip(cut.join(u'\n'));
}

void KpiTile::place()
{
    const QRectF b = box();
    // A child widget sits on whole pixels, so the box's top is rounded here while paintEvent uses
    // its fraction during the rise.
    m_count->setGeometry(padding, int(std::round(b.top())) + padding + labelBand(m_params.label, width()) + figureGap,
                         width() - 2 * padding, int(figureBand(m_params.hero)));
}

void KpiTile::interactionUpdated()
{
    m_hover->animateTo(isHovered() ? 1 : 0, motion::stateMs, standardEasing());
    m_focus->animateTo(isFocusShown() ? 1 : 0, motion::stateMs, standardEasing());
}

void KpiTile::updateOutset()
{
    const qreal shadow = shadowOpacity();
    const qreal focus = m_focus->value();
    // Once an outset exists the work goes on even at zero opacity, because the last shadow and
    // ring still have to be taken off it.
    if (shadow <= 0 && focus <= 0 && !hasOutset())
        return; // no underlay needed (yet)
    Outset *o = outset();
    if (!o)
        return;
    QList<Outset::Layer> layers;
    if (shadow > 0)
        layers.append({ShadowLevel{BoxShadow{QColor::fromRgba(shadowColor), QPointF(0, 12), 28, -10}}, shadow});
    o->setBox(box());
    o->setShadows(layers, radius);
    // Outside the edge: on the hero tile's gradient a ring over the edge
    // would be purple on purple.
    const QColor ring = theme().vuv().focusRing();
    // The ring fades by its own alpha: at focus 0.5 it has half the alpha of the theme's ring
    // colour.
    o->setRing(focus > 0 ? std::optional(FocusRing{radius, 2, withAlpha(ring, ring.alphaF() * focus)}) : std::nullopt);
}

void KpiTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QRectF b = box();

    if (m_params.hero) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme().vuv().tokens.brandGradient.forRect(b));
        p.drawRoundedRect(b, radius, radius);
    } else {
        p.setPen(QPen(c.surfaceContainerHigh, 1));
        p.setBrush(theme().cardColor());
        // A 1 px pen is centred on its path, so moving the path in by 0.5 keeps the whole line
        // inside the box, and the radius shrinks by the same amount to keep the outer corner at
        // 20.
        p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

    const QColor text = withAlpha(textColor(), textOpacity);
    const QRectF inner = b.adjusted(padding, padding, -padding, -padding);

    // Top row: label, then the icon square at the right.
    const QRectF icon(inner.right() - iconBox, inner.top(), iconBox, iconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(m_params.iconFill);
    p.drawRoundedRect(icon, iconRadius, iconRadius);
    if (m_params.icon)
        VuvIcon::paint(p, icon, m_params.icon, iconGlyph, m_params.iconColor);
    const QRectF label = labelRect();
    TextBlock::paint(p, label, shownLabel(), kpiLabelStyle(), text, true, Qt::AlignLeft | Qt::AlignVCenter);

    // Skips the band where the child figure paints itself. These are the same gaps that place()
    // uses, so the bar and caption start right below the figure.
    qreal y = inner.top() + label.height() + figureGap + figureBand(m_params.hero);
    if (m_params.progress) {
        y += barGap;
        const QRectF track(inner.left(), y, inner.width(), barHeight);
        p.setBrush(c.surfaceContainerHigh);
        p.drawRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
        const qreal share = barShare();
        // At 0 nothing is drawn over the track, so an empty bar shows no coloured end.
        if (share > 0) {
            p.setBrush(theme().vuv().attendance(AttendanceCode::present).strong);
            p.drawRoundedRect(QRectF(track.left(), y, track.width() * share, barHeight), barHeight / 2.0,
                              barHeight / 2.0);
        }
        y += barHeight;
    }
    y += captionGap;
    TextBlock::paint(p, QRectF(inner.left(), y, inner.width(), captionBand()), shownCaption(), kpiCaptionStyle(), text,
                     false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv::staff
