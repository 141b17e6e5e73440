#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace vuv {

// A text style as every component uses it. Sizes are logical pixels.
struct TextStyle
{
    QString family;
    qreal size = 14;
    int weight = 400;                  // CSS-like 100..900, as QFont::Weight
    std::optional<QColor> color;       // none: the ambient text colour
    std::optional<qreal> heightFactor; // line height / size; none: the font's own
    qreal letterSpacing = 0;           // logical pixels
    bool tabularFigures = false;       // drawn through the tabular-figure family
    bool mono = false;

    QFont font() const;
    // The distance between baselines: size × heightFactor, or the font's own.
    qreal lineHeight() const;
    TextStyle withColor(const QColor &c) const;
};

// Optional arguments of vuvText, in this order for designated initialisers:
//   vuvText(13.5, {.weight = 700, .color = c, .line = 20})
struct TextOptions
{
    int weight = 400;
    std::optional<QColor> color = std::nullopt;
    std::optional<qreal> line = std::nullopt; // line height in logical pixels
    qreal tracking = 0;                       // letter spacing as a fraction of the size
    bool mono = false;
    bool tabularFigures = false;
};

// The one text-style function of the program.
TextStyle vuvText(qreal size, const TextOptions &options = {});

enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr int kTextRoleCount = 15;

struct TextTheme
{
    std::array<TextStyle, kTextRoleCount> styles;
    const TextStyle &operator[](TextRole role) const { return styles[std::size_t(role)]; }
};

// The fifteen roles, all in the text family, in the given colour.
TextTheme vuvTextTheme(const QColor &color);
QString textRoleName(TextRole role);

// Sets a size in logical pixels, fractions included (Qt's pixel sizes are whole).
void setPixelSizeF(QFont &font, qreal pixels);

// The user's text-scale factor (1 = as designed); applied by TextStyle::font()
// and lineHeight(). The theme keeps it in step with the accessibility setting.
qreal textScale();
void setTextScale(qreal factor);

// Family names of the bundled fonts.
QString textFamily();
QString tabularFamily();
QString monoFamily();

} // namespace vuv
