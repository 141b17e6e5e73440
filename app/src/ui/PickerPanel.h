#pragma once

#include <QWidget>

class QBoxLayout;

namespace vuv {

class OverlayRoute;

// What the date and time pickers share: the dialog surface, the row of
// "Cancel" and "OK" at the bottom right, and the way they open.
namespace picker {

inline constexpr qreal radius = 28;

// The panel's rounded surface (lowest container when light, high when dark).
void paintSurface(QWidget *panel);
// Ends `column` with the buttons, right-aligned.
void addButtons(QBoxLayout *column, QWidget *cancel, QWidget *ok);
// Pushes `panel` as a centred dialog on the overlay host of `context`; null
// (and `panel` deleted) when there is no host.
OverlayRoute *open(QWidget *context, QWidget *panel);

} // namespace picker
} // namespace vuv
