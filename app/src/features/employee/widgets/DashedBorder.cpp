/*
 * Wraps a child in a dashed outline, and draws a small filled triangle. The overlay reads the
 * path, stroke and colour back from its border when it paints, so the setters just store a changed
 * value and ask for a repaint.
 */
#include "features/employee/widgets/DashedBorder.h"

#include "theme/Theme.h"
#include "ui/DashedOutline.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

// Painted above the child, which would otherwise cover the outline.
class DashOverlay : public QWidget
{
public:
    explicit DashOverlay(DashedBorder *border) : QWidget(border), m_border(border)
    {
        // The overlay covers the whole border, so without this it would take the clicks meant for
        // the child.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        strokeDashed(p, m_border->outline(),
                     QPen(m_border->effectiveColor(), m_border->m_stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }

private:
    DashedBorder *m_border;
};

DashedBorder::DashedBorder(QWidget *child, qreal radius, std::optional<QColor> color, qreal strokeWidth,
                           QWidget *parent)
    : QWidget(parent), m_child(child), m_radius(radius), m_color(color), m_stroke(strokeWidth)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_overlay = new DashOverlay(this);
    m_overlay->raise();
    followTheme(m_overlay);
}

void DashedBorder::setColor(std::optional<QColor> color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_overlay->update();
}

void DashedBorder::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    m_overlay->update();
}

QColor DashedBorder::effectiveColor() const
{
    return m_color.value_or(theme().colors().outline);
}

QPainterPath DashedBorder::outline() const
{
    // A stroke is centred on its path: at 1.5 wide the path is inset by 0.75, which keeps the
    // outer half inside the widget instead of clipped.
    const qreal half = m_stroke / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
    return path;
}

void DashedBorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlay is not in the layout, so its size has to be set here.
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

DelayedTriangle::DelayedTriangle(QColor color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(sizeHint());
}

void DelayedTriangle::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void DelayedTriangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // The floating-point rectangle ends on the true edge: at 10 × 9 the corners are (5, 0), (10,
    // 9) and (0, 9), where a QRect would give 9 and 8.
    const QRectF r = rect();
    p.drawPolygon(QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
}

} // namespace vuv::employee
