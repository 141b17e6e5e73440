/*
 * Measures and paints a pill of a dot and a label, either as a widget or straight into a view's
 * painter. The widget and the static calls share the same measuring and painting code, so both
 * look alike. DotPill keeps the label and colours it was last given; ActivePill derives them from
 * one flag and the theme, and hands them down through set().
 */
#include "features/staff/widgets/DotPill.h"

#include "ui/PaintedText.h"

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
    // The colours are kept as plain values, so a theme change reaches the pill only through
    // another set().
    m_label = label;
    m_fill = fill;
    m_text = textColor;
    m_dot = dotColor;
    setAccessibleName(label);
    // The width depends on the label, so the parent layout has to ask for the size again.
    updateGeometry();
    update();
}

//  |7| dot 7 |6| label |9|
QSize DotPill::sizeFor(const QString &label)
{
    const qreal text = QFontMetricsF(pillText().font()).horizontalAdvance(label);
    // The text width is rounded up so the label keeps its full room: 30.2 px of text gives 7 + 7 +
    // 6 + 31 + 9 = 60.
    return {kLeft + kDotPillDot + kDotPillGap + int(std::ceil(text)) + kRight, kDotPillHeight};
}

QSize DotPill::sizeHint() const
{
    return sizeFor(m_label);
}

void DotPill::paint(QPainter &p, const QRectF &box, const QString &label, QColor fill, QColor textColor,
                    QColor dotColor)
{
    // The painter may be the caller's, in the middle of painting a row, so its state is put back
    // at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    p.setBrush(dotColor);
    p.drawEllipse(QRectF(box.left() + kLeft, box.top() + (box.height() - kDotPillDot) / 2.0, kDotPillDot, kDotPillDot));
    p.setFont(pillText().font());
    p.setPen(textColor);
    // Starts 20 px from the left edge and reaches 2 px into the right padding, which leaves a
    // label measured by sizeFor() a little slack.
    const QRectF text(box.left() + kLeft + kDotPillDot + kDotPillGap, box.top(),
                      box.width() - kLeft - kDotPillDot - kDotPillGap - kRight + 2, box.height());
    drawReportedText(p, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    p.restore();
}

void DotPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_label, m_fill, m_text, m_dot);
}

// The base starts out empty; apply() fills it in before the constructor ends, and again whenever
// the theme changes.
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

namespace {

QString activeLabel(bool active)
{
    return active ? QStringLiteral("Active") : QStringLiteral("Left");
}

const StateColors &activeColors(bool active)
{
    const VuvColors &v = theme().vuv();
    return active ? v.status(TaskStatus::completed) : v.attendance(AttendanceCode::weeklyOff);
}

} // namespace

QSize ActivePill::sizeFor(bool active)
{
    return DotPill::sizeFor(activeLabel(active));
}

void ActivePill::paint(QPainter &p, const QRectF &box, bool active)
{
    const StateColors &c = activeColors(active);
    DotPill::paint(p, box, activeLabel(active), c.fill, c.fg, c.strong);
}

void ActivePill::apply()
{
    const StateColors &c = activeColors(m_active);
    set(activeLabel(m_active), c.fill, c.fg, c.strong);
}

} // namespace vuv::staff
