#include "features/employee/garden_art/SpeechBubble.h"

#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/PaintedText.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vuv::employee {

namespace {

constexpr qreal kSpeechBubblePadX = 13;
constexpr qreal kSpeechBubblePadY = 10;
constexpr qreal kLine = 19;
// Room around the perch's canvas for its turn.
constexpr qreal kPerchBleed = 8;

TextStyle bubbleText()
{
    return vuvText(13.5, {.weight = 600, .line = kLine});
}

// The distance from line to line: 19 px at the desktop's normal text, growing
// with its size and never less than the font's own, so lines never touch.
qreal linePitch(const QFont &font)
{
    return std::max(bubbleText().lineHeight(), QFontMetricsF(font).lineSpacing());
}

// Lays `text` out as plain text in lines of at most `width`, a pitch apart,
// each with half the room beyond its glyphs above it. Returns the widest line.
qreal layOut(QTextLayout &layout, qreal width, int *lines = nullptr)
{
    const QFontMetricsF m(layout.font());
    const qreal pitch = linePitch(layout.font());
    const qreal lead = (pitch - (m.ascent() + m.descent())) / 2;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    int index = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine(), ++index) {
        l.setLineWidth(width);
        l.setPosition(QPointF(0, index * pitch + lead));
        widest = std::max(widest, l.naturalTextWidth());
    }
    layout.endLayout();
    if (lines)
        *lines = index;
    return widest;
}

ShadowLevel bubbleShadow()
{
    return {BoxShadow{withAlpha(QColor(0x2A1F7A), 0.35), QPointF(0, 8), 20, -10}};
}

} // namespace

SpeechBubble::SpeechBubble(const QString &text, int maxWidth, QWidget *parent)
    : QWidget(parent), m_text(text), m_maxWidth(maxWidth),
      m_fade(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_fade, &AnimatedValue::finished, this, [this] {
        m_previous.clear();
        updateGeometry();
        adjustSize();
    });
    connect(&theme(), &Theme::changed, this, [this] { ensureShadow(); });
    ensureShadow();
}

void SpeechBubble::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_previous = m_text;
    m_text = text;
    setAccessibleName(text);
    m_fade->jumpTo(0);
    m_fade->animateTo(1, motion::stateMs, linearEasing());
    updateGeometry();
    adjustSize();
    update();
}

void SpeechBubble::setMaxWidth(int maxWidth)
{
    if (maxWidth == m_maxWidth)
        return;
    m_maxWidth = maxWidth;
    updateGeometry();
    adjustSize();
    update();
}

qreal SpeechBubble::crossFade() const
{
    return m_fade->value();
}

QSizeF SpeechBubble::textSize(const QString &text) const
{
    QTextLayout layout(text, bubbleText().font());
    int lines = 0;
    const qreal widest = layOut(layout, m_maxWidth - 2 * kSpeechBubblePadX, &lines);
    return {std::ceil(widest), std::max(1, lines) * linePitch(layout.font())};
}

QSize SpeechBubble::sizeHint() const
{
    // While the texts cross-fade the bubble holds room for both.
    QSizeF text = textSize(m_text);
    if (!m_previous.isEmpty())
        text = text.expandedTo(textSize(m_previous));
    return QSize(int(std::ceil(text.width() + 2 * kSpeechBubblePadX)),
                 int(std::ceil(text.height() + 2 * kSpeechBubblePadY)));
}

bool SpeechBubble::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        ensureShadow();
    return handled;
}

void SpeechBubble::ensureShadow()
{
    // The shadow falls beyond the bubble, so a sibling underneath paints it.
    if (!parentWidget())
        return;
    if (!m_shadow)
        m_shadow = new Outset(this);
    if (theme().isDark())
        m_shadow->setShadows({}, kCorners);
    else
        m_shadow->setShadows({Outset::Layer{bubbleShadow(), 1}}, kCorners);
}

void SpeechBubble::paintText(QPainter &p, const QString &text, qreal opacity) const
{
    if (opacity <= 0 || text.isEmpty())
        return;
    QTextLayout layout(text, bubbleText().font());
    layOut(layout, m_maxWidth - 2 * kSpeechBubblePadX);
    p.save();
    p.setOpacity(opacity);
    p.setPen(theme().colors().onSurface);
    drawReportedLayout(
        p, layout, QPointF(kSpeechBubblePadX, kSpeechBubblePadY),
        QRectF(rect()).adjusted(kSpeechBubblePadX, kSpeechBubblePadY, -kSpeechBubblePadX, -kSpeechBubblePadY));
    p.restore();
}

void SpeechBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const auto paint = [this](QPainter &q) {
        const ColorRoles &c = theme().colors();
        q.fillPath(roundedPath(QRectF(rect()), kCorners), c.isDark() ? c.surfaceContainerHigh : QColor(Qt::white));
        const qreal t = m_fade->value();
        paintText(q, m_previous, 1 - t);
        paintText(q, m_text, t);
    };
    // The mascot's "z" marks and the fireflies pass over the bubble on every
    // frame: its text is laid out once, not on each of them. A cross-fade is
    // over in a moment and painted as it goes.
    if (m_fade->isRunning()) {
        paint(p);
        return;
    }
    const ColorRoles &c = theme().colors();
    m_still.draw(p, size(),
                 m_text + QLatin1Char('|') + m_previous + QLatin1Char('|') +
                     QString::number((c.isDark() ? c.surfaceContainerHigh : QColor(Qt::white)).rgba()) +
                     QLatin1Char('|') + QString::number(c.onSurface.rgba()) + QLatin1Char('|') +
                     QString::number(m_fade->value()),
                 paint);
}

// --- Perch ------------------------------------------------------------------

Perch::Perch(int width, QWidget *parent) : ArtWidget(QSize(width, 8), QMargins(4, 8, 4, 8), parent)
{
    markDecorative(this);
}

void Perch::paintCanvas(QPainter &p)
{
    // The mascot's frames repaint across it: painted once, then copied.
    const bool dark = theme().isDark();
    const qreal width = canvasSize().width();
    const QPixmap still = cachedArt(QStringLiteral("vuv-perch|%1|%2").arg(width).arg(dark ? 1 : 0),
                                    QSizeF(canvasSize()), kPerchBleed, targetPixelRatio(p), [&](QPainter &q) {
                                        const ArtBox bar{0, 0, width, 8, Corners(4), -4, Ink::perch};
                                        paintArt(q, std::span(&bar, 1), dark);
                                    });
    drawArtPixmap(p, still, kPerchBleed);
}

} // namespace vuv::employee
