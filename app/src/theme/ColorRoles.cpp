/*
 * Builds a full set of colour roles from a token set and blends two such sets for an animated
 * change of appearance. fromTokens() copies the token colours and fixes the two roles that do not
 * come from them. lerp() walks a table of member pointers, so that table decides which roles are
 * blended.
 */
#include "theme/ColorRoles.h"

#include "theme/Paint.h"

namespace vuv {
namespace {

using Role = QColor ColorRoles::*;
// Each QColor member of ColorRoles has to be listed: one left out would still compile, but lerp()
// would switch it abruptly halfway instead of blending it.
constexpr Role kColorRolesRoles[] = {
    &ColorRoles::primary,
    &ColorRoles::onPrimary,
    &ColorRoles::primaryContainer,
    &ColorRoles::onPrimaryContainer,
    &ColorRoles::secondary,
    &ColorRoles::onSecondary,
    &ColorRoles::secondaryContainer,
    &ColorRoles::onSecondaryContainer,
    &ColorRoles::tertiary,
    &ColorRoles::onTertiary,
    &ColorRoles::tertiaryContainer,
    &ColorRoles::onTertiaryContainer,
    &ColorRoles::error,
    &ColorRoles::onError,
    &ColorRoles::errorContainer,
    &ColorRoles::onErrorContainer,
    &ColorRoles::surface,
    &ColorRoles::onSurface,
    &ColorRoles::onSurfaceVariant,
    &ColorRoles::surfaceContainerLowest,
    &ColorRoles::surfaceContainerLow,
    &ColorRoles::surfaceContainer,
    &ColorRoles::surfaceContainerHigh,
    &ColorRoles::surfaceContainerHighest,
    &ColorRoles::outline,
    &ColorRoles::outlineVariant,
    &ColorRoles::inverseSurface,
    &ColorRoles::onInverseSurface,
    &ColorRoles::inversePrimary,
    &ColorRoles::scrim,
    &ColorRoles::shadow,
    &ColorRoles::surfaceTint,
};

} // namespace

ColorRoles ColorRoles::fromTokens(const VuvTokenSet &tokens, Appearance appearance)
{
    const TokenColors &t = tokens.colors;
    ColorRoles s;
    // Stored as given, not worked out from the tokens, so the caller must pass the appearance that
    // belongs to them.
    s.appearance = appearance;
    s.primary = t.primary;
    s.onPrimary = t.onPrimary;
    s.primaryContainer = t.primaryContainer;
    s.onPrimaryContainer = t.onPrimaryContainer;
    s.secondary = t.secondary;
    s.onSecondary = t.onSecondary;
    s.secondaryContainer = t.secondaryContainer;
    s.onSecondaryContainer = t.onSecondaryContainer;
    s.tertiary = t.tertiary;
    s.onTertiary = t.onTertiary;
    s.tertiaryContainer = t.tertiaryContainer;
    s.onTertiaryContainer = t.onTertiaryContainer;
    s.error = t.error;
    s.onError = t.onError;
    s.errorContainer = t.errorContainer;
    s.onErrorContainer = t.onErrorContainer;
    s.surface = t.surface;
    s.onSurface = t.onSurface;
    s.onSurfaceVariant = t.onSurfaceVariant;
    s.surfaceContainerLowest = t.surfaceContainerLowest;
    s.surfaceContainerLow = t.surfaceContainerLow;
    s.surfaceContainer = t.surfaceContainer;
    s.surfaceContainerHigh = t.surfaceContainerHigh;
    s.surfaceContainerHighest = t.surfaceContainerHighest;
    s.outline = t.outline;
    s.outlineVariant = t.outlineVariant;
    s.inverseSurface = t.inverseSurface;
    s.onInverseSurface = t.onInverseSurface;
    s.inversePrimary = t.inversePrimary;
    s.scrim = t.scrim;
    s.shadow = QColor::fromRgba(0xFF2A1F7A);
    s.surfaceTint = Qt::transparent;
    return s;
}

ColorRoles ColorRoles::lerp(const ColorRoles &a, const ColorRoles &b, qreal t)
{
    // The copy settles what cannot be blended: appearance is still a's at t = 0.49 and becomes b's
    // at 0.5.
    ColorRoles s = t < 0.5 ? a : b;
    // At t = 0.25 a channel going from 0 to 200 stands at 50. Since mix() does not clamp, t has to
    // stay within 0 to 1.
    for (Role r : kColorRolesRoles)
        s.*r = mix(a.*r, b.*r, t);
    return s;
}

} // namespace vuv
