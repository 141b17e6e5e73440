/*
 * Draws percentage bars over dashed guides, with an optional row of labels below, and lets the
 * bars rise one after another on first show. The free functions hold the rules for height, colour,
 * tooltip and timing; the widget adds layout and state. m_rise carries elapsed milliseconds, which
 * growth() turns into a fraction for each bar until m_risen is set. barRect() supplies the
 * geometry for painting and tooltips, while barAt() finds the bar under the pointer from the same
 * width and spacing.
 */
#include "ui/DailyBarChart.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/VuvLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace vuv {
namespace barchart {

// `t` is the grown fraction, 0 to 1: a value of 50 on a 120 px plot is 30 px high at t = 0.5. An
// off day ignores `t`, and a value of 0 still shows kMinBar. Values above 100 are not capped here.
qreal barHeight(const BarDatum &bar, qreal plotHeight, qreal t)
{
    if (!bar.value)
        return kOffBar;
    return std::max(kMinBar, *bar.value / 100.0 * plotHeight * t);
}

// The order of the tests matters: a day without a value stays grey even when highlighted, and a
// highlight wins over the high threshold.
QColor barColor(const BarDatum &bar, const ColorRoles &scheme, const VuvColors &vuv)
{
    if (!bar.value)
        return scheme.surfaceContainerHigh;
    if (bar.highlight)
        return vuv.accent();
    if (*bar.value >= kHighThreshold)
        return scheme.primary;
    // Light: an opaque lavender of its own; dark: primary at 55 %.
    return scheme.isDark() ? withAlpha(scheme.primary, 0.55) : QColor::fromRgb(0xA3, 0x98, 0xFA);
}

QString barTooltip(const BarDatum &bar)
{
    if (!bar.value)
        return bar.label + QStringLiteral(" · off");
    // std::round takes halves away from zero: 87.5 → 88. Formatted as a real
    // so that no value, however large, goes through an integer conversion.
    const double rounded = std::round(*bar.value);
    // std::round(-0.3) is negative zero, which would print with a minus sign; the comparison
    // replaces it with plain zero.
    return bar.label + QStringLiteral(" · ") + QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0) + u'%';
}

qreal barGrowth(int index, qreal elapsedMs)
{
    // Each bar starts kStaggerMs after the one before it, so its own clock is negative while it
    // waits.
    const qreal local = elapsedMs - qreal(kStaggerMs) * index;
    if (local <= 0)
        return 0;
    if (local >= kRiseMs)
        return 1;
    static const QEasingCurve curve = emphasizedDecelerate();
    return curve.valueForProgress(local / kRiseMs);
}

int riseDuration(int count)
{
    // The last bar starts after count - 1 staggers and then needs kRiseMs, which is exactly when
    // barGrowth() returns 1 for it.
    return count <= 0 ? 0 : kRiseMs + kStaggerMs * (count - 1);
}

} // namespace barchart

using namespace barchart;

namespace {

// The "100%" label stands 6 px above the plot, so the plot starts that far down.
constexpr qreal kTopRoom = 6;
constexpr qreal kAxisGap = 8;

TextStyle axisStyle()
{
    return vuvText(11, {.tabularFigures = true});
}

} // namespace

DailyBarChart::DailyBarChart(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_rise = new AnimatedValue(this);
    connect(m_rise, &AnimatedValue::finished, this, [this] {
        // Bars that arrive later stand at full height.
        m_risen = true;
        update();
        emit riseFinished();
    });
}

// The size hints don't depend on the number of bars, so a repaint is enough.
void DailyBarChart::setBars(const QList<BarDatum> &bars)
{
    m_bars = bars;
    update();
}

void DailyBarChart::setPlotHeight(int height)
{
    m_plotHeight = height;
    updateGeometry();
    update();
}

void DailyBarChart::setAxisLabels(const QStringList &labels)
{
    m_axisLabels = labels;
    updateGeometry();
    update();
}

// Read only in the first showEvent(), so a call after that has no effect.
void DailyBarChart::setEntranceAnimated(bool animated)
{
    m_animated = animated;
}

QSize DailyBarChart::sizeHint() const
{
    const qreal labels = m_axisLabels.isEmpty() ? 0 : kAxisGap + axisStyle().lineHeight();
    return {int(indent()) + 300, int(std::ceil(kTopRoom + m_plotHeight + labels))};
}

QSize DailyBarChart::minimumSizeHint() const
{
    return {int(indent()) + 60, sizeHint().height()};
}

void DailyBarChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The entrance runs once; hiding and showing the chart again does not replay it.
    if (m_entered)
        return;
    m_entered = true;
    const int total = riseDuration(int(m_bars.size()));
    // Target and duration are the same number and the curve is linear, so the animated value
    // equals the elapsed milliseconds. Easing is applied per bar in barGrowth(); a curve here
    // would distort the stagger.
    if (m_animated && total > 0)
        m_rise->animateTo(total, total, QEasingCurve(QEasingCurve::Linear));
    else
        m_rise->jumpTo(total);
}

qreal DailyBarChart::growth(int index) const
{
    return m_risen ? 1.0 : barGrowth(index, m_rise->value());
}

