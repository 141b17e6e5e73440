/*
 * Paints a flower as a round disc with a radial gradient, plus an optional ring and halo.
 * paintFlowerDot() does the drawing on whatever painter it is given; FlowerDot wraps it in a
 * widget whose diameter, glow and ring are set once, while setFlower() swaps the flower. The halo
 * reaches past the disc, so the widget's margins are derived from the same glow.
 */
#include "features/employee/garden_art/FlowerDot.h"

#include "theme/Theme.h"

#include <QPainter>

#include <cmath>

namespace vuv::employee {

QRadialGradient flowerGradient(const Flower &flower, const QRectF &box)
{
    QGradientStops stops;
    if (flower.rare) {
        const QColor core = inkColor(Ink::marigoldCore, false), orange = inkColor(Ink::marigoldOrange, false);
        const QColor amber = inkColor(Ink::marigoldAmber, false), pale = inkColor(Ink::marigoldPale, false);
        // Each colour is held between two stops and the next starts 0.01 later, which gives rings
        // with crisp edges instead of a blend.
        stops = {{0, core},     {0.18, core},  {0.19, orange}, {0.45, orange},
                 {0.46, amber}, {0.72, amber}, {0.73, pale},   {1, pale}};
    } else {
        // The change of colour takes 0.02 of the radius, about 0.6 px on a disc 40 px wide.
        stops = {{0, flower.center}, {0.28, flower.center}, {0.3, flower.petal}, {1, flower.petal}};
    }
    return radialGradient(box, QPointF(0, 0), 0.707, stops);
}

void paintFlowerDot(QPainter &p, const QRectF &box, const Flower &flower, qreal glow, std::optional<QColor> ring,
                    bool dark)
{
    const qreal d = box.width();
    // Only the width counts; in a taller box the disc sits at the top.
    const QRectF discBox(box.topLeft(), QSizeF(d, d));
    // Painted before the disc, which then covers the middle of the halo.
    if (glow > 0) {
        const QColor amber = inkColor(Ink::marigoldAmber, dark);
        paintHalo(p, discBox, disc(d), withAlpha(amber, 0.3), glow);
        if (dark)
            paintHalo(p, discBox, disc(d), withAlpha(amber, 0.5), 0, 14);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(flowerGradient(flower, discBox));
    p.drawEllipse(discBox);
    if (ring) {
        // The ring lies inside the disc, as a border does.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(*ring, 1.5));
        // A pen is centred on its path, so moving in by half of 1.5 puts the ring's outer edge on
        // the disc's edge.
        p.drawEllipse(discBox.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    p.restore();
}

namespace {

// Room for the halo: the spread plus the dark theme's blur of 14.
int haloRoom(qreal glow)
{
    // Rounded up to whole pixels: a glow of 3.5 gives 4 + 28 = 32 on each side.
    return glow > 0 ? int(std::ceil(glow)) + 28 : 2;
}

} // namespace

FlowerDot::FlowerDot(const Flower &flower, qreal diameter, qreal glow, std::optional<QColor> ring, QWidget *parent)
    : ArtWidget(QSize(int(std::ceil(diameter)), int(std::ceil(diameter))),
                QMargins(haloRoom(glow), haloRoom(glow), haloRoom(glow), haloRoom(glow)), parent),
      m_flower(flower), m_diameter(diameter), m_glow(glow), m_ring(ring)
{
    setAccessibleName(flower.name);
}

void FlowerDot::setFlower(const Flower &flower)
{
    m_flower = flower;
    setAccessibleName(flower.name);
    update();
}

void FlowerDot::paintCanvas(QPainter &p)
{
    // The exact diameter, not the canvas's rounded one: 10.5 is drawn as 10.5 on an 11 px canvas.
    paintFlowerDot(p, QRectF(0, 0, m_diameter, m_diameter), m_flower, m_glow, m_ring, theme().isDark());
}

} // namespace vuv::employee
