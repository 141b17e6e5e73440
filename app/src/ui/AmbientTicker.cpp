#include "ui/AmbientTicker.h"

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

AmbientTicker::AmbientTicker(QObject *parent) : QAbstractAnimation(parent) {}

qint64 AmbientTicker::now() const
{
    return state() == Running ? m_base + currentTime() : m_base;
}

void AmbientTicker::join(AmbientLoop *loop)
{
    if (m_loops.contains(loop))
        return;
    m_loops.append(loop);
    if (state() != Running) {
        m_lastFrame = m_base;
        start();
    }
}

void AmbientTicker::leave(AmbientLoop *loop)
{
    if (!m_loops.removeOne(loop) || !m_loops.isEmpty())
        return;
    // Keep the time monotonic across runs: a new run starts from zero.
    m_base = now();
    stop();
}

void AmbientTicker::updateCurrentTime(int currentTime)
{
    const qint64 t = m_base + currentTime;
    if (t - m_lastFrame < kFrameMs)
        return;
    m_lastFrame = t;
    ++m_frames;
    // A loop may leave (or a new one join) while the frame is handed out.
    const QList<AmbientLoop *> loops = m_loops;
    for (AmbientLoop *loop : loops)
        if (m_loops.contains(loop))
            loop->frame();
}

} // namespace vuv
