#pragma once

#include <QLatin1StringView>
#include <QString>

#include <span>

// The fonts compiled into the program (assets/fonts/, resource prefix
// ":/assets/fonts/"). Qt 6.4 can switch neither OpenType features nor variable
// axes, so tabular figures and icon fill/weight are separate static families.

namespace vuv {

// All text; weights 400, 500, 600, 700 and 800.
inline constexpr QLatin1StringView kTextFamily{"Plus Jakarta Sans"};
// The text family with its digits mapped to their tabular forms, same weights.
inline constexpr QLatin1StringView kTabularFamily{"Plus Jakarta Sans Tabular"};
// Codes, identifiers and times; weights 400 to 800.
inline constexpr QLatin1StringView kMonoFamily{"JetBrains Mono"};

// Icon font instances (optical size 24). Each is a single regular face: the
// fill and the stroke weight are baked into the outlines, so use them at the
// normal QFont weight.
inline constexpr QLatin1StringView kIconFamilyFill0W400{"Material Symbols Outlined Fill0 W400"};
inline constexpr QLatin1StringView kIconFamilyFill1W400{"Material Symbols Outlined Fill1 W400"};
inline constexpr QLatin1StringView kIconFamilyFill0W700{"Material Symbols Outlined Fill0 W700"};
inline constexpr QLatin1StringView kIconFamilyFill1W700{"Material Symbols Outlined Fill1 W700"};

// Where the TTF files live in the resource, e.g. for embedding them in PDFs.
inline constexpr QLatin1StringView kFontResourceDir{":/assets/fonts/"};

// fontResourcePath(u"PlusJakartaSans-Bold.ttf") -> ":/assets/fonts/PlusJakartaSans-Bold.ttf".
// The resource is available once a family has been registered.
inline QString fontResourcePath(QStringView fileName)
{
    QString path(kFontResourceDir);
    path += fileName;
    return path;
}

// The icon family for a fill and a stroke weight; only 400 and 700 are
// bundled, so weights from 550 up take the 700 instance.
constexpr QLatin1StringView iconFamily(bool filled, int weight)
{
    const bool heavy = weight >= 550;
    if (filled)
        return heavy ? kIconFamilyFill1W700 : kIconFamilyFill1W400;
    return heavy ? kIconFamilyFill0W700 : kIconFamilyFill0W400;
}

// One font file compiled into the program, the family it registers as and its weight.
struct BundledFont
{
    QLatin1StringView file;
    QLatin1StringView family;
    int weight;
};

// Every bundled font file: five weights each of the text, tabular and mono
// families, and the four icon instances.
std::span<const BundledFont> bundledFonts();

// Answers `family` (one of the families above), having added all its files to
// QFontDatabase the first time it is asked for. The program reaches its fonts
// through this (textFamily(), VuvIcon::font()) or addBundledFace(), so a
// file is read only once something is about to draw with it or the first
// frame is out, not all before the first frame. Needs a QGuiApplication;
// failures are logged.
QString bundledFamily(QLatin1StringView family);

// Adds the file of `family` at `weight` to QFontDatabase if it is not there
// yet (every file of the family when none has that weight); a family that is
// not bundled is left alone. What a text style calls before its font is used.
void addBundledFace(QStringView family, int weight);

// Adds every bundled font to QFontDatabase. Needs a QGuiApplication. Each
// file's work is done once; every call returns whether all files loaded and
// showed the family they are meant to have (failures are logged).
bool registerFonts();

} // namespace vuv
