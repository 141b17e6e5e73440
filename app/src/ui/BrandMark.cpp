/*
 * Draws a square logo tile in which corner, bars and dot all scale with one size. The constructor
 * and both setters store their value and call relayout(), which fixes the widget's size, updates
 * the shadow held by the Outset and asks for a repaint. paintEvent() works from the same two
 * fields and reads its colours from the theme each time.
 */
#include "ui/BrandMark.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Outset.h"

#include <QPainter>

namespace vuv {

ShadowLevel brandMarkShadow(int size, bool onBrand)
{
    if (onBrand || size < 48)
        return {};
    return {BoxShadow{QColor(0x2A, 0x1F, 0x7A, 115), QPointF(0, 12), 28, -10}};
}

BrandMark::BrandMark(int size, bool onBrand, QWidget *parent) : QWidget(parent), m_size(size), m_onBrand(onBrand)
{
    followTheme(this);
    setAccessibleName(QStringLiteral("Vozivida"));
    // relayout() uses m_outset, so it has to exist before the first call.
    m_outset = new Outset(this);
    relayout();
}

void BrandMark::setMarkSize(int size)
{
    m_size = size;
    relayout();
}

void BrandMark::setOnBrand(bool onBrand)
{
    m_onBrand = onBrand;
    relayout();
}

void BrandMark::relayout()
{
    setFixedSize(m_size, m_size);
    const ShadowLevel shadow = brandMarkShadow(m_size, m_onBrand);
    // Passing an empty list removes a shadow set earlier, as when a mark shrinks from 48 to 40.
    // The corner factor 0.3 is repeated in paintEvent() and the two must stay equal for the shadow
    // to follow the tile.
    m_outset->setShadows(shadow.isEmpty() ? QList<Outset::Layer>{} : QList<Outset::Layer>{{shadow, 1}},
                         Corners(0.3 * m_size));
    update();
}

QRectF BrandMark::markRect() const
{
    return QRectF(rect());
}

void BrandMark::paintEvent(QPaintEvent *)
{
    // Designed on a 32-unit grid (u = size / 32):
    //   ┌──────────────────────────┐
    //   │      ████████████    ●   │  bar 1: top 9, width 12, 100 %; dot: 7 across, top 6, 5 from the right
    //   │      █████████████████   │  bar 2: top 15, width 17, 70 %
    //   │      █████████           │  bar 3: top 21, width 9, 45 %
    //   └──────────────────────────┘  bars 3.5 high, left edge at 7
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = markRect();
    // At size 40, u is 1.25: bar 1 starts 8.75 px from the left and is 15 px wide.
    const qreal u = m_size / 32.0;
    const qreal corner = 0.3 * m_size;
    const VuvTokenSet &tokens = theme().vuv().tokens;

    p.setPen(Qt::NoPen);
    if (m_onBrand)
        p.setBrush(withAlpha(Qt::white, 0.18));
    else
        p.setBrush(tokens.brandGradient.forRect(tile));
    p.drawRoundedRect(tile, corner, corner);

    struct Bar
    {
        qreal top, width, alpha;
    };
    for (const Bar &bar : {Bar{9, 12, 1.0}, Bar{15, 17, 0.7}, Bar{21, 9, 0.45}}) {
        p.setBrush(withAlpha(Qt::white, bar.alpha));
        p.drawRoundedRect(QRectF(tile.left() + 7 * u, tile.top() + bar.top * u, bar.width * u, 3.5 * u), 2 * u, 2 * u);
    }

    if (showsAccentDot()) {
        p.setBrush(theme().vuv().accent());
        // On the 32-unit grid the dot spans 20 to 27 across, one unit clear of bar 1, which ends
        // at 19.
        p.drawEllipse(QRectF(tile.right() - 5 * u - 7 * u, tile.top() + 6 * u, 7 * u, 7 * u));
    }
}

} // namespace vuv
