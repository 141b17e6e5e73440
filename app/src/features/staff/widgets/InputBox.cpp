#include "features/staff/widgets/InputBox.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

void paintInputBox(QPainter &p, const QRectF &box, qreal radius, const QColor &outline, qreal penWidth, bool overlay,
                   bool pressed)
{
    p.setPen(QPen(outline, penWidth));
    p.setBrush(HrTonesX::hr().inputFill);
    p.drawRoundedRect(box, radius, radius);
    if (overlay) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(theme().colors().onSurface, pressed, true));
        p.drawRoundedRect(box, radius, radius);
    }
}

namespace {
// Above and below a value that takes more than one line.
constexpr int kWrappedPadding = 10;
} // namespace

InputButton::InputButton(QWidget *parent, int boxHeight) : Pressable(parent), m_boxHeight(boxHeight)
{
    followTheme(this);
    setMinimumHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A change of the desktop's text size may take the value to more lines, or fewer.
    connect(&theme(), &Theme::changed, this, [this] { valueChanged(); });
}

void InputButton::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    holdLines();
}

// The box holds the height its lines need at the width it was given (its
// minimum height), and the layout's next pass makes room for it; a value
// on one line leaves the box as it always was.
void InputButton::holdLines()
{
    if (width() <= 0 || maximumHeight() == minimumHeight())
        return;
    if (const int lines = heightFor(width()); lines != minimumHeight()) {
        setMinimumHeight(lines);
        updateGeometry();
    }
}

int InputButton::heightFor(int width) const
{
    const InputValue v = value();
    const qreal room = width - v.left - v.rightRoom;
    if (v.text.isEmpty() || room <= 0 || QFontMetricsF(v.style.font()).horizontalAdvance(v.text) <= room)
        return m_boxHeight;
    const QSizeF wrapped = TextBlock::measure(v.text, v.style, room, true);
    return std::max(m_boxHeight, int(std::ceil(wrapped.height())) + 2 * kWrappedPadding);
}

QSize InputButton::sizeHint() const
{
    // One line, or the lines a long value takes at the box's width.
    return {Pressable::sizeHint().width(), std::max(m_boxHeight, minimumHeight())};
}

QSize InputButton::minimumSizeHint() const
{
    return {0, m_boxHeight};
}

void InputButton::valueChanged()
{
    holdLines();
    updateGeometry();
    update();
}

void InputButton::paintBox(QPainter &p, bool error, bool overlay)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = isFocusShown() ? 2 : 1.5;
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const ColorRoles &c = theme().colors();
    const QColor outline = error ? c.error : (isFocusShown() ? theme().vuv().focusRing() : c.outlineVariant);
    paintInputBox(p, box, radius, outline, pen, overlay, isPressedDown());
}

void InputButton::paintValue(QPainter &p, const QColor &color) const
{
    const InputValue v = value();
    const QRectF area(v.left, 0, width() - v.left - v.rightRoom, height());
    p.setFont(v.style.font());
    if (QFontMetricsF(v.style.font()).horizontalAdvance(v.text) <= area.width()) {
        p.setPen(color);
        drawReportedText(p, area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, v.text);
        return;
    }
    TextBlock::paint(p, area, v.text, v.style, color, true, Qt::AlignVCenter | Qt::AlignLeft);
}

void InputButton::paintTrailingIcon(QPainter &p, char32_t icon) const
{
    VuvIcon::paint(p, QRectF(width() - side - iconSize, (height() - iconSize) / 2.0, iconSize, iconSize), icon,
                   iconSize, theme().colors().onSurfaceVariant);
}

} // namespace vuv::staff
