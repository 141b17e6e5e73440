/*
 * Keeps the time of one repeating motion and joins or leaves the shared ticker as needed. sync()
 * decides whether the loop runs at all, from the enabled flag and reduced motion; setTicking()
 * then pauses or resumes it as the owner is hidden or seen. Time gathered before a pause is kept
 * in m_elapsed.
 */
#include "ui/AmbientLoop.h"

#include "platform/accessibility/Accessibility.h"
#include "ui/AmbientTicker.h"
#include "ui/Exposure.h"

#include <QWidget>

#include <cmath>

namespace vuv {

AmbientLoop::AmbientLoop(QWidget *owner, const Timing &timing)
    : QObject(owner), m_owner(owner), m_timing(timing), m_watch(ExposureWatch::of(owner))
{
    // value() divides by the period and sync() takes a remainder by it, so zero must not get
    // through.
    if (m_timing.period.count() < 1)
        m_timing.period = std::chrono::milliseconds(1);
    connect(m_watch, &ExposureWatch::seenChanged, this, [this](bool seen) { setTicking(m_running && seen); });
    connect(&Accessibility::instance(), &Accessibility::reducedMotionChanged, this, [this] { sync(); });
    sync();
}

AmbientLoop::~AmbientLoop()
{
    if (m_ticking)
        AmbientTicker::instance().leave(this);
}

qreal AmbientLoop::elapsed() const
{
    return m_ticking ? m_elapsed + qreal(AmbientTicker::instance().now() - m_since) : m_elapsed;
}

qreal AmbientLoop::value() const
{
    if (!m_running)
        return m_timing.rest;
    const qreal period = qreal(m_timing.period.count());
    return std::fmod(elapsed(), period) / period;
}

void AmbientLoop::setEnabled(bool enabled)
{
    if (enabled == m_timing.enabled)
        return;
    m_timing.enabled = enabled;
    sync();
}

void AmbientLoop::sync()
{
    const bool wanted =
        m_timing.enabled && !(m_timing.stillUnderReducedMotion && Accessibility::instance().reducedMotion());
    if (wanted == m_running)
        return;
    if (wanted) {
        // f is the part of a cycle that the phase stands for; the loop starts
        // that far before its end, so it reaches 0 exactly `phase` later.
        const qint64 period = m_timing.period.count();
        // With period 6000 and phase 1500, f is 1500 and the loop starts at 4500, value 0.75. The
        // second remainder brings a negative phase into range: -1000 gives 5000.
        const qint64 f = ((m_timing.phase.count() % period) + period) % period;
        m_elapsed = f == 0 ? 0 : qreal(period - f);
        m_running = true;
        setTicking(m_watch->isSeen());
    } else {
        setTicking(false);
        m_running = false;
    }
    emit valueChanged(value());
    if (m_owner)
        m_owner->update();
}

void AmbientLoop::setTicking(bool ticking)
{
    if (ticking == m_ticking)
        return;
    AmbientTicker &ticker = AmbientTicker::instance();
    if (ticking) {
        m_since = ticker.now();
        m_ticking = true;
        ticker.join(this);
    } else {
        // Read before m_ticking is cleared, since elapsed() adds the time since m_since only while
        // ticking.
        m_elapsed = elapsed();
        m_ticking = false;
        ticker.leave(this);
    }
}

void AmbientLoop::frame()
{
    emit valueChanged(value());
    if (m_timing.repaintOwner && m_owner)
        m_owner->update();
}

} // namespace vuv
