/*
 * Draws one number as text and animates it towards a target. The target and the animated number
 * are kept apart: painting formats the animated one, while the accessible name and the size hint
 * use the target. The first show event or settle() starts the widget off, and from then on
 * setValue() animates instead of waiting for a showing.
 */
#include "features/staff/widgets/KpiCount.h"

#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {
// Digits of equal width keep the text from shifting sideways while the number runs.
TextStyle kpiCountTabular(TextStyle style)
{
    style.tabularFigures = true;
    return style;
}
} // namespace

KpiCount::KpiCount(qreal value, Format format, const TextStyle &style, QWidget *parent)
    : QWidget(parent), m_value(value), m_format(std::move(format)), m_style(kpiCountTabular(style)),
      m_shown(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(finalText());
    connect(m_shown, &AnimatedValue::finished, this, [this] {
        // A run that ends on a number other than the current target is not announced.
        if (isDone())
            emit counted();
    });
}

void KpiCount::setValue(qreal value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(finalText());
    updateGeometry();
    // Before the first showing the count starts from 0 when it is shown.
    if (m_started)
        m_shown->animateTo(value, durationMs, QEasingCurve(QEasingCurve::OutCubic));
    update();
}

void KpiCount::setFormat(Format format)
{
    m_format = std::move(format);
    setAccessibleName(finalText());
    updateGeometry();
    update();
}

void KpiCount::setTextStyle(const TextStyle &style)
{
    m_style = kpiCountTabular(style);
    updateGeometry();
    update();
}

void KpiCount::settle()
{
    // Marking the count as started keeps a later show event from running it again from 0.
    m_started = true;
    m_shown->jumpTo(m_value);
}

void KpiCount::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_shown->animateTo(m_value, durationMs, QEasingCurve(QEasingCurve::OutCubic));
}

qreal KpiCount::shownNumber() const
{
    return m_shown->value();
}

bool KpiCount::isDone() const
{
    return m_shown->value() == m_value;
}

QString KpiCount::format(qreal number, bool done) const
{
    // Without a format the number is rounded to a whole one, so 2.5 reads "3".
    return m_format ? m_format(number, done) : QString::number(std::round(number), 'f', 0);
}

QString KpiCount::text() const
{
    return format(shownNumber(), isDone());
}

QSize KpiCount::sizeHint() const
{
    // Only the two ends of the count are measured. A text in between that comes out wider than
    // both is scaled down by paintEvent.
    const QSizeF from = TextBlock::measure(format(0, m_value == 0), m_style, QWIDGETSIZE_MAX, false);
    const QSizeF to = TextBlock::measure(format(m_value, true), m_style, QWIDGETSIZE_MAX, false);
    return {int(std::ceil(std::max(from.width(), to.width()))), int(std::ceil(m_style.lineHeight()))};
}

QSize KpiCount::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void KpiCount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString shown = text();
    const QColor color = m_style.color.value_or(theme().colors().onSurface);
    const qreal natural = TextBlock::measure(shown, m_style, QWIDGETSIZE_MAX, false).width();
    const QRectF box(rect());
    if (natural <= box.width() || natural <= 0) {
        TextBlock::paint(p, box, shown, m_style, color, false, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    // Too wide: shrink about the left middle so the figure stays whole.
    const qreal scale = box.width() / natural;
    p.translate(0, box.height() / 2);
    p.scale(scale, scale);
    // The height is divided by the scale because the painter multiplies it again: 80 px for a text
    // of 100 gives 0.8, and a height of 36 becomes 45 here, which paints as 36.
    const qreal h = box.height() / scale;
    TextBlock::paint(p, QRectF(0, -h / 2, natural, h), shown, m_style, color, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv::staff
