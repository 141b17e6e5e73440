/*
 * Draws a filled, upward-pointing triangle in a widget fixed to its own size hint, with the colour
 * read from the theme at each paint.
 */
#include "features/staff/widgets/DelayTriangle.h"

#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vuv::staff {

DelayTriangle::DelayTriangle(qreal size, QWidget *parent) : QWidget(parent), m_size(size)
{
    followTheme(this);
    setFixedSize(sizeHint());
}

QSize DelayTriangle::sizeHint() const
{
    // Rounded up so that a fractional size is not cut off: 12.5 gives 13 by 12, while the triangle
    // itself is 12.5 by 11.25.
    return {int(std::ceil(m_size)), int(std::ceil(m_size * 0.9))};
}

void DelayTriangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = m_size;
    const qreal h = m_size * 0.9;
    QPainterPath path;
    path.moveTo(w / 2, 0);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    p.fillPath(path, theme().vuv().status(TaskStatus::delayed).strong);
}

} // namespace vuv::staff
