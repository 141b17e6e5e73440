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

void ManualAnimationDriver::advance(qint64 ms, int frameMs)
{
    // Qt registers newly started animations with a queued call.
    QCoreApplication::processEvents();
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
