/*
 * Shows a number that animates towards its target. m_value is the target, while the AnimatedValue
 * holds the running figure that text() rounds, formats and paints. The first show event starts the
 * count from 0; until then setValue() only stores the target.
 */
#include "widgets/CountUp.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <cmath>

namespace vuv {

namespace {
TextStyle countUpTabular(TextStyle style)
{
    style.tabularFigures = true;
    return style;
}
} // namespace

CountUp::CountUp(qint64 value, const TextStyle &style, Format format, QWidget *parent)
    : QWidget(parent), m_value(value), m_style(countUpTabular(style)), m_format(std::move(format)),
      m_shown(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_shown, &AnimatedValue::valueChanged, this, [this] {
        // Many animation steps round to the same number: 4.6 and 5.3 both show 5 and give one
        // signal between them.
        if (shownNumber() == m_lastShown)
            return;
        m_lastShown = shownNumber();
        emit shownNumberChanged();
    });
    connect(m_shown, &AnimatedValue::finished, this, &CountUp::settled);
}

bool CountUp::isRunning() const
{
    return m_shown->isRunning();
}

void CountUp::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The size hint depends on the target, so the layout has to ask again.
    updateGeometry();
    // Before the first showing the count starts from 0 when it is shown.
    if (m_started)
        runTo(value);
    update();
}

void CountUp::setTextStyle(const TextStyle &style)
{
    m_style = countUpTabular(style);
    updateGeometry();
    update();
}

void CountUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Later show events, such as after a page is hidden and shown again, do not restart the count.
    m_started = true;
    runTo(m_value);
}

void CountUp::runTo(qint64 value)
{
    // Nothing to count, as when a value of 0 is first shown or the new target equals the figure on
    // screen.
    if (qreal(value) == m_shown->value()) {
        m_shown->jumpTo(qreal(value));
        return;
    }
    m_shown->animateTo(qreal(value), durationMs, emphasizedDecelerate());
}

qint64 CountUp::shownNumber() const
{
    // std::llround rounds halves away from zero.
    return std::llround(m_shown->value());
}

QString CountUp::format(qint64 n) const
{
    // An empty format falls back to plain digits.
    return m_format ? m_format(n) : QString::number(n);
}

QString CountUp::text() const
{
    return format(shownNumber());
}

QSize CountUp::sizeHint() const
{
    // Measures both 0 and the target and keeps the larger width and height, so a format whose text
    // for 0 is the longer still fits. Rounded up so that fractions are not clipped.
    const QSizeF a = TextBlock::measure(format(0), m_style, QWIDGETSIZE_MAX, false);
    const QSizeF b = TextBlock::measure(format(m_value), m_style, QWIDGETSIZE_MAX, false);
    return QSize(int(std::ceil(std::max(a.width(), b.width()))), int(std::ceil(std::max(a.height(), b.height()))));
}

void CountUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The style's own colour wins; otherwise the current theme's is looked up at each paint.
    const QColor color = m_style.color.value_or(theme().colors().onSurface);
    TextBlock::paint(p, QRectF(rect()), text(), m_style, color, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv
