/*
 * Draws a label in a rounded, key-like box whose size follows the text. Measuring and painting
 * share keyStyle(), so the box fits the font drawn in it.
 */
#include "ui/Keycap.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv {

namespace {
TextStyle keyStyle()
{
    return vuvText(11, {.mono = true});
}
} // namespace

Keycap::Keycap(const QString &label, QWidget *parent) : QWidget(parent), m_label(label)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QSize Keycap::sizeHint() const
{
    const QFontMetricsF fm(keyStyle().font());
    // Adds 7 px at each side and 4 px above and below, rounded up so that fractional text widths
    // are not cut.
    return {int(std::ceil(fm.horizontalAdvance(m_label) + 14)), int(std::ceil(fm.height() + 8))};
}

void Keycap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    // Half a pixel in, the 1 px outline covers whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surfaceContainerLowest);
    p.drawRoundedRect(box, 6, 6);
    p.setFont(keyStyle().font());
    p.setPen(c.onSurfaceVariant);
    drawReportedText(p, rect(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

} // namespace vuv
