#include "widgets/CountUp.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "platform/accessibility/Accessibility.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <cmath>

namespace vuv {

namespace {
TextStyle tabular(TextStyle style)
{
    style.tabularFigures = true;
    return style;
}
} // namespace

CountUp::CountUp(qint64 value, const TextStyle &style, Format format, QWidget *parent)
    : QWidget(parent), m_value(value), m_style(tabular(style)), m_format(std::move(format))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CountUp::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    updateGeometry();
    // Before the first showing the count starts from 0 when it is shown.
    if (m_started)
        runTo(value);
    update();
}

void CountUp::setTextStyle(const TextStyle &style)
{
    m_style = tabular(style);
    updateGeometry();
    update();
}

void CountUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    runTo(m_value);
}

void CountUp::runTo(qint64 value)
{
    if (m_run)
        m_run->stop();
    delete m_run;
    const qreal from = m_shown;
    const auto show = [this](qreal v) {
        const qint64 before = shownNumber();
        m_shown = v;
        if (shownNumber() != before) {
            update();
            emit shownNumberChanged();
        }
    };
    if (Accessibility::instance().reducedMotion() || qreal(value) == from) {
        show(qreal(value));
        emit settled();
        return;
    }
    m_run = new QVariantAnimation(this);
    m_run->setStartValue(from);
    m_run->setEndValue(qreal(value));
    m_run->setDuration(durationMs);
    m_run->setEasingCurve(emphasizedDecelerate());
    connect(m_run, &QVariantAnimation::valueChanged, this, [show](const QVariant &v) { show(v.toReal()); });
    connect(m_run, &QVariantAnimation::finished, this, [this, show, value] {
        show(qreal(value));
        m_run->deleteLater();
        m_run = nullptr;
        emit settled();
    });
    m_run->start();
}

qint64 CountUp::shownNumber() const
{
    // std::llround rounds halves away from zero.
    return std::llround(m_shown);
}

QString CountUp::format(qint64 n) const
{
    return m_format ? m_format(n) : QString::number(n);
}

QString CountUp::text() const
{
    return format(shownNumber());
}

QSize CountUp::sizeHint() const
{
    const QSizeF a = TextBlock::measure(format(0), m_style, QWIDGETSIZE_MAX, false);
    const QSizeF b = TextBlock::measure(format(m_value), m_style, QWIDGETSIZE_MAX, false);
    return QSize(int(std::ceil(std::max(a.width(), b.width()))), int(std::ceil(std::max(a.height(), b.height()))));
}

void CountUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor color = m_style.color.value_or(theme().colors().onSurface);
    TextBlock::paint(p, QRectF(rect()), text(), m_style, color, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv
