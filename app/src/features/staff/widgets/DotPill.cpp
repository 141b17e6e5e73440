#include "features/staff/widgets/DotPill.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kDotPillHeight = 24;
constexpr int kLeft = 7;
constexpr int kRight = 9;
constexpr int kDotPillDot = 7;
constexpr int kDotPillGap = 6;

TextStyle pillText()
{
    return vuvText(12, {.weight = 700});
}

} // namespace

DotPill::DotPill(const QString &label, QColor fill, QColor textColor, QColor dotColor, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set(label, fill, textColor, dotColor);
}

void DotPill::set(const QString &label, QColor fill, QColor textColor, QColor dotColor)
{
    m_label = label;
    m_fill = fill;
    m_text = textColor;
    m_dot = dotColor;
    setAccessibleName(label);
    updateGeometry();
    update();
}

//  |7| dot 7 |6| label |9|
QSize DotPill::sizeHint() const
{
    const qreal text = QFontMetricsF(pillText().font()).horizontalAdvance(m_label);
    return {kLeft + kDotPillDot + kDotPillGap + int(std::ceil(text)) + kRight, kDotPillHeight};
}

void DotPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setBrush(m_dot);
    p.drawEllipse(QRectF(kLeft, (height() - kDotPillDot) / 2.0, kDotPillDot, kDotPillDot));
    p.setFont(pillText().font());
    p.setPen(m_text);
    const QRect text(kLeft + kDotPillDot + kDotPillGap, 0, width() - kLeft - kDotPillDot - kDotPillGap - kRight + 2,
                     height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
}

ActivePill::ActivePill(bool active, QWidget *parent) : DotPill({}, {}, {}, {}, parent), m_active(active)
{
    apply();
    connect(&theme(), &Theme::changed, this, [this] { apply(); });
}

void ActivePill::setActive(bool active)
{
    m_active = active;
    apply();
}

void ActivePill::apply()
{
    const VuvColors &v = theme().vuv();
    const StateColors &c = m_active ? v.status(TaskStatus::completed) : v.attendance(AttendanceCode::weeklyOff);
    set(m_active ? QStringLiteral("Active") : QStringLiteral("Left"), c.fill, c.fg, c.strong);
}

} // namespace vuv::staff
