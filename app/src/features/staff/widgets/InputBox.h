#pragma once

#include "ui/Pressable.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace vuv {
struct TextStyle;
}

namespace vuv::staff {

// The box of a staff field that is one button (a select, a date, a tap
// field): the input fill inside a rounded outline, and the hover or press
// overlay over it when `overlay`.
void paintInputBox(QPainter &p, const QRectF &box, qreal radius, const QColor &outline, qreal penWidth, bool overlay,
                   bool pressed);

// Such a box as a button: it follows the theme, has one fixed height and
// takes the width it is given. Its subclasses paint their value with these.
class InputButton : public Pressable
{
public:
    static constexpr qreal radius = 12;
    static constexpr int side = 12;
    static constexpr int iconSize = 18;

    InputButton(QWidget *parent, int boxHeight);

protected:
    void interactionUpdated() override { update(); }
    // The box; its outline is the error colour when `error`, else the focus
    // ring while focus shows.
    void paintBox(QPainter &p, bool error, bool overlay);
    // `text` from `left`, elided to leave `rightRoom` at the right end.
    void paintValue(QPainter &p, qreal left, qreal rightRoom, const QString &text, const TextStyle &style,
                    const QColor &color) const;
    // An icon at the right end, in the muted text colour.
    void paintTrailingIcon(QPainter &p, char32_t icon) const;
};

} // namespace vuv::staff
