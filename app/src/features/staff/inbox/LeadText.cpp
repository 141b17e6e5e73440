/*
 * Paints one wrapped paragraph whose leading part is extra bold, and tells layouts how tall it
 * will be. Measuring and painting both go through lay(), so the height given for a width is the
 * height the painted lines fill.
 */
#include "features/staff/inbox/LeadText.h"

#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/PaintedText.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {
constexpr int kPreferredWidth = 480;
}

LeadText::LeadText(const TextStyle &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LeadText::setText(const QString &bold, const QString &rest)
{
    m_bold = bold;
    m_rest = rest;
    setAccessibleName(text());
    updateGeometry();
    update();
}

void LeadText::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

int LeadText::heightForWidth(int width) const
{
    QTextLayout layout;
    return int(std::ceil(lay(layout, width)));
}

QSize LeadText::sizeHint() const
{
    const int w = std::min(maximumWidth(), kPreferredWidth);
    return {w, heightForWidth(w)};
}

QSize LeadText::minimumSizeHint() const
{
    return {0, int(std::ceil(m_style.lineHeight()))};
}

void LeadText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QTextLayout layout;
    lay(layout, width());
    // setColor() wins over the style's colour, and the theme's onSurface fills in when neither is
    // set.
    p.setPen(m_color.value_or(m_style.color.value_or(theme().colors().onSurface)));
    drawReportedLayout(p, layout, QPointF(0, 0), rect());
}

qreal LeadText::lay(QTextLayout &layout, int width) const
{
    layout.setText(text());
    layout.setFont(m_style.font());
    QTextCharFormat bold;
    addBundledFace(m_style.family, QFont::ExtraBold);
    bold.setFontWeight(QFont::ExtraBold);
    // The bold range counts from 0 because text() puts m_bold first.
    layout.setFormats({{0, int(m_bold.size()), bold}});
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal lineHeight = m_style.lineHeight();
    qreal y = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        // Each line advances by the style's line height, not the font's own, and is centred in
        // that slot: a 16 high line in a 20 high slot starts 2 down, and three such lines give 60.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return y;
}

} // namespace vuv::staff
