/*
 * Paints a three-quarter arc whose start angle is read from a repeating 900 ms loop at each paint.
 */
#include "ui/SmallSpinner.h"

#include "theme/Theme.h"
#include "ui/AmbientLoop.h"

#include <QPainter>

namespace vuv {

SmallSpinner::SmallSpinner(int size, QWidget *parent) : SmallSpinner(size, qMax<qreal>(2, size / 8.0), parent) {}

SmallSpinner::SmallSpinner(int size, qreal stroke, QWidget *parent) : QWidget(parent), m_size(size), m_stroke(stroke)
{
    followTheme(this);
    setFixedSize(size, size);
    // A wait must be seen to go on, reduced motion or not.
    m_turn = new AmbientLoop(this, {.period = std::chrono::milliseconds(900), .stillUnderReducedMotion = false});
}

void SmallSpinner::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

void SmallSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path; without this inset the outer half of the stroke would be clipped
    // at the widget's edge.
    const qreal inset = m_stroke / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(m_color.value_or(theme().colors().primary), m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt measures arcs in sixteenths of a degree, anticlockwise when positive: a value of 0.25
    // gives -1440, a quarter turn clockwise.
    const int start = int(-m_turn->value() * 360 * 16);
    p.drawArc(box, start, 270 * 16);
}

} // namespace vuv
