#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

#include <optional>

namespace vuv::employee {

// The dashes along each closed contour of `outline`: a piece `dash` long at
// every `step` from the contour's start, the last one cut at the contour's
// end. A contour shorter than one dash is one solid piece.
QList<QPolygonF> dashPieces(const QPainterPath &outline, qreal dash = 5, qreal step = 9);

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
