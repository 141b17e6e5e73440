/*
 * Sizes and paints capsule labels with an optional icon and outline. measure() and paint() are
 * static and take their numbers from PillMetrics::of and their font from labelStyle(), so a pill
 * given its measured size fits its content. The widget passes them what look() returns, and
 * lookChanged() carries a new look to layout, screen and accessibility.
 */
#include "ui/VuvPill.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"
#include "ui/VuvIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vuv {

namespace {

constexpr qreal kBorderWidth = 1.5;

TextStyle labelStyle(PillSize size)
{
    return vuvText(PillMetrics::of(size).fontSize, {.weight = 700, .tabularFigures = true});
}

qreal labelWidth(const QString &text, PillSize size)
{
    return QFontMetricsF(labelStyle(size).font()).horizontalAdvance(text);
}

} // namespace

const PillMetrics &PillMetrics::of(PillSize size)
{
    // Rows are indexed by the PillSize value, so their order must follow the enum; columns follow
    // the fields of PillMetrics. For example, dense is 2 and picks the row with height 22.
    static const PillMetrics table[] = {
        {28, 12.5, 16, 5, 8, 12}, // regular
        {24, 11, 14, 3, 6, 8},    // list
        {22, 11, 13, 4, 6, 9},    // dense
        {20, 10.5, 12, 3, 5, 7},  // tag
    };
    return table[int(size)];
}

VuvPill::VuvPill(const PillLook &look, PillSize size, QWidget *parent) : VuvPill(size, parent)
{
    // Set before lookChanged(), which reads it back through look().
    m_look = look;
    lookChanged();
}

VuvPill::VuvPill(PillSize size, QWidget *parent) : QWidget(parent), m_size(size)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VuvPill::setLook(const PillLook &look)
{
    m_look = look;
    lookChanged();
}

void VuvPill::setPillSize(PillSize size)
{
    m_size = size;
    lookChanged();
}

void VuvPill::lookChanged()
{
    const PillLook l = look();
    setAccessibleName(l.label);
    updateGeometry();
    update();
}

QSize VuvPill::sizeHint() const
{
    const QSizeF s = measure(look(), m_size);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

QSizeF VuvPill::measure(const PillLook &look, PillSize size)
{
    const PillMetrics &m = PillMetrics::of(size);
    qreal width = labelWidth(look.label, size);
    // At regular size a 40 px label gives 8 + 16 + 5 + 12 + 40 = 81 px with an icon, 2 * 12 + 40 =
    // 64 px without.
    if (look.icon)
        width += m.padLeft + m.iconSize + m.gap + m.padRight;
    else
        width += 2 * m.padRight;
    return {width, m.height};
}

//  |pad| icon |gap| label |pad|     height fixed, radius = height / 2
void VuvPill::paint(QPainter &p, const QRectF &box, const PillLook &look, PillSize size, Qt::LayoutDirection direction)
{
    const PillMetrics &m = PillMetrics::of(size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = box.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawRoundedRect(box, radius, radius);
    if (look.border) {
        // A stroke is centred on its path, so half the pen width of inset keeps it inside the box.
        const qreal inset = kBorderWidth / 2;
        p.setPen(QPen(*look.border, kBorderWidth));
        p.setBrush(Qt::NoBrush);
        const QRectF r = box.adjusted(inset, inset, -inset, -inset);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

    const bool rtl = direction == Qt::RightToLeft;
    const qreal start = look.icon ? m.padLeft : m.padRight;
    // x is the leading edge of what is drawn next. In an 81 px regular box running right to left
    // it starts at 73, the icon takes 57 to 73, x moves to 52 and a 40 px label takes 12 to 52.
    qreal x = rtl ? box.right() - start : box.left() + start;
    if (look.icon) {
        QRectF iconBox(rtl ? x - m.iconSize : x, box.center().y() - m.iconSize / 2, m.iconSize, m.iconSize);
        if (rtl && look.mirrorIconInRtl) {
            p.save();
            // Flips about the icon's own centre, so the icon keeps its place.
            p.translate(iconBox.center());
            p.scale(-1, 1);
            p.translate(-iconBox.center());
            VuvIcon::paint(p, iconBox, *look.icon, m.iconSize, look.color, look.filled);
            p.restore();
        } else {
            VuvIcon::paint(p, iconBox, *look.icon, m.iconSize, look.color, look.filled);
        }
        x += rtl ? -(m.iconSize + m.gap) : m.iconSize + m.gap;
    }
    const TextStyle style = labelStyle(size);
    p.setFont(style.font());
    p.setPen(look.color);
    const qreal w = labelWidth(look.label, size);
    const QRectF textBox(rtl ? x - w : x, box.top(), w + 1, box.height());
    drawReportedText(p, textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.label);
    p.restore();
}

void VuvPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QSizeF s = measure(look(), m_size);
    // Spans the widget's width at the measured height, centred vertically.
    paint(p, QRectF(QPointF(0, (height() - s.height()) / 2), QSizeF(width(), s.height())), look(), m_size,
          layoutDirection());
}

} // namespace vuv
