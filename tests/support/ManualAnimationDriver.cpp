#include "ManualAnimationDriver.h"

#include "platform/clock/AnimationTime.h"

#include <QCoreApplication>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace vuv::test {

ManualAnimationDriver::ManualAnimationDriver(QObject *parent) : QAnimationDriver(parent)
{
    install();
    // Motions with a frame timer of their own (the ambient ticker) follow
    // this driver's time while it is installed.
    AnimationTime::instance().setHandDriver(true);
    // Until some animation runs, Qt keeps animation time by the wall clock,
    // and the first tick after the driver starts hands every running
    // animation all the wall time since Qt's last tick: on a busy machine,
    // hundreds of milliseconds. Start the driver now with an animation of our
    // own and let it take that tick; once it ends Qt forgets its time base,
    // and the test's first animation starts from a clean one.
    QVariantAnimation absorber;
    absorber.setStartValue(0);
    absorber.setEndValue(1);
    absorber.setDuration(1000);
    absorber.start();
    for (int i = 0; i < 3 && !isRunning(); ++i)
        QCoreApplication::processEvents();
    advanceAnimation();
}

ManualAnimationDriver::~ManualAnimationDriver()
{
    uninstall();
    AnimationTime::instance().setHandDriver(false);
}

void ManualAnimationDriver::start()
{
    if (isRunning())
        return;
    m_elapsed = 0;
    m_fresh = true;
    QAnimationDriver::start();
}

void ManualAnimationDriver::advance(qint64 ms, int frameMs)
{
    // Qt registers newly started animations with queued calls, one leading
    // to the next (the animation's timer, then the driver's start).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (std::exchange(m_fresh, false))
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

void finishMotion(qint64 ms)
{
    ManualAnimationDriver driver;
    driver.advance(ms);
}

} // namespace vuv::test
