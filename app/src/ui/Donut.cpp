/*
 * Draws weighted segments as a ring with text in its centre and plays an entrance the first time
 * it is shown. The setters store their value, and those that change the look ask for a repaint;
 * paintEvent then works out the arcs and the entrance's opacity and scale afresh from the stored
 * state.
 */
#include "ui/Donut.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/ProgressRing.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vuv {
namespace {

// Negative, infinite and NaN values count as zero, so that one of them cannot spoil the total and
// with it every sweep.
qreal usable(qreal value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

// Fades in with a slight overshoot of the scale before it settles.
QEasingCurve entranceCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The first control point lies at 1.4, which lifts the curve above 1 on the way: about 1.025
    // at the middle of the segment.
    curve.addCubicBezierSegment(QPointF(0.3, 1.4), QPointF(0.5, 1.0), QPointF(1, 1));
    return curve;
}

constexpr int kEntranceMs = 600;

} // namespace

QList<DonutArc> donutArcs(const QList<DonutSegment> &segments)
{
    qreal total = 0;
    for (const DonutSegment &s : segments)
        total += usable(s.value);
    QList<DonutArc> arcs;
    if (total <= 0)
        return arcs;
    const qreal gap = segments.size() >= 2 ? kDonutGapDegrees : 0;
    // Twelve o'clock, as angles run clockwise from three. Values 3 and 1 give sweeps of 270 and 90
    // degrees, so the second arc starts at 180.
    qreal start = -90;
    for (const DonutSegment &s : segments) {
        const qreal sweep = usable(s.value) / total * 360.0;
        if (sweep <= 0)
            continue;
        // A segment narrower than the gap stays in the list with a sweep of 0, which paintEvent
        // skips. The next start still moves on by the full sweep, so the gap lies at the end of
        // each arc.
        arcs.append({start, std::max<qreal>(0, sweep - gap), s.color});
        start += sweep;
    }
    return arcs;
}

DonutEntrance donutEntrance(qreal t)
{
    // Only the opacity is clamped. The scale follows the overshoot: at t = 1.025 it is 1.002 while
    // the opacity stays 1.
    return {std::clamp<qreal>(t, 0, 1), 0.92 + 0.08 * t};
}

Donut::Donut(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedSize(m_size, m_size);
    m_entrance = new AnimatedValue(this);
    connect(m_entrance, &AnimatedValue::finished, this, &Donut::entranceFinished);
}

qreal Donut::entranceProgress() const
{
    return m_entrance->value();
}

void Donut::setSegments(const QList<DonutSegment> &segments)
{
    m_segments = segments;
    update();
}

void Donut::setCenterText(const QString &text)
{
    m_centerText = text;
    update();
}

void Donut::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Donut::setChartSize(int size)
{
    m_size = size;
    setFixedSize(size, size);
    update();
}

void Donut::setRingWidth(qreal width)
{
    m_ringWidth = width;
    update();
}

void Donut::setEntranceAnimated(bool animated)
{
    // Read at the first show only; a later change has no effect.
    m_animated = animated;
}

void Donut::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_entered)
        return;
    // Set before the entrance starts and never reset, so hiding and showing the chart again does
    // not replay it.
    m_entered = true;
    if (m_animated)
        m_entrance->animateTo(1, kEntranceMs, entranceCurve());
    else
        m_entrance->jumpTo(1);
}

void Donut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QRectF square(0, 0, m_size, m_size);
    const DonutEntrance look = donutEntrance(entranceProgress());
    p.setOpacity(look.opacity);
    scaleAbout(p, square.center(), look.scale);

    // The pen lies half on each side of its path, so half its width as inset keeps the ring's
    // outer edge inside the square.
    const qreal inset = m_ringWidth / 2;
    const QRectF ring = square.adjusted(inset, inset, -inset, -inset);
    const QList<DonutArc> arcs = donutArcs(m_segments);
    // Flat caps end exactly at the arc's angles; round or square ones would reach into the gaps.
    QPen pen(c.surfaceContainerHighest, m_ringWidth, Qt::SolidLine, Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    // Without any usable value the whole ring is drawn in the neutral surface colour.
    if (arcs.isEmpty()) {
        p.setPen(pen);
        p.drawEllipse(ring);
    }
    for (const DonutArc &arc : arcs) {
        if (arc.sweepDegrees <= 0)
            continue;
        // QPainter counts angles anticlockwise; ours run clockwise from three o'clock.
        QPainterPath path;
        path.arcMoveTo(ring, -arc.startDegrees);
        path.arcTo(ring, -arc.startDegrees, -arc.sweepDegrees);
        pen.setColor(arc.color);
        p.setPen(pen);
        p.drawPath(path);
    }

    paintRingCentre(p, square.marginsRemoved(QMarginsF(m_ringWidth, m_ringWidth, m_ringWidth, m_ringWidth)),
                    m_centerText, vuvText(26, {.weight = 800, .tabularFigures = true}), m_caption, vuvText(11));
}

} // namespace vuv
