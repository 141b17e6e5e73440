#pragma once

#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QList>
#include <QPointF>
#include <QStringView>

#include <array>

namespace vuv {

// The three colours of one status or attendance code.
struct StateColors
{
    QColor fg;     // text and icons drawn on the fill
    QColor fill;   // background of pills, cells and tiles
    QColor strong; // dots, borders, bars and icons on a neutral surface

    friend bool operator==(const StateColors &, const StateColors &) = default;
};

// One box shadow, in logical pixels, with the normal blur style.
struct BoxShadow
{
    QColor color;
    QPointF offset;
    qreal blur = 0;
    qreal spread = 0;
};
using ShadowLevel = QList<BoxShadow>;

// A linear gradient in alignment coordinates: -1..1 across the box, y downwards.
struct AlignedGradient
{
    QPointF begin;
    QPointF end;
    QGradientStops stops;

    QLinearGradient forRect(const QRectF &box) const;
};

// The named colours of one appearance, in the order the sets define them.
struct TokenColors
{
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor accent, onAccent;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary;
    QColor focusRing, scrim;
};

// Keys of the task-status colours, in the order of TaskStatus.
inline constexpr std::array<const char16_t *, 3> kStatusKeys = {u"completed", u"inProgress", u"delayed"};
// Keys of the attendance colours: the wire codes of AttendanceCode.
inline constexpr std::array<const char16_t *, 10> kAttendanceKeys = {u"P",  u"A",  u"HD", u"WFH", u"WFHH",
                                                                     u"EL", u"PL", u"CO", u"H",   u"WO"};

// The single source of every colour, shadow and gradient of one appearance.
// Two sets exist (VuvTokens::light() and VuvTokens::dark()); both are built
// once on first use and never change.
struct VuvTokenSet
{
    TokenColors colors;
    std::array<StateColors, kStatusKeys.size()> status;         // by kStatusKeys
    std::array<StateColors, kAttendanceKeys.size()> attendance; // by kAttendanceKeys
    std::array<ShadowLevel, 3> shadows;                         // index 0 = level 1
    AlignedGradient brandGradient;

    // A named colour. Names are fixed; an unknown one is a programming error
    // and stops the program at once.
    const QColor &operator[](QStringView name) const;
    const StateColors &statusByKey(QStringView key) const;
    const StateColors &attendanceByCode(QStringView code) const;
    // Elevation 1..3; 0 (or anything else) is no shadow.
    const ShadowLevel &shadow(int level) const;

    // The 33 colour names in their defined order.
    static const QList<QStringView> &colorNames();
};

namespace VuvTokens {
const VuvTokenSet &light();
const VuvTokenSet &dark();
} // namespace VuvTokens

} // namespace vuv
