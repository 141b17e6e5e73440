/*
 * Builds one fixed burst of 22 petals and paints it as it stands at a given moment. makePetals()
 * draws five numbers per petal from the seeded generator, and petals() keeps the list for the rest
 * of the run. PetalPainter carries nothing over from frame to frame: paint() works out place, turn
 * and fade from its milliseconds, so moments can be painted in any order.
 */
#include "features/employee/garden/Petals.h"

#include "theme/Paint.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vuv::employee {

namespace {

// Park and Miller's minimal standard generator, seeded with 23.
class MinimalStandard
{
public:
    double next()
    {
        // The state stays between 1 and 2147483646, so the product fits easily in 64 bits. The
        // first step gives 23 * 16807 = 386561.
        m_state = m_state * 16807 % 2147483647;
        return double(m_state - 1) / 2147483646.0;
    }

private:
    qint64 m_state = 23;
};

std::array<Petal, 22> makePetals()
{
    static constexpr std::array<QRgb, 5> colors{0xFFB13B, 0xE9821A, 0x22A060, 0xFFC98A, 0xC2B8FF};
    constexpr double pi = std::numbers::pi;
    MinimalStandard random;
    std::array<Petal, 22> list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The order of the draws is part of the look: adding, dropping or swapping one changes the
        // burst.
        const double r1 = random.next();
        const double r2 = random.next();
        const double r3 = random.next();
        const double r4 = random.next();
        const double r5 = random.next();
        // Every petal leaves upwards, to the left or the right, then falls 70 px.
        const double angle = pi + pi * r1;
        const double distance = 50 + 120 * r2;
        // With r1 and r2 at 0.5 the angle is 1.5 pi, straight up, and the distance 110, so the
        // petal ends at (0, -40). The spin is at most one full turn either way.
        list[i] = Petal{std::cos(angle) * distance,
                        std::sin(angle) * distance + 70,
                        7 + 7 * r3,
                        (r4 - 0.5) * 4 * pi,
                        650 + 200 * r5,
                        QColor(colors[i % colors.size()])};
    }
    return list;
}

// A leaf: rounded at the top-left and bottom-right corners, square at the others.
QPainterPath leaf(double width, double height)
{
    const QRectF box(-width / 2, -height / 2, width, height);
    QPainterPath path;
    path.moveTo(box.left(), box.center().y());
    // Qt counts angles counter-clockwise from three o'clock, so -90 from 180 rounds the top-left
    // corner.
    path.arcTo(box, 180, -90);
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.center().y());
    path.arcTo(box, 0, -90);
    path.lineTo(box.bottomLeft());
    path.closeSubpath();
    return path;
}

} // namespace

const std::array<Petal, 22> &petals()
{
    static const std::array<Petal, 22> list = makePetals();
    return list;
}

double PetalPainter::progress(const Petal &p, double ms)
{
    // A petal with a delay of 700 is at 750 / 1500 = 0.5 when ms is 1450.
    return std::clamp((ms - p.delay) / kFlightMs, 0.0, 1.0);
}

double PetalPainter::opacity(double progress)
{
    return progress < 0.75 ? 1.0 : 1.0 - (progress - 0.75) / 0.25;
}

void PetalPainter::paint(QPainter &painter) const
{
    static const QEasingCurve flight = cubicEasing(0.12, 0.75, 0.3, 1.0);
    painter.setPen(Qt::NoPen);
    for (const Petal &petal : petals()) {
        const double p = progress(petal, m_ms);
        if (p <= 0 || p >= 1)
            continue;
        // Easing shapes the path and the turn only; the fade follows plain time and starts 1125 ms
        // after launch.
        const double e = flight.valueForProgress(p);
        QColor fill = petal.color;
        fill.setAlphaF(float(opacity(p)));
        painter.save();
        painter.translate(petal.dx * e, petal.dy * e);
        painter.rotate(qRadiansToDegrees(petal.spin * e));
        painter.setBrush(fill);
        painter.drawPath(leaf(petal.size, petal.size * 1.4));
        painter.restore();
    }
}

} // namespace vuv::employee
