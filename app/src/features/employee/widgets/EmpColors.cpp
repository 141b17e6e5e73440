#include "features/employee/widgets/EmpColors.h"

#include "theme/Theme.h"

namespace vuv::employee::EmpColors {

namespace {
// Dark-theme values that the token set does not carry: a brighter green (and
// its dark text) reads better on the dark surfaces than the status colour.
constexpr QRgb kDarkCtaFill = 0xFF3CC27E;
constexpr QRgb kDarkCtaText = 0xFF0E3B23;
constexpr QRgb kDarkNewFill = 0xFF3A2410;
constexpr QRgb kLightNewFill = 0xFFFFF6EC;
} // namespace

Pair gardenCta()
{
    if (SurfaceX::isDark())
        return {QColor::fromRgba(kDarkCtaFill), QColor::fromRgba(kDarkCtaText)};
    return {VuvThemeX::vuv().status(TaskStatus::completed).fg, QColor(Qt::white)};
}

QColor newFill()
{
    return QColor::fromRgba(SurfaceX::isDark() ? kDarkNewFill : kLightNewFill);
}

QColor switchOn()
{
    return gardenCta().fill;
}

} // namespace vuv::employee::EmpColors
