#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

namespace vuv {

// The keyboard focus indicator: a border (2 px unless given) whose inner edge lies `offset`
// away from the child's edge (inside it when negative), with corners of
// radius + offset + 2 at its outer edge. Colour: the token focusRing unless given.
//
// A ring outside its control (offset ≥ 0, as buttons use) is drawn by the
// control's Outset; a ring inside (the sidebar's offset −4) by the control
// itself. Both go through paint().
struct FocusRing
{
    qreal radius = 0;
    qreal offset = 2;
    std::optional<QColor> color{};
    // A field's focus halo is a wider, paler ring of the same shape.
    qreal thickness = width;

    static constexpr qreal width = 2;

    // Whether focus that arrived for `reason` shows the ring: only focus the
    // keyboard brought (Tab, Backtab, a shortcut). Qt moves the focus on with
    // the Tab reason when the focused control is disabled or hidden, too; when
    // the person's last input was with the pointer (a click whose control then
    // went busy or away), that is no keyboard focus and shows no ring.
    static bool shownFor(Qt::FocusReason reason);
    // Starts following whether the person last used the keyboard or the
    // pointer; each control that shows the ring calls it when it is made.
    static void followInput();

    // The outer edge of the ring around a child occupying `child`.
    QRectF outerRect(const QRectF &child) const;
    QColor effectiveColor() const;
    void paint(QPainter &p, const QRectF &child) const;
};

} // namespace vuv
