/*
 * Runs a repeating 0..1 value for an owner widget on a QVariantAnimation that is made when first
 * needed. sync() starts or stops it from the enabled flag and the reduced motion setting, while
 * the event filter feeds the owner's Show and Hide into followVisibility(), which resumes or
 * pauses it. Frames go out through valueChanged and an update of the owner.
 */
#include "features/employee/garden_art/Looping.h"

#include "platform/accessibility/Accessibility.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace vuv::employee {

Looping::Looping(QWidget *owner, const Timing &timing) : QObject(owner), m_owner(owner), m_timing(timing)
{
    // Read before sync(), which pauses a loop it starts while this is false; a null owner counts
    // as hidden.
    m_shown = owner && owner->isVisible();
    if (owner)
        owner->installEventFilter(this);
    connect(&Accessibility::instance(), &Accessibility::reducedMotionChanged, this, [this] { sync(); });
    sync();
}

qreal Looping::value() const
{
    // A paused loop still counts as running and reports the position it was paused at; `rest` is
    // for a stopped one.
    if (!m_running || !m_c)
        return m_timing.rest;
    const int duration = m_c->duration();
    return duration > 0 ? qreal(m_c->currentLoopTime()) / duration : 0.0;
}

bool Looping::isPaused() const
{
    return m_c && m_c->state() == QAbstractAnimation::Paused;
}

void Looping::setEnabled(bool enabled)
{
    if (enabled == m_timing.enabled)
        return;
    m_timing.enabled = enabled;
    sync();
}

void Looping::sync()
{
    const bool wanted = m_timing.enabled && !Accessibility::instance().reducedMotion();
    if (wanted && !m_running) {
        if (!m_c) {
            m_c = new QVariantAnimation(this);
            m_c->setStartValue(0.0);
            m_c->setEndValue(1.0);
            // At least 1 ms, since the phase is taken modulo this below.
            m_c->setDuration(int(std::max<qint64>(1, m_timing.period.count())));
            m_c->setLoopCount(-1);
            connect(m_c, &QVariantAnimation::valueChanged, this, [this] {
                emit valueChanged(value());
                if (m_owner)
                    m_owner->update();
            });
        }
        // Set before start(), so that a valueChanged raised while starting reads the position, not
        // `rest`.
        m_running = true;
        const qint64 period = m_c->duration();
        // f is the part of a cycle that the phase stands for; the loop starts
        // that far before its end, so it reaches 0 exactly `phase` later.
        const qint64 f = ((m_timing.phase.count() % period) + period) % period;
        m_c->start();
        // Set after start(), which begins at 0. Period 2000 and phase 1000 start at 1000, so
        // value() is 0.5; phase -500 gives f = 1500 and starts at 500.
        m_c->setCurrentTime(f == 0 ? 0 : int(period - f));
        followVisibility();
        emit valueChanged(value());
        if (m_owner)
            m_owner->update();
    } else if (!wanted && m_running) {
        m_running = false;
        m_c->stop();
        emit valueChanged(value());
        if (m_owner)
            m_owner->update();
    }
}

void Looping::followVisibility()
{
    if (!m_running || !m_c)
        return;
    if (m_shown && m_c->state() == QAbstractAnimation::Paused)
        m_c->resume();
    else if (!m_shown && m_c->state() == QAbstractAnimation::Running)
        m_c->pause();
}

bool Looping::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        if (event->type() == QEvent::Show) {
            m_shown = true;
            followVisibility();
        } else if (event->type() == QEvent::Hide) {
            m_shown = false;
            followVisibility();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vuv::employee
