/*
 * Builds the text styles of the program and turns them into QFonts. vuvText() records a style in
 * unscaled logical pixels; the text scale is applied only when font() or lineHeight() is called. A
 * style therefore follows a later change of scale, but a QFont already made from it does not. The
 * role table feeds vuvTextTheme(), which sends each row through vuvText().
 */
#include "theme/Typography.h"

#include "theme/Fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace vuv {
namespace {

qreal g_textScale = 1.0;

struct RoleRow
{
    TextRole role;
    const char *name;
    qreal size;
    int weight;
    qreal line;
    qreal tracking;
};

// Rows must stay in the order of TextRole, because textRoleName() indexes by role. Line is in
// logical pixels but tracking is a fraction of the size: displayLarge gets 56 × -0.025 = -1.4 px.
constexpr RoleRow kTypographyRoles[kTextRoleCount] = {
    {TextRole::displayLarge, "displayLarge", 56, 800, 64, -0.025},
    {TextRole::displayMedium, "displayMedium", 45, 800, 52, -0.02},
    {TextRole::displaySmall, "displaySmall", 36, 800, 44, -0.02},
    {TextRole::headlineLarge, "headlineLarge", 32, 700, 40, -0.015},
    {TextRole::headlineMedium, "headlineMedium", 28, 700, 36, -0.015},
    {TextRole::headlineSmall, "headlineSmall", 24, 700, 32, -0.01},
    {TextRole::titleLarge, "titleLarge", 20, 700, 28, 0},
    {TextRole::titleMedium, "titleMedium", 16, 600, 24, 0},
    {TextRole::titleSmall, "titleSmall", 14, 600, 20, 0},
    {TextRole::bodyLarge, "bodyLarge", 16, 400, 24, 0},
    {TextRole::bodyMedium, "bodyMedium", 14, 400, 20, 0},
    {TextRole::bodySmall, "bodySmall", 12, 400, 16, 0},
    {TextRole::labelLarge, "labelLarge", 14, 600, 20, 0},
    {TextRole::labelMedium, "labelMedium", 12, 600, 16, 0},
    {TextRole::labelSmall, "labelSmall", 11, 700, 16, 0.04},
};

// Qt takes whole pixel sizes only; sizes such as 13.5 go through points at
// the screen's logical resolution instead.
qreal pointsPerPixel()
{
    // Without a screen, or with a resolution of zero, 96 dpi is assumed: 0.75 points per pixel, so
    // 13.5 px becomes 10.125 pt.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return 72.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace

// Each family's files are added to the font database when it is first asked for.
QString textFamily()
{
    return bundledFamily(kTextFamily);
}

QString tabularFamily()
{
    return bundledFamily(kTabularFamily);
}

QString monoFamily()
{
    return bundledFamily(kMonoFamily);
}

qreal textScale()
{
    return g_textScale;
}

void setTextScale(qreal factor)
{
    // Zero, negative and NaN factors all fail the comparison and fall back to 1.
    g_textScale = factor > 0 ? factor : 1.0;
}

void setPixelSizeF(QFont &font, qreal pixels)
{
    if (pixels == std::floor(pixels))
        font.setPixelSize(int(pixels));
    else
        font.setPointSizeF(pixels * pointsPerPixel());
}

QFont TextStyle::font() const
{
    // Comes first so that the family's face is added before a QFont asks for it by name.
    addBundledFace(family, weight);
    QFont f(family);
    setPixelSizeF(f, size * g_textScale);
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * g_textScale);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

qreal TextStyle::lineHeight() const
{
    if (heightFactor)
        return size * *heightFactor * g_textScale;
    return QFontMetricsF(font()).lineSpacing();
}

TextStyle TextStyle::withColor(const QColor &c) const
{
    TextStyle copy = *this;
    copy.color = c;
    return copy;
}

TextStyle vuvText(qreal size, const TextOptions &o)
{
    // If both mono and tabularFigures are set, the mono family wins, though both flags are stored.
    TextStyle s;
    s.mono = o.mono;
    s.tabularFigures = o.tabularFigures;
    // Named only: the face is added when the style's font is first made.
    s.family = QString(o.mono ? kMonoFamily : (o.tabularFigures ? kTabularFamily : kTextFamily));
    s.size = size;
    s.weight = o.weight;
    s.color = o.color;
    // Stored as a ratio; without a line height the factor stays empty and lineHeight() uses the
    // font's own spacing.
    if (o.line)
        s.heightFactor = *o.line / size;
    s.letterSpacing = o.tracking * size;
    return s;
}

TextTheme vuvTextTheme(const QColor &color)
{
    TextTheme theme;
    for (const RoleRow &r : kTypographyRoles) {
        theme.styles[std::size_t(r.role)] =
            vuvText(r.size, {.weight = r.weight, .color = color, .line = r.line, .tracking = r.tracking});
    }
    return theme;
}

QString textRoleName(TextRole role)
{
    return QString::fromLatin1(kTypographyRoles[std::size_t(role)].name);
}

} // namespace vuv
