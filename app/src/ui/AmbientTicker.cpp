#include "ui/AmbientTicker.h"

#include "platform/clock/AnimationTime.h"
#include "ui/AmbientLoop.h"

#include <QCoreApplication>

namespace vuv {

AmbientTicker &AmbientTicker::instance()
{
    static QPointer<AmbientTicker> ticker;
    if (!ticker)
        ticker = new AmbientTicker(QCoreApplication::instance());
    return *ticker;
}

AmbientTicker::AmbientTicker(QObject *parent) : QAbstractAnimation(parent)
{
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { frame(); });
    // A test takes animation time in hand, or gives it back: the ticker
    // follows, its time going on from where it stood.
    connect(&AnimationTime::instance(), &AnimationTime::drivenByHandChanged, this, [this](bool byHand) {
        if (!m_ticking || byHand == m_onAnimationTime)
            return;
        halt();
        run();
    });
}

qint64 AmbientTicker::now() const
{
    if (!m_ticking)
        return m_base;
    return m_base + (m_onAnimationTime ? qint64(currentTime()) : m_clock.elapsed());
}

void AmbientTicker::run()
{
    m_nextFrame = m_base + kFrameMs;
    m_ticking = true;
    m_onAnimationTime = AnimationTime::instance().isDrivenByHand();
    if (m_onAnimationTime) {
        start();
    } else {
        m_clock.start();
        m_timer.start();
    }
}

void AmbientTicker::halt()
{
    // Keep the time monotonic across runs: a new run starts from zero.
    m_base = now();
    m_ticking = false;
    m_timer.stop();
    stop();
}

void AmbientTicker::join(AmbientLoop *loop)
{
    if (m_loops.contains(loop))
        return;
    m_loops.append(loop);
    if (!m_ticking)
        run();
}

void AmbientTicker::leave(AmbientLoop *loop)
{
    if (!m_loops.removeOne(loop) || !m_loops.isEmpty())
        return;
    halt();
}

void AmbientTicker::updateCurrentTime(int currentTime)
{
    if (!m_onAnimationTime)
        return;
    const qint64 t = m_base + currentTime;
    if (t < m_nextFrame)
        return;
    // Due times keep their pace whatever the ticks; after a long gap the
    // next frame is one frame on.
    m_nextFrame += kFrameMs;
    if (m_nextFrame <= t)
        m_nextFrame = t + kFrameMs;
    frame();
}

void AmbientTicker::frame()
{
    ++m_frames;
    // A loop may leave (or a new one join) while the frame is handed out.
    const QList<AmbientLoop *> loops = m_loops;
    for (AmbientLoop *loop : loops)
        if (m_loops.contains(loop))
            loop->frame();
}

} // namespace vuv
