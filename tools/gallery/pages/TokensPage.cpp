/*
 * Draws the theme's design tokens: named colours, status and attendance colour triples, shadows
 * and the brand gradient. makeTokens reads the token set once and hands each colour to a small
 * widget that keeps it, and flow breaks the long lists into rows. The shadow and gradient tiles
 * keep no colours and ask the theme at each paint instead.
 */
#include "Gallery.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QPainter>

using namespace vuv;

namespace {

// Gives eight digits, alpha first: opaque red reads FFFF0000. Padding with zeros keeps the length
// at eight when the alpha is small, which TripleChip relies on when it takes the last six.
QString hex(const QColor &c)
{
    return QStringLiteral("%1").arg(c.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

// A colour chip with its name and value under it.
class TokenSwatch : public QWidget
{
public:
    TokenSwatch(QString name, QColor color) : m_name(std::move(name)), m_color(std::move(color))
    {
        setFixedSize(112, 86);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(m_color);
        // The half-pixel offset puts the 1 px outline on whole pixels: at a width of 112 the path
        // runs from 0.5 to 111.5 and the stroke covers 0 to 112, so it is neither blurred nor
        // clipped.
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, 44), 10, 10);
        TextBlock::paint(p, QRectF(0, 50, width(), 16), m_name, vuvText(11, {.weight = 600}), c.onSurface, false,
                         Qt::AlignLeft | Qt::AlignTop);
        TextBlock::paint(p, QRectF(0, 67, width(), 16), hex(m_color), vuvText(10.5, {.mono = true}), c.onSurfaceVariant,
                         false, Qt::AlignLeft | Qt::AlignTop);
    }

private:
    QString m_name;
    // Fixed when the swatch is built, unlike the outline and text colours, which are read from the
    // theme at each paint.
    QColor m_color;
};

// fg on fill, the strong dot beside it: how the triple is used.
class TripleChip : public QWidget
{
public:
    TripleChip(QString key, StateColors colors) : m_key(std::move(key)), m_colors(std::move(colors))
    {
        setFixedSize(112, 62);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colors.fill);
        p.drawRoundedRect(QRectF(0, 0, width(), 34), 10, 10);
        p.setBrush(m_colors.strong);
        // Centred in the band: 12 + 10 / 2 = 17, half of 34.
        p.drawEllipse(QRectF(10, 12, 10, 10));
        // Starts 8 pixels after the dot ends at 20, and the width less 32 leaves 4 free at the
        // right.
        TextBlock::paint(p, QRectF(28, 0, width() - 32, 34), m_key, vuvText(13, {.weight = 700}), m_colors.fg, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
        // Text colour first, then fill. Only the last six digits are shown, so the alpha is left
        // out.
        TextBlock::paint(
            p, QRectF(0, 40, width(), 18), hex(m_colors.fg).right(6) + QLatin1Char(' ') + hex(m_colors.fill).right(6),
            vuvText(9.5, {.mono = true}), theme().colors().onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString m_key;
    StateColors m_colors;
};

class ShadowTile : public QWidget
{
public:
    explicit ShadowTile(int level) : m_level(level) { setFixedSize(240, 200); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box leaves 50 pixels at either side and 20 above, but 90 below (200 - 20 - 90), so
        // the shadow has the most room underneath.
        const QRectF box(50, 20, 140, 90);
        // Painted before the card, which then covers the part of the shadow that lies under it.
        paintBoxShadows(p, box, 16, theme().vuv().tokens.shadow(m_level));
        p.setPen(Qt::NoPen);
        p.setBrush(theme().cardColor());
        p.drawRoundedRect(box, 16, 16);
        TextBlock::paint(p, box, QStringLiteral("level %1").arg(m_level), vuvText(13, {.weight = 700}),
                         theme().colors().onSurface, false, Qt::AlignCenter);
    }

private:
    int m_level;
};

class GradientTile : public QWidget
{
public:
    GradientTile() { setFixedSize(320, 96); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        p.setPen(Qt::NoPen);
        // The gradient is fitted to the same rectangle that is filled, so it follows the tile's
        // size.
        p.setBrush(theme().vuv().tokens.brandGradient.forRect(box));
        p.drawRoundedRect(box, 20, 20);
    }
};

// Splits the items into rows of perRow, which must not be zero; ten items at 8 per row give rows
// of 8 and 2. The first item always opens a row, so last() has one to append to, and an empty list
// makes no rows.
QWidget *flow(const QList<QWidget *> &items, int perRow)
{
    QList<QList<QWidget *>> cells;
    for (int i = 0; i < items.size(); ++i) {
        if (i % perRow == 0)
            cells.append(QList<QWidget *>());
        cells.last().append(items[i]);
    }
    return gallery::grid(cells, 12, 12);
}

QWidget *makeTokens()
{
    const VuvTokenSet &t = theme().vuv().tokens;
    QList<QWidget *> named;
    for (QStringView name : VuvTokenSet::colorNames())
        named.append(new TokenSwatch(name.toString(), t[name]));
    QList<QWidget *> status;
    // Keys and colours are matched by position, so kStatusKeys and the status colours must keep
    // the same order. The attendance loop below depends on the same pairing.
    for (std::size_t i = 0; i < kStatusKeys.size(); ++i)
        status.append(new TripleChip(QString::fromUtf16(kStatusKeys[i]), t.status[i]));
    QList<QWidget *> attendance;
    for (std::size_t i = 0; i < kAttendanceKeys.size(); ++i)
        attendance.append(new TripleChip(QString::fromUtf16(kAttendanceKeys[i]), t.attendance[i]));
    return gallery::page({
        gallery::section(QStringLiteral("NAMED COLOURS"), flow(named, 8)),
        gallery::section(QStringLiteral("TASK STATUS"), flow(status, 8)),
        gallery::section(QStringLiteral("ATTENDANCE CODES"), flow(attendance, 8)),
        gallery::section(QStringLiteral("SHADOWS"),
                         gallery::row({new ShadowTile(1), new ShadowTile(2), new ShadowTile(3)}),
                         QStringLiteral("The dark set has no level-1 shadow.")),
        gallery::section(QStringLiteral("BRAND GRADIENT"), new GradientTile),
    });
}

} // namespace

VUV_GALLERY_PAGE(tokens, "Tokens", 10, makeTokens)
