/*
 * Fills a rounded box with the brand gradient, supplies the matching glow shadow and shrinks a
 * text style until a single line fits a given width.
 */
#include "features/employee/payslips/SlipPaint.h"

#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace vuv::employee {

void paintBrandBox(QPainter &p, const QRectF &box, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, theme().vuv().tokens.brandGradient.forRect(box));
}

TextStyle shrunkToFit(const QString &text, const TextStyle &style, qreal width)
{
    const qreal natural = TextBlock::measure(text, style, 1e6, false).width();
    // Text that already fits keeps its style; the zero checks keep the factor below finite and
    // above 0.
    if (natural <= width || natural <= 0 || width <= 0)
        return style;
    TextStyle smaller = style;
    // Text 250 wide in a width of 200 gives 0.8, so size 20 becomes 16.
    const qreal factor = width / natural;
    smaller.size = style.size * factor;
    smaller.letterSpacing = style.letterSpacing * factor;
    if (style.heightFactor)
        smaller.heightFactor = style.heightFactor;
    // Glyph advances do not scale quite in step with the face: a hair too
    // wide would cut the figure's last digit.
    for (int i = 0; i < 8 && TextBlock::measure(text, smaller, 1e6, false).width() > width; ++i) {
        // Each pass takes off 2%, at most eight times: about 15% in all.
        smaller.size *= 0.98;
        smaller.letterSpacing *= 0.98;
    }
    return smaller;
}

BoxShadow brandGlow()
{
    QColor color(0x4A3AD0);
    color.setAlphaF(0.7f);
    return BoxShadow{color, QPointF(0, 20), 36, -18};
}

} // namespace vuv::employee
