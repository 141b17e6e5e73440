/*
 * Shows a number in a 20 px high pill that widens with its digits. The painted text, the
 * accessible name and the width all derive from text(), so setCount() refreshes all three when the
 * number changes.
 */
#include "ui/CountBadge.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv {

CountBadge::CountBadge(int count, QWidget *parent) : QWidget(parent), m_count(count)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void CountBadge::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    setAccessibleName(text());
    updateGeometry();
    update();
}

namespace {
TextStyle badgeStyle()
{
    return vuvText(11, {.weight = 800, .tabularFigures = true});
}
} // namespace

QSize CountBadge::sizeHint() const
{
    // The 12 px leave 6 on each side of the text; short numbers get the minimum width of 22.
    const qreal w = QFontMetricsF(badgeStyle().font()).horizontalAdvance(text()) + 12;
    return {int(std::ceil(std::max<qreal>(22, w))), 20};
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    // A widget laid out taller than 20 px keeps the pill's height and centres it.
    const QRectF box(0, (height() - 20) / 2.0, width(), 20);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primary);
    p.drawRoundedRect(box, 10, 10);
    p.setFont(badgeStyle().font());
    p.setPen(c.onPrimary);
    drawReportedText(p, box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace vuv
