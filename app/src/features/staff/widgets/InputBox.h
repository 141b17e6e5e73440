#pragma once

#include "theme/Typography.h"
#include "ui/Pressable.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vuv::staff {

// The box of a staff field that is one button (a select, a date, a tap
// field): the input fill inside a rounded outline, and the hover or press
// overlay over it when `overlay`.
void paintInputBox(QPainter &p, const QRectF &box, qreal radius, const QColor &outline, qreal penWidth, bool overlay,
                   bool pressed);

// What such a box shows as its value: `text` in `style` from `left`,
// leaving `rightRoom` at the right end.
struct InputValue
{
    QString text;
    TextStyle style;
    qreal left = 0;
    qreal rightRoom = 0;
};

// Such a box as a button: it follows the theme, is `boxHeight` high and
// takes the width it is given. A value too long for one line (a long choice
// at a larger desktop text) takes more lines, and the box grows to hold
// them. Its subclasses say what their value is, and paint it with these.
class InputButton : public Pressable
{
public:
    static constexpr qreal radius = 12;
    static constexpr int side = 12;
    static constexpr int iconSize = 18;

    InputButton(QWidget *parent, int boxHeight);

    // The height the value needs at `width`: the box's own, or more where
    // the value takes more than one line.
    int heightFor(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // To call when the value changed: the box may take another height.
    void valueChanged();

protected:
    void interactionUpdated() override { update(); }
    void resizeEvent(QResizeEvent *event) override;
    virtual InputValue value() const = 0;
    // The box; its outline is the error colour when `error`, else the focus
    // ring while focus shows.
    void paintBox(QPainter &p, bool error, bool overlay);
    // The value in `color`: on one line, or wrapped where it does not fit.
    void paintValue(QPainter &p, const QColor &color) const;
    // An icon at the right end, in the muted text colour.
    void paintTrailingIcon(QPainter &p, char32_t icon) const;

private:
    void holdLines();

    int m_boxHeight;
};

} // namespace vuv::staff
