/*
 * Draws an attendance code as a rounded, filled tag, either as a widget or straight onto a
 * caller's painter. The widget's size hint and the static paint() share the same label, width and
 * height helpers, so the space asked for matches what is drawn as long as both get the same
 * arguments.
 */
#include "features/staff/widgets/CodeTag.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

CodeTag::CodeTag(AttendanceCode code, int height, int minWidth, qreal fontSize, qreal radius,
                 std::optional<QString> label, QWidget *parent)
    : QWidget(parent), m_code(code), m_height(height), m_minWidth(minWidth), m_fontSize(fontSize), m_radius(radius),
      m_label(std::move(label))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Qualified because the parameter `label`, already moved from, hides the method of that name.
    setAccessibleName(CodeTag::label());
    // Its size follows a change of the desktop's text size.
    connect(&theme(), &Theme::changed, this, [this] { updateGeometry(); });
}

int CodeTag::heightFor(int height, qreal fontSize)
{
    // The designed height, or the text's own where a larger desktop text needs more.
    return std::max(height, int(std::ceil(QFontMetricsF(vuvText(fontSize, {.weight = 800}).font()).height())));
}

QString CodeTag::labelFor(AttendanceCode code, const std::optional<QString> &label)
{
    // A label that is set wins even when it is empty; only an unset one falls through to the
    // code's own text.
    if (label)
        return *label;
    if (code == AttendanceCode::wfhHalf)
        return QStringLiteral("WFH½");
    return vuv::code(code);
}

void CodeTag::setCode(AttendanceCode code)
{
    // Stored first, since label() reads it. With a custom label the text stays and only the
    // colours change.
    m_code = code;
    setAccessibleName(label());
    updateGeometry();
    update();
}

qreal CodeTag::widthFor(AttendanceCode code, int minWidth, qreal fontSize, const std::optional<QString> &label)
{
    const qreal text =
        QFontMetricsF(vuvText(fontSize, {.weight = 800}).font()).horizontalAdvance(labelFor(code, label));
    // Text is rounded up and given 12 px of room: with a minimum of 34, text 20.3 wide gives 33
    // and so 34, while 30.2 gives 43.
    return std::max(minWidth, int(std::ceil(text)) + 12);
}

void CodeTag::paint(QPainter &p, const QRectF &box, AttendanceCode code, int height, int minWidth, qreal fontSize,
                    qreal radius, const std::optional<QString> &label)
{
    const int high = heightFor(height, fontSize);
    // A 22 high tag in a 30 high box starts 4 px down. The box's width is not consulted, so a
    // narrow box is overrun.
    const QRectF tag(box.left(), box.top() + (box.height() - high) / 2, widthFor(code, minWidth, fontSize, label),
                     high);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const StateColors &colours = theme().vuv().attendance(code);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.fill);
    p.drawRoundedRect(tag, radius, radius);
    p.setFont(vuvText(fontSize, {.weight = 800}).font());
    p.setPen(colours.fg);
    drawReportedText(p, tag, Qt::AlignCenter | Qt::TextSingleLine, labelFor(code, label));
    p.restore();
}

QSize CodeTag::sizeHint() const
{
    return {int(widthFor(m_code, m_minWidth, m_fontSize, m_label)), heightFor(m_height, m_fontSize)};
}

void CodeTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_code, m_height, m_minWidth, m_fontSize, m_radius, m_label);
}

} // namespace vuv::staff
