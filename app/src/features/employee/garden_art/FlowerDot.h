#pragma once

#include "features/employee/garden/Flower.h"
#include "features/employee/garden_art/GardenArt.h"

#include <QRadialGradient>

#include <optional>

namespace vuv::employee {

// The fill of a flower's disc, for a disc inscribed in `box`: centred, with a
// radius of 0.707 of the box's side. A rare flower shows rings (dark core,
// orange, amber; the pale fourth band lies just outside the disc's edge at
// 0.707), any other its centre colour blending into the petal colour.
QRadialGradient flowerGradient(const Flower &flower, const QRectF &box);

// A round flower of diameter box.width(): the disc, an optional 1.5 px ring
// and, with a glow above 0, an amber halo spread by the glow (plus a soft
// blurred one in the dark theme).
void paintFlowerDot(QPainter &p, const QRectF &box, const Flower &flower, qreal glow = 0,
                    std::optional<QColor> ring = std::nullopt, bool dark = false);

// A round flower of a given Flower, used on the plant, in the celebration, in
// the report album and on the digital ID card.
class FlowerDot : public ArtWidget
{
    Q_OBJECT
public:
    FlowerDot(const Flower &flower, qreal diameter, qreal glow = 0, std::optional<QColor> ring = std::nullopt,
              QWidget *parent = nullptr);

    void setFlower(const Flower &flower);

protected:
    void paintCanvas(QPainter &p) override;

private:
    Flower m_flower;
    qreal m_diameter;
    qreal m_glow;
    std::optional<QColor> m_ring;
};

} // namespace vuv::employee
