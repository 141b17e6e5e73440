#pragma once

#include "ui/DashedOutline.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

#include <optional>

namespace vuv::employee {

// A dashed rounded outline drawn over its child: the child's rectangle inset
// by half the stroke, dashes of 5 with gaps of 4, in `color` or else the
// scheme's outline colour.
class DashedBorder : public QWidget
{
    Q_OBJECT
public:
    DashedBorder(QWidget *child, qreal radius, std::optional<QColor> color = std::nullopt, qreal strokeWidth = 1.5,
                 QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    void setColor(std::optional<QColor> color);
    void setRadius(qreal radius);
    QColor effectiveColor() const;
    // The outline stroked for the current size.
    QPainterPath outline() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class DashOverlay;
    QWidget *m_child;
    QWidget *m_overlay;
    qreal m_radius;
    std::optional<QColor> m_color;
    qreal m_stroke;
};

// The marker of delayed tasks in a report row's task counts: a triangle with
// its apex at the top middle, 10 × 9.
class DelayedTriangle : public QWidget
{
    Q_OBJECT
public:
    explicit DelayedTriangle(QColor color, QWidget *parent = nullptr);
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return {10, 9}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace vuv::employee
