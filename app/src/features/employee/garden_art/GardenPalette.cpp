/*
 * Holds the garden's fixed colours as one light and dark pair per ink and turns an ink into a
 * QColor for the appearance asked for. Figures name inks and pass `dark` along, so no colour here
 * depends on the theme's tokens. The card's background gradient has its own stops, apart from the
 * inks.
 */
#include "features/employee/garden_art/GardenPalette.h"

#include <array>

namespace vuv::employee {

namespace {

struct InkPair
{
    QRgb light;
    QRgb dark;
};

// By Ink, in its order.
constexpr std::array<InkPair, 21> kInks{{
    {0xFF22A060, 0xFF3CC27E}, // revovBody
    {0xFF0E6B3D, 0xFF1A8A52}, // revovTail
    {0xFF8BE3B0, 0xFF8BE3B0}, // revovBelly
    {0xFF1A8A52, 0xFF1A8A52}, // revovWing
    {0xFFE36AA8, 0xFFE36AA8}, // neckRing
    {0xFF1B1A23, 0xFF1B1A23}, // eyeInk
    {0xFFFFFFFF, 0xFFFFFFFF}, // white
    {0xFFFADDEC, 0xFFFADDEC}, // blush
    {0xFFE0343F, 0xFFF0555E}, // upperBeak
    {0xFFA3121F, 0xFFA3121F}, // lowerBeak
    {0xFFE9821A, 0xFFE9821A}, // foot
    {0xFFA04F00, 0xFF7A3B00}, // perch
    {0xFF0E6B3D, 0xFF3CC27E}, // stem
    {0xFF22A060, 0xFF3CC27E}, // leaf
    {0xFFA04F00, 0xFF7A3B00}, // potRim
    {0xFFC76600, 0xFFA04F00}, // pot
    {0xFFFFE2C6, 0xFFFFE2C6}, // potLabel
    {0xFFA04F00, 0xFFA04F00}, // marigoldCore
    {0xFFE9821A, 0xFFE9821A}, // marigoldOrange
    {0xFFFFB13B, 0xFFFFB13B}, // marigoldAmber
    {0xFFFFC98A, 0xFFFFC98A}, // marigoldPale
}};
// Checks the size, not the order: a new ink goes at the same place in the enum and the table, and
// this line must name the last one.
static_assert(kInks.size() == std::size_t(Ink::marigoldPale) + 1, "one pair per ink");

} // namespace

QColor inkColor(Ink ink, bool dark)
{
    const InkPair &pair = kInks[std::size_t(ink)];
    return QColor::fromRgba(dark ? pair.dark : pair.light);
}

QLinearGradient gardenGradient(const QRectF &box, bool dark)
{
    // The axis runs straight down the left edge, so the colour changes with height alone. QColor
    // built from a QRgb ignores the alpha byte, so these six-digit values come out opaque.
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    if (dark) {
        g.setColorAt(0, QColor(0x2C2373));
        g.setColorAt(0.62, QColor(0x1F1E28));
        g.setColorAt(1, QColor(0x0F3A25));
    } else {
        g.setColorAt(0, QColor(0xF3F0FF));
        g.setColorAt(0.55, QColor(0xE6E1FF));
        g.setColorAt(1, QColor(0xD5F2E1));
    }
    return g;
}

} // namespace vuv::employee
