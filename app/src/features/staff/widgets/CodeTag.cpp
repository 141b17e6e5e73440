#include "features/staff/widgets/CodeTag.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

CodeTag::CodeTag(AttendanceCode code, int height, int minWidth, qreal fontSize, qreal radius,
                 std::optional<QString> label, QWidget *parent)
    : QWidget(parent), m_code(code), m_height(height), m_minWidth(minWidth), m_fontSize(fontSize), m_radius(radius),
      m_label(std::move(label))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(CodeTag::label());
}

QString CodeTag::labelFor(AttendanceCode code, const std::optional<QString> &label)
{
    if (label)
        return *label;
    if (code == AttendanceCode::wfhHalf)
        return QStringLiteral("WFH½");
    return vuv::code(code);
}

void CodeTag::setCode(AttendanceCode code)
{
    m_code = code;
    setAccessibleName(label());
    updateGeometry();
    update();
}

qreal CodeTag::widthFor(AttendanceCode code, int minWidth, qreal fontSize, const std::optional<QString> &label)
{
    const qreal text =
        QFontMetricsF(vuvText(fontSize, {.weight = 800}).font()).horizontalAdvance(labelFor(code, label));
    return std::max(minWidth, int(std::ceil(text)) + 12);
}

void CodeTag::paint(QPainter &p, const QRectF &box, AttendanceCode code, int height, int minWidth, qreal fontSize,
                    qreal radius, const std::optional<QString> &label)
{
    const QRectF tag(box.left(), box.top() + (box.height() - height) / 2, widthFor(code, minWidth, fontSize, label),
                     height);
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
    return {int(widthFor(m_code, m_minWidth, m_fontSize, m_label)), m_height};
}

void CodeTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_code, m_height, m_minWidth, m_fontSize, m_radius, m_label);
}

} // namespace vuv::staff