qreal DailyBarChart::indent() const
{
    // The label grows by what the text's scale adds to its width; the gap
    // after it stays as designed.
    const qreal label = TextBlock::measure(QStringLiteral("100%"), axisStyle(), 1e6, false).width();
    // A label measuring 30 px at text scale 1.25 would be 24 px unscaled, so the indent grows by
    // 6. At scale 1 it stays kIndent.
    return std::max(kIndent, std::ceil(kIndent + label - label / textScale()));
}

qreal DailyBarChart::barWidth() const
{
    const qsizetype n = m_bars.size();
    if (n == 0)
        return 0;
    // With 300 px right of the indent, 5 px spacing and 10 bars, each is (300 - 45) / 10 = 25.5 px
    // wide. When the gaps alone need more than the room, the width is 0 rather than negative.
    return std::max<qreal>(0, (width() - indent() - kBarSpacing * qreal(n - 1)) / qreal(n));
}

QRectF DailyBarChart::barRect(int index) const
{
    if (index < 0 || index >= m_bars.size())
        return {};
    const qreal w = barWidth();
    const qreal h = barHeight(m_bars[index], m_plotHeight, growth(index));
    const qreal bottom = kTopRoom + m_plotHeight;
    // The bottom edge is fixed and the top moves, so bars grow upwards.
    return {indent() + index * (w + kBarSpacing), bottom - h, w, h};
}

int DailyBarChart::barAt(const QPointF &pos) const
{
    const qreal w = barWidth();
    // The full plot height counts as a hit, so a short bar can be found from above it. Zero width
    // covers both an empty chart and one too narrow for bars.
    if (w <= 0 || pos.x() < indent() || pos.y() < kTopRoom || pos.y() > kTopRoom + m_plotHeight)
        return -1;
    const qreal x = pos.x() - indent();
    const int index = int(x / (w + kBarSpacing));
    // With 25.5 px bars and 5 px gaps, x = 28 gives index 0 with 28 px left over, which is in the
    // gap; x = 31 gives index 1.
    if (index >= m_bars.size() || x - index * (w + kBarSpacing) > w)
        return -1;
    return index;
}

bool DailyBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = barAt(help->pos());
        if (index < 0) {
            // Moving onto a gap has to take down the tip of the bar just left.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Labels may come from the server: escaped so they never render as markup.
        const QString html =
            QStringLiteral("<p style='white-space:pre'>%1</p>").arg(barTooltip(m_bars[index]).toHtmlEscaped());
        QToolTip::showText(help->globalPos(), html, this, barRect(index).toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

void DailyBarChart::paintEvent(QPaintEvent *)
{
    //   "100%" ┐ 6 px above the plot
    //   ───────┼ - - - - - - - - -   100 % guide at y = 0.5
    //   "50%"  │ - - - - - - - - -   50 % guide at half the height
    //          │  ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌    bars, 5 px apart, on the bottom
    //   ←34 px→   labels spread under the plot, 8 px below
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const auto &vuv = theme().vuv();
    const qreal top = kTopRoom;
    const qreal right = width();

    QPen dash(c.outlineVariant, 1);
    dash.setDashPattern({4, 4});
    dash.setCapStyle(Qt::FlatCap);
    p.setPen(dash);
    // The half pixel centres the 1 px pen on a pixel row, which keeps the antialiased line crisp.
    p.drawLine(QPointF(indent(), top + 0.5), QPointF(right, top + 0.5));
    dash.setColor(c.surfaceContainerHigh);
    p.setPen(dash);
    p.drawLine(QPointF(indent(), top + m_plotHeight / 2.0), QPointF(right, top + m_plotHeight / 2.0));

    const TextStyle axis = axisStyle();
    const qreal axisLine = axis.lineHeight();
    TextBlock::paint(p, QRectF(0, top - 6, indent(), axisLine), QStringLiteral("100%"), axis, c.onSurfaceVariant, false,
                     Qt::AlignLeft | Qt::AlignTop);
    TextBlock::paint(p, QRectF(0, top + m_plotHeight / 2.0 - 6, indent(), axisLine), QStringLiteral("50%"), axis,
                     c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignTop);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_bars.size(); ++i) {
        p.setBrush(barColor(m_bars[i], c, vuv));
        p.drawPath(roundedPath(barRect(i), Corners(5, 5, 2, 2)));
    }

    if (m_axisLabels.isEmpty())
        return;
    // Equal space between the labels: the first starts at the indent, the last ends at the right edge.
    const qreal y = top + m_plotHeight + kAxisGap;
    const qsizetype n = m_axisLabels.size();
    QList<qreal> widths;
    qreal used = 0;
    for (const QString &label : m_axisLabels) {
        widths.append(TextBlock::measure(label, axis, 1e6, false).width());
        used += widths.last();
    }
    // Labels using 90 of 300 px leave 210, so four of them stand 70 px apart. A single label has
    // no gap, and the test avoids dividing by zero.
    const qreal space = n > 1 ? (right - indent() - used) / qreal(n - 1) : 0;
    qreal x = indent();
    for (qsizetype i = 0; i < n; ++i) {
        // The extra pixel gives the text slack against rounding and is left out of the advance, so
        // the last label still ends at the right edge.
        TextBlock::paint(p, QRectF(x, y, widths[i] + 1, axisLine), m_axisLabels[i], axis, c.onSurfaceVariant, false,
                         Qt::AlignLeft | Qt::AlignTop);
        x += widths[i] + space;
    }
}

} // namespace vuv
