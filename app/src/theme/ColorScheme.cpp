/*
 * Fills a ColorScheme from design tokens and interpolates between two of them. The steps mirror
 * those for ColorRoles, but the type and its role table are separate, so a role added to one does
 * not reach the other. Both functions return a new value and leave their inputs untouched.
 */
#include "theme/ColorScheme.h"

#include "theme/Paint.h"

namespace vuv {
namespace {

using Role = QColor ColorScheme::*;
// Drives the loop in lerp(). A colour member missing here keeps the value of whichever scheme was
// copied, and so jumps at the midpoint of a transition.
constexpr Role kRoles[] = {
    &ColorScheme::primary, &ColorScheme::onPrimary, &ColorScheme::primaryContainer,
    &ColorScheme::onPrimaryContainer, &ColorScheme::secondary, &ColorScheme::onSecondary,
    &ColorScheme::secondaryContainer, &ColorScheme::onSecondaryContainer, &ColorScheme::tertiary,
    &ColorScheme::onTertiary, &ColorScheme::tertiaryContainer, &ColorScheme::onTertiaryContainer,
    &ColorScheme::error, &ColorScheme::onError, &ColorScheme::errorContainer,
    &ColorScheme::onErrorContainer, &ColorScheme::surface, &ColorScheme::onSurface,
    &ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainerLowest,
    &ColorScheme::surfaceContainerLow, &ColorScheme::surfaceContainer,
    &ColorScheme::surfaceContainerHigh, &ColorScheme::surfaceContainerHighest,
    &ColorScheme::outline, &ColorScheme::outlineVariant, &ColorScheme::inverseSurface,
    &ColorScheme::onInverseSurface, &ColorScheme::inversePrimary, &ColorScheme::scrim,
    &ColorScheme::shadow, &ColorScheme::surfaceTint,
};

} // namespace

ColorScheme ColorScheme::fromTokens(const VuvTokenSet &tokens, Appearance appearance)
{
    const TokenColors &t = tokens.colors;
    ColorScheme s;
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
    // This and the tint below are constants rather than tokens, so blending two schemes built here
    // leaves both as they are.
    s.shadow = QColor::fromRgba(0xFF2A1F7A);
    s.surfaceTint = Qt::transparent;
    return s;
}

ColorScheme ColorScheme::lerp(const ColorScheme &a, const ColorScheme &b, qreal t)
{
    // Starts from the nearer end, with a tie at 0.5 going to b, because appearance has no value in
    // between.
    ColorScheme s = t < 0.5 ? a : b;
    // Alpha is blended along with red, green and blue: opaque to fully transparent at t = 0.5
    // gives half opacity.
    for (Role r : kRoles)
        s.*r = mix(a.*r, b.*r, t);
    return s;
}

} // namespace vuv
