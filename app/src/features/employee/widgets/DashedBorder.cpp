#include "features/employee/widgets/DashedBorder.h"

#include "theme/Theme.h"

#include <QLineF>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {

// The polyline of `contour` between two distances from its start.
QPolygonF piece(const QPolygonF &contour, const QList<qreal> &at, qreal from, qreal to)
{
    QPolygonF out;
    for (qsizetype i = 1; i < contour.size(); ++i) {
        const qreal a = at[i - 1];
        const qreal b = at[i];
        if (b < from || a > to)
            continue;
        const QLineF segment(contour[i - 1], contour[i]);
        const qreal length = b - a;
        const auto pointAt = [&](qreal d) { return length > 0 ? segment.pointAt((d - a) / length) : segment.p1(); };
        if (out.isEmpty())
            out << pointAt(std::max(from, a));
        out << pointAt(std::min(to, b));
    }
    return out;
}

} // namespace

QList<QPolygonF> dashPieces(const QPainterPath &outline, qreal dash, qreal step)
{
    QList<QPolygonF> pieces;
    for (QPolygonF contour : outline.toSubpathPolygons()) {
        if (contour.size() < 2)
            continue;
        if (contour.first() != contour.last())
            contour << contour.first();
        QList<qreal> at{0};
        for (qsizetype i = 1; i < contour.size(); ++i)
            at << at.last() + QLineF(contour[i - 1], contour[i]).length();
        const qreal length = at.last();
        for (qreal d = 0; d < length; d += step)
            pieces << piece(contour, at, d, std::min(d + dash, length));
    }
    return pieces;
}

// Painted above the child, which would otherwise cover the outline.
class DashOverlay : public QWidget
{
public:
    explicit DashOverlay(DashedBorder *border) : QWidget(border), m_border(border)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border->effectiveColor(), m_border->m_stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (const QPolygonF &dash : dashPieces(m_border->outline()))
            p.drawPolyline(dash);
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
    const qreal half = m_stroke / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
    return path;
}

void DashedBorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
    const QRectF r = rect();
    p.drawPolygon(QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
}

} // namespace vuv::employee
