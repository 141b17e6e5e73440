#include "ui/VuvIcon.h"

#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace vuv {

VuvIcon::VuvIcon(char32_t icon, qreal size, QWidget *parent) : QWidget(parent), m_icon(icon), m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followTheme(this);
}

void VuvIcon::setIcon(char32_t icon)
{
    m_icon = icon;
    update();
}

void VuvIcon::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void VuvIcon::setColorRole(QColor ColorRoles::*role)
{
    m_role = role;
    update();
}

void VuvIcon::setFill(bool fill)
{
    m_fill = fill;
    update();
}

void VuvIcon::setWeight(int weight)
{
    m_weight = weight;
    update();
}

QSize VuvIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

QFont VuvIcon::font(qreal size, bool fill, int weight)
{
    QFont f{bundledFamily(iconFamily(fill, weight))};
    setPixelSizeF(f, size);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// An icon laid out: what its layout is made from.
struct Glyph
{
    char32_t icon;
    qreal size;
    bool fill;
    int weight;
    bool operator==(const Glyph &) const = default;
};

size_t qHash(const Glyph &g, size_t seed = 0)
{
    return qHashMulti(seed, quint32(g.icon), g.size, g.fill, g.weight);
}

} // namespace

void VuvIcon::paint(QPainter &p, const QRectF &box, char32_t icon, qreal size, const QColor &color, bool fill,
                    int weight)
{
    // The font's design square spans one em across the advance and sits with
    // its middle half an em above the baseline.
    const QPointF baseline(box.center().x() - size / 2, box.center().y() + size / 2);
    // The glyph laid out once per icon, size, fill and weight: shaping it
    // through the icon font's tables on every paint cost more than drawing
    // it, and an icon under a moving figure is painted on every frame. A
    // line of a layout is drawn the way drawText() draws the same text.
    // Keyed by what the font is made from: making the font and spelling out
    // its key cost as much as the lookup saved.
    static QCache<Glyph, QTextLayout> layouts(256);
    const Glyph key{icon, size, fill, weight};
    QTextLayout *layout = layouts.object(key);
    if (!layout) {
        layout = new QTextLayout(QString::fromUcs4(&icon, 1), font(size, fill, weight));
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        layouts.insert(key, layout);
    }
    p.save();
    p.setPen(color);
    const QTextLine line = layout->lineAt(0);
    line.draw(&p, QPointF(baseline.x(), baseline.y() - line.ascent()));
    p.restore();
}

bool VuvIcon::drawable(char32_t icon)
{
    for (bool fill : {false, true}) {
        for (int weight : {400, 700}) {
            if (!QFontMetricsF(font(24, fill, weight)).inFontUcs4(uint(icon)))
                return false;
        }
    }
    return true;
}

qreal VuvIcon::opticalSize(qreal size)
{
    return std::clamp<qreal>(size, 20, 48);
}

void VuvIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = m_color ? *m_color : theme().colors().*m_role;
    paint(p, rect(), m_icon, m_size, color, m_fill, m_weight);
}

} // namespace vuv
