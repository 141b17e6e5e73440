/*
 * Swaps one month's widget for the next, with a single value running from 0 to 1 that drives both.
 * show() wraps the content in a new holder and takes the previous holder out of the layout, so
 * that it can be moved by hand. Each value then goes through step(), and finish() removes the old
 * holder and leaves the new one in place.
 */
#include "features/employee/attendance/MonthSwitcher.h"

#include "features/employee/widgets/OffsetLayout.h"
#include "theme/Paint.h"
#include "ui/Motion.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>

namespace vuv::employee {

namespace {

void setOpacity(QWidget *widget, qreal opacity)
{
    if (!widget)
        return;
    if (opacity >= 1) {
        // Removing the effect also deletes it, so a pointer to it must not be kept between calls.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

MonthSwitcher::MonthSwitcher(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_run = new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::jump);
    connect(m_run, &AnimatedValue::valueChanged, this, [this](qreal t) { step(t); });
    connect(m_run, &AnimatedValue::finished, this, [this] { finish(); });
}

QWidget *MonthSwitcher::current() const
{
    return m_offset && m_offset->count() ? m_offset->itemAt(0)->widget() : nullptr;
}

QWidget *MonthSwitcher::leaving() const
{
    return m_old;
}

bool MonthSwitcher::isSwitching() const
{
    return m_old != nullptr;
}

void MonthSwitcher::show(QWidget *content, int direction)
{
    // A change during a change: the one leaving goes at once.
    if (m_old)
        delete m_old;
    QWidget *previous = m_holder;
    m_holder = new QWidget(this);
    m_offset = new OffsetLayout(m_holder);
    m_offset->addWidget(content);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_holder);
    m_direction = direction;
    if (previous) {
        // Read before the holder leaves the layout: step() places it relative to this rectangle,
        // so the shifts do not add up.
        m_oldRect = previous->geometry();
        layout()->removeWidget(previous);
        previous->setGeometry(m_oldRect);
        previous->raise();
        m_old = previous;
    }
    if (!previous || direction == 0 || AnimatedValue::jumps(this, AnimatedValue::ReducedMotion::jump)) {
        // The value has to be 1 first, or finish() would return without clearing anything.
        m_run->jumpTo(1);
        finish();
        return;
    }
    m_run->jumpTo(0);
    step(0);
    m_run->animateTo(1, switchMs, standardEasing());
}

void MonthSwitcher::step(qreal t)
{
    // At a width of 400 the shift is 60: halfway through a step forward the new content is 30 to
    // the right, the old one 30 to the left.
    const qreal shift = 0.15 * width();
    if (m_offset)
        m_offset->setOffset(QPointF(m_direction * shift * (1 - t), 0));
    setOpacity(m_holder, t);
    if (m_old) {
        m_old->setGeometry(m_oldRect.translated(int(-m_direction * shift * t), 0));
        setOpacity(m_old, 1 - t);
    }
}

void MonthSwitcher::finish()
{
    // Setting the run back to its start also reports a finish.
    if (m_run->value() < 1)
        return;
    if (m_old) {
        m_old->hide();
        m_old->deleteLater();
        // Cleared now, so isSwitching() is false before the deferred deletion happens.
        m_old = nullptr;
    }
    if (m_offset)
        m_offset->setOffset(QPointF());
    setOpacity(m_holder, 1);
}

} // namespace vuv::employee
