#include "ManualAnimationDriver.h"

#include <QCoreApplication>

#include <algorithm>

namespace vuv::test {

ManualAnimationDriver::ManualAnimationDriver(QObject *parent) : QAnimationDriver(parent)
{
    install();
}

ManualAnimationDriver::~ManualAnimationDriver()
{
    uninstall();
}

void ManualAnimationDriver::start()
{
    if (!isRunning())
        QAnimationDriver::start();
}

void ManualAnimationDriver::advance(qint64 ms, int frameMs)
{
    // Qt registers newly started animations with queued calls, one leading
    // to the next (the animation's timer, then the driver's start).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // A tick without time passing hands newly registered animations their
    // start without moving them.
    advanceAnimation();
    frameMs = std::max(1, frameMs);
    while (ms > 0) {
        const qint64 step = std::min<qint64>(ms, frameMs);
        m_elapsed += step;
        ms -= step;
        advanceAnimation();
    }
    QCoreApplication::processEvents();
}

} // namespace vuv::test
