#include "features/employee/widgets/TintButton.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vuv::employee {

namespace {
constexpr qreal kTintButtonIconSize = 20;
constexpr qreal kSpinnerSize = 18;
constexpr qreal kSpinnerStroke = 2.5;
constexpr qreal kTintButtonGap = 8;
constexpr qreal kTintButtonPadding = 20;
// Above and below a label that fills the button's height, together.
constexpr qreal kTintButtonTightMargin = 8;
// Above and below a label that makes the button taller, together.
constexpr qreal kTintButtonGrownMargin = 20;

TextStyle tintButtonLabelStyle(const TintButtonLook &look)
{
    return vuvText(look.fontSize, {.weight = look.fontWeight, .color = look.foreground});
}
} // namespace

TintButton::TintButton(const QString &label, const TintButtonLook &look, QWidget *parent)
    : Pressable(parent), m_look(look), m_overlay(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Its height is the look's; only a label with more lines than that height
    // holds (a phone's width at a larger desktop text) makes it taller.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The glow's underlay can be made only once the button has a parent.
    connect(this, &Pressable::interactionChanged, this, &TintButton::updateOutset);
    connect(&theme(), &Theme::changed, this, [this] {
        updateOutset();
        followLines(); // the text may have changed size
        update();
    });
}

void TintButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    followLines();
    updateGeometry();
    update();
}

void TintButton::setLook(const TintButtonLook &look)
{
    m_look = look;
    updateOutset();
    followLines();
    updateGeometry();
    update();
}

void TintButton::setLoading(bool loading)
{
    setBusy(loading);
    m_spin.setRunning(loading);
    update();
}

bool TintButton::glowShown() const
{
    return m_look.glow && !theme().isDark();
}

qreal TintButton::contentWidth(qreal labelWidth) const
{
    qreal width = labelWidth;
    if (isLoading())
        width += kSpinnerSize + kTintButtonGap;
    else if (m_look.leading)
        width += kTintButtonIconSize + kTintButtonGap;
    if (m_look.trailing)
        width += kTintButtonGap + kTintButtonIconSize;
    return width;
}

QSize TintButton::sizeHint() const
{
    const qreal label = TextBlock::measure(text(), tintButtonLabelStyle(m_look), 1e6, false).width();
    return {int(std::ceil(contentWidth(label) + 2 * kTintButtonPadding)), m_look.height};
}

QSize TintButton::minimumSizeHint() const
{
    return {int(std::ceil(contentWidth(0) + 2 * kTintButtonPadding)), m_look.height};
}

bool TintButton::hasHeightForWidth() const
{
    return true;
}

// The size hint keeps the look's height whatever the width: a layout asks it
// before the button has its width, and a height read from a width not yet
// given would make the button taller where its label fits.
int TintButton::heightForWidth(int width) const
{
    const int lines = labelLinesAt(width);
    if (lines <= linesHeldBy(m_look.height))
        return m_look.height;
    const TextStyle style = tintButtonLabelStyle(m_look);
    return std::max(m_look.height, int(std::ceil(lines * style.lineHeight() + kTintButtonGrownMargin)));
}

void TintButton::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    followLines();
}

qreal TintButton::labelRoomAt(int width) const
{
    return std::max<qreal>(0, width - 2 * kTintButtonPadding - contentWidth(0));
}

qreal TintButton::labelRoom() const
{
    return labelRoomAt(width());
}

int TintButton::labelLinesAt(int width) const
{
    const TextStyle style = tintButtonLabelStyle(m_look);
    const qreal room = labelRoomAt(width);
    if (text().isEmpty() || TextBlock::measure(text(), style, 1e6, false).width() <= room)
        return 1;
    return std::max<int>(1, TextBlock::lines(text(), style, room, true).size());
}

int TintButton::linesHeldBy(int height) const
{
    const TextStyle style = tintButtonLabelStyle(m_look);
    return std::max(1, int((height - kTintButtonTightMargin) / style.lineHeight()));
}

int TintButton::shownLines() const
{
    // A label wider than a narrow button takes more lines where the button is
    // tall enough for them; only what still does not fit gives way to "…".
    return std::min(labelLinesAt(width()), linesHeldBy(height()));
}

QString TintButton::shownLabel() const
{
    const TextStyle style = tintButtonLabelStyle(m_look);
    const int lines = shownLines();
    return lines > 1 ? TextBlock::clamped(text(), style, labelRoom(), lines)
                     : TextBlock::elided(text(), style, labelRoom());
}

void TintButton::interactionUpdated()
{
    m_overlay->animateTo(overlayAmount(isPressedDown(), isHovered()), motion::stateMs, standardEasing());
    updateOutset();
}

void TintButton::updateOutset()
{
    Outset *o = outset();
    if (!o)
        return;
    QList<Outset::Layer> layers;
    if (glowShown())
        layers.append({ShadowLevel{BoxShadow{*m_look.glow, QPointF(0, 12), 24, -10}}, 1});
    o->setShadows(layers, m_look.radius);
    o->setRing(isFocusShown() ? std::optional<FocusRing>(FocusRing{m_look.radius, 2, std::nullopt}) : std::nullopt);
}

// ┌──────────────────────────────────────────────┐
// │ pad [ring|leading] 8  label…  8 [trailing] pad │ content centred; the label
// └──────────────────────────────────────────────┘ gives way with an ellipsis
void TintButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QPainterPath shape = roundedPath(box, m_look.radius);
    p.fillPath(shape, m_look.fill);
    if (m_overlay->value() > 0)
        p.fillPath(shape, withAlpha(m_look.foreground, m_overlay->value()));

    const TextStyle style = tintButtonLabelStyle(m_look);
    const qreal room = labelRoom();
    const QString shown = shownLabel();
    const int lines = shownLines();
    const bool twoLines = lines > 1;
    const qreal labelWidth = std::min(room, TextBlock::measure(shown, style, room, twoLines).width());
    qreal x = box.center().x() - contentWidth(labelWidth) / 2;
    const qreal cy = box.center().y();

    if (isLoading()) {
        const qreal inset = kSpinnerStroke / 2;
        const QRectF ring(x + inset, cy - kSpinnerSize / 2 + inset, kSpinnerSize - 2 * inset, kSpinnerSize - 2 * inset);
        const qreal turn = m_spin.value();
        p.setPen(QPen(m_look.foreground, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, int(-turn * 360 * 16), 270 * 16);
        x += kSpinnerSize + kTintButtonGap;
    } else if (m_look.leading) {
        VuvIcon::paint(p, QRectF(x, cy - kTintButtonIconSize / 2, kTintButtonIconSize, kTintButtonIconSize),
                       *m_look.leading, kTintButtonIconSize, m_look.foreground);
        x += kTintButtonIconSize + kTintButtonGap;
    }
    const qreal textHeight = style.lineHeight() * lines;
    TextBlock::paint(p, QRectF(x, cy - textHeight / 2, labelWidth + 1, textHeight), shown, style, m_look.foreground,
                     twoLines, twoLines ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    x += labelWidth;
    if (m_look.trailing)
        VuvIcon::paint(
            p, QRectF(x + kTintButtonGap, cy - kTintButtonIconSize / 2, kTintButtonIconSize, kTintButtonIconSize),
            *m_look.trailing, kTintButtonIconSize, m_look.foreground);
}

} // namespace vuv::employee
