#pragma once

#include "theme/Paint.h"
#include "ui/FocusRing.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vuv {

// Paints what lies outside a widget's own rectangle: its box shadows and a
// focus ring that sits beyond its edge. A widget cannot paint outside itself,
// so this is a mouse-transparent sibling stacked right under the target that
// follows its parent, geometry, visibility and stacking order. When the
// parent is too tight for the ring or shadow it paints in the nearest
// ancestor with room (not past a scroll area's viewport or the window).
class Outset : public QWidget
{
    Q_OBJECT
public:
    explicit Outset(QWidget *target);

    // Shadow levels painted with an opacity each (a cross-fade while the
    // elevation animates). Empty: no shadow.
    struct Layer
    {
        ShadowLevel level;
        qreal opacity = 1;
    };
    void setShadows(const QList<Layer> &layers, const Corners &radii);
    void setRing(std::optional<FocusRing> ring);
    // Scale of the target's box about its centre (the press scale).
    void setScale(qreal scale);
    // The box within the target (default: its whole rectangle).
    void setBox(const QRectF &box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    QMarginsF reach() const;
    QRectF boxInTarget() const;

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_between; // containers between the target and where we paint
    // Where we paint: watched too, since it may shrink until it is too tight.
    QPointer<QWidget> m_host;
    QList<Layer> m_layers;
    Corners m_radii;
    std::optional<FocusRing> m_ring;
    qreal m_scale = 1;
    std::optional<QRectF> m_box;
};

} // namespace vuv
