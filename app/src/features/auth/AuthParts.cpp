/*
 * Builds the pieces the sign-in screens share: a heading, a main button and a step bar. The step
 * bar remembers the previous and the current step beside an animated value that runs from 0 to 1,
 * and painting blends each segment's width and colour between the two steps. Its size hint and its
 * segment getters follow the current step alone, whatever the animation shows.
 */
#include "features/auth/AuthParts.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

AuthTitle::AuthTitle(const QString &title, const QString &subtitle, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(6);
    m_title = new VuvLabel(title, vuvText(26, {.weight = 800, .line = 32, .tracking = -0.02}), this);
    m_title->setWordWrap(true);
    m_title->setAccessibleName(title);
    column->addWidget(m_title);
    m_subtitle = new VuvLabel({}, vuvText(14.5, {.line = 21}), this);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    // Goes through the setter so that an empty subtitle starts hidden and takes no room in the
    // column.
    setSubtitle(subtitle);
}

void AuthTitle::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

void AuthTitle::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString AuthTitle::title() const
{
    return m_title->text();
}

QString AuthTitle::subtitle() const
{
    return m_subtitle->text();
}

VuvButton *makeAuthCta(const QString &label, std::optional<char32_t> icon, QWidget *parent)
{
    auto *button = new VuvButton(label, VuvButtonVariant::primary, VuvButtonSize::large, parent);
    button->setIcon(icon);
    button->setExpand(true);
    return button;
}

// At least one step is kept, so the gap count in sizeHint() can't go negative. Both steps start
// equal, so the first paint shows the settled look.
StepIndicator::StepIndicator(int step, int steps, QWidget *parent)
    : QWidget(parent), m_step(step), m_steps(qMax(1, steps)), m_previousStep(step)
{
    m_change = new AnimatedValue(this, 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    updateAccessibleName();
    followTheme(this);
}

void StepIndicator::setStep(int step)
{
    if (step == m_step)
        return;
    // Saved before m_step is overwritten, as painting needs both ends of the change.
    m_previousStep = m_step;
    m_step = step;
    m_change->jumpTo(0);
    m_change->animateTo(1, 250, standardEasing());
    updateAccessibleName();
    updateGeometry();
}

void StepIndicator::updateAccessibleName()
{
    setAccessibleName(QStringLiteral("Step %1 of %2").arg(m_step).arg(m_steps));
}

namespace {
int widthFor(int index, int step)
{
    return index + 1 == step ? StepIndicator::currentWidth : StepIndicator::otherWidth;
}

QColor colorFor(int index, int step)
{
    // Steps count from 1 and segments from 0: at step 2, index 0 is completed, index 1 current and
    // index 2 still to come.
    const int n = index + 1;
    if (n == step)
        return theme().colors().primary;
    if (n < step)
        return theme().vuv().status(TaskStatus::completed).strong;
    return theme().colors().outlineVariant;
}
} // namespace

int StepIndicator::segmentWidth(int index) const
{
    return widthFor(index, m_step);
}

QColor StepIndicator::segmentColor(int index) const
{
    return colorFor(index, m_step);
}

QSize StepIndicator::sizeHint() const
{
    // With three steps, the current one among them, this is 28 + 12 + 12 plus two gaps of 6, so
    // 64.
    int width = 0;
    for (int i = 0; i < m_steps; ++i)
        width += segmentWidth(i);
    return {width + gap * (m_steps - 1), barHeight};
}

void StepIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal t = m_change->value();
    qreal x = 0;
    for (int i = 0; i < m_steps; ++i) {
        // Halfway from step 1 to 2 the first two segments are both 20 wide: one shrinks as the
        // other grows, and the bar's total stays the same.
        const qreal w = lerp(widthFor(i, m_previousStep), widthFor(i, m_step), t);
        p.setBrush(mix(colorFor(i, m_previousStep), colorFor(i, m_step), t));
        p.drawRoundedRect(QRectF(x, 0, w, barHeight), barHeight / 2.0, barHeight / 2.0);
        x += w + gap;
    }
}

} // namespace vuv
