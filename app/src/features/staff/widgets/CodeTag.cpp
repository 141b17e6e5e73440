#include "features/staff/widgets/CodeTag.h"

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

QSize CodeTag::sizeHint() const
{
    const qreal text = QFontMetricsF(vuvText(m_fontSize, {.weight = 800}).font()).horizontalAdvance(label());
    return {std::max(m_minWidth, int(std::ceil(text)) + 12), m_height};
}

void CodeTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StateColors &colours = theme().vuv().attendance(m_code);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.fill);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setFont(vuvText(m_fontSize, {.weight = 800}).font());
    p.setPen(colours.fg);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label());
}

} // namespace vuv::staff
