#pragma once

#include "enums/AttendanceCode.h"
#include "enums/TaskStatus.h"
#include "theme/Tokens.h"

namespace vuv {

// Carries one token set into the theme. Exactly two instances exist, one per
// appearance; components read the program's own colours (status and
// attendance colours, accent, focus ring, scrim, shadows, brand gradient)
// through the instance of the theme in effect.
class VuvColors
{
public:
    static const VuvColors &light();
    static const VuvColors &dark();

    const VuvTokenSet &tokens;

    // completed → "completed", inProgress → "inProgress", any later → "delayed".
    const StateColors &status(TaskStatus s) const;
    // The colours of a tile or a pill drawn on a row tinted in the
    // in-progress colour (an unread notification, the inbox's selected
    // report). An in-progress fill is that tint itself in the dark theme, and
    // all but it in the light one: it is lifted toward its strong colour.
    StateColors statusOnTint(TaskStatus s) const;
    // By the code's wire text, so wfhHalf reads "WFHH".
    const StateColors &attendance(AttendanceCode c) const;
    const QColor &accent() const { return tokens.colors.accent; }
    const QColor &onAccent() const { return tokens.colors.onAccent; }
    const QColor &focusRing() const { return tokens.colors.focusRing; }
    const QColor &scrim() const { return tokens.colors.scrim; }

    // During an animated change of appearance: never blended, the set flips
    // at the half-way point. With no second instance the first one stays.
    static const VuvColors &lerp(const VuvColors &a, const VuvColors *b, qreal t);

private:
    explicit VuvColors(const VuvTokenSet &set) : tokens(set) {}
};

} // namespace vuv
