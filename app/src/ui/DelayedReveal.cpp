/*
 * Runs a sequence that goes one way: the first show starts a clock timer, its end starts the fade
 * of an opacity effect on the child, and the end of the fade removes the effect. m_timer and
 * m_shown keep it from starting twice.
 */
#include "ui/DelayedReveal.h"

#include "platform/clock/Clock.h"
#include "theme/Paint.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace vuv {

DelayedReveal::DelayedReveal(QWidget *child, int delayMs, QWidget *parent)
    : QWidget(parent), m_delay(delayMs), m_fade(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_effect(new QGraphicsOpacityEffect(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_effect->setOpacity(0);
    child->setGraphicsEffect(m_effect);
    connect(m_fade, &AnimatedValue::valueChanged, this, [this](qreal v) {
        if (m_effect)
            m_effect->setOpacity(v);
    });
    connect(m_fade, &AnimatedValue::finished, this, [this] {
        // Fully shown: drop the effect, it costs an offscreen pass per paint.
        if (m_shown && m_fade->value() >= 1 && m_effect) {
            // Qt deletes the old effect when another or none is set, so m_effect is cleared with
            // it and the handler above skips later values.
            QWidget::layout()->itemAt(0)->widget()->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
    });
}

void DelayedReveal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_timer || m_shown)
        return; // shown again: the delay is not restarted
    m_timer = Clock::instance().singleShot(m_delay, this, [this] { reveal(); });
}

void DelayedReveal::reveal()
{
    m_shown = true;
    m_fade->animateTo(1, motion::revealFadeMs, linearEasing());
    emit revealed();
}

} // namespace vuv
