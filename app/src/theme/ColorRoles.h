#pragma once

#include "theme/Tokens.h"

#include <QColor>

namespace vuv {

enum class Appearance { light, dark };

// The Material 3 colour scheme: the colour roles the program uses, built from one token set.
// Every role is always present, so the "surface as fallback" cases of the
// components never arise; they read the role directly.
struct ColorRoles
{
    Appearance appearance = Appearance::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary;
    QColor scrim;
    QColor shadow;      // 0xFF2A1F7A in both appearances
    QColor surfaceTint; // transparent: surfaces are never tinted by elevation

    bool isDark() const { return appearance == Appearance::dark; }

    static ColorRoles fromTokens(const VuvTokenSet &tokens, Appearance appearance);
    // Role by role, for the animated change of appearance.
    static ColorRoles lerp(const ColorRoles &a, const ColorRoles &b, qreal t);
};

} // namespace vuv
